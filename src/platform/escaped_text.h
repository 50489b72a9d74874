// Bytes shown as text a person can read on any terminal.
#pragma once

#include <string>

namespace skerrow {

// text with every byte outside printable ASCII (0x20 to 0x7E) written as "\xNN", two
// upper-case hexadecimal digits: "a\tb" gives "a\x09b". Other bytes, "\" included, stand as
// they are.
std::string EscapedText(const std::string& text);

}  // namespace skerrow
