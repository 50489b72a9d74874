// The results pane as a Rich Text Format document: a proper header, "\", "{" and "}" escaped,
// tabs as \tab and line breaks as \par. The pane's text is UTF-8: every letter beyond ASCII is
// written as RTF's Unicode escape \uN? (N the UTF-16 unit as a signed 16-bit number, "?" the
// stand-in for readers without Unicode), in a group of its own so that no reader takes the
// letters after it for the stand-in. A byte that is no part of UTF-8 is written as \'hh.
#pragma once

#include <string>

namespace skerrow {

std::string PlainTextToRtf(const std::string& text);

}  // namespace skerrow
