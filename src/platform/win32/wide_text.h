// The Windows API speaks UTF-16; the rest of the system keeps paths and texts as UTF-8 bytes.
// These convert at that edge.
#pragma once

#include <string>

namespace skerrow {

// utf8 as UTF-16 in wide; false (and wide left empty) when the bytes are not UTF-8 or hold a
// NUL, which no Windows name can carry: such a path names nothing rather than a different file.
[[nodiscard]] bool WidenText(const std::string& utf8, std::wstring& wide);

// wide as UTF-8 bytes (an unpaired surrogate becomes U+FFFD).
std::string NarrowText(const std::wstring& wide);

}  // namespace skerrow
