// The status line on a console that knows no erase sequence (the Windows console unless asked,
// and not every one can be): it is drawn over the one before with blanks.
#pragma once

#include <string>

namespace skerrow {

// The bytes that draw text as the status line over previous, the line drawn before: back to
// the line's start, text cut to width - 1 columns (a line that filled the width would wrap,
// and the next "\r" would go back to the wrong line), then blanks over what is left of the
// previous line. An empty text clears the line and leaves the cursor at its start. A column
// is a character (UTF-8 continuation bytes take none).
std::string StatusLineOverwrite(const std::string& text, const std::string& previous, int width);

}  // namespace skerrow
