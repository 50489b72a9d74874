// UTF-8, as table files and the block text files read through them are written: the one
// decoder and encoder of the code base.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace skerrow {

// The byte order mark with which some editors begin a UTF-8 file.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The character that begins at text[at]: its code point and its length in bytes, or a length
// of 0 when the bytes there are not UTF-8 (a stray continuation byte, a cut sequence, an
// overlong form, a surrogate or a code point past U+10FFFF).
struct TUtf8Char {
  uint32_t CodePoint = 0;
  size_t Length = 0;
};
TUtf8Char DecodeUtf8(const std::string& text, size_t at);

// The whole text is UTF-8.
bool IsUtf8(const std::string& text);

// The UTF-8 bytes of a code point (at most U+10FFFF, no surrogate).
std::string EncodeUtf8(uint32_t codePoint);

// "U+0436": at least four upper-case hexadecimal digits.
std::string CodePointText(uint32_t codePoint);

}  // namespace skerrow
