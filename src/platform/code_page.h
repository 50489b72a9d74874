// The Windows code pages in which a game's 8-bit text may be written, and the character each
// of their bytes stands for, as the system's own converter gives it: iconv on POSIX,
// MultiByteToWideChar on Windows. No table of these pages is kept here.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace skerrow {

// The code pages offered, ascending: Central European, Cyrillic, Western, Greek, Turkish and
// Baltic. Each has ASCII in its lower half and one character (or none) for every byte, and
// POSIX and Windows agree on all of them. (1255 is left out: the two disagree on its 0xCA.)
inline constexpr int kOfferedCodePages[] = {1250, 1251, 1252, 1253, 1254, 1257};

bool IsOfferedCodePage(int codePage);
// The offered code pages as a list for a message: "1250, 1251, ... or 1257".
std::string OfferedCodePagesText();

// The character (a Unicode code point) of every byte in a code page; none for a byte that
// the page leaves undefined (0x81 in 1252, 0x98 in 1251). Control bytes are characters like
// any other (U+0000 to U+001F, U+007F).
using TCodePageCharacters = std::array<std::optional<char32_t>, 256>;

// The characters of codePage, one of kOfferedCodePages. A page the system cannot convert
// raises an Error ("Code page 1251 cannot be converted") with the system's reason.
TCodePageCharacters CodePageCharacters(int codePage);

}  // namespace skerrow
