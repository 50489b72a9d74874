/*
 * Decodes, checks and encodes UTF-8 one code point at a time. IsUtf8 steps through a text by the
 * lengths DecodeUtf8 returns, and CodePointText formats a code point for messages.
 */
#include "formats/utf8.h"

namespace skerrow {

TUtf8Char DecodeUtf8(const std::string& text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  size_t length;
  uint32_t code;
  uint32_t smallest;  // below it the form is overlong
  // The lead byte's high bits give the sequence length, and its low bits start the code point.
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, smallest = 0x10000;
  } else {
    return {};
  }
  // Fewer bytes remain than the lead byte announces, so the sequence is cut.
  if (text.size() - at < length) return {};
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {};
    // Each continuation byte adds six bits: "\xD0\xB6" gives 0x10, then 0x10 << 6 | 0x36 = 0x436.
    code = code << 6 | (byte(at + i) & 0x3F);
  }
  // "\xC0\x80" decodes to 0, below 0x80, and is refused as overlong.
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

bool IsUtf8(const std::string& text) {
  for (size_t at = 0; at < text.size();) {
    const size_t length = DecodeUtf8(text, at).Length;
    // A zero length marks a bad sequence; without this return the loop would never advance.
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string EncodeUtf8(uint32_t codePoint) {
  std::string bytes;
  const auto put = [&](uint32_t value) { bytes += static_cast<char>(value); };
  if (codePoint < 0x80) {
    put(codePoint);
  } else if (codePoint < 0x800) {
    put(0xC0 | codePoint >> 6);
    put(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    put(0xE0 | codePoint >> 12);
    put(0x80 | (codePoint >> 6 & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  } else {
    put(0xF0 | codePoint >> 18);
    put(0x80 | (codePoint >> 12 & 0x3F));
    put(0x80 | (codePoint >> 6 & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  }
  return bytes;
}

std::string CodePointText(uint32_t codePoint) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string digits;
  // Digits are taken until the value is used up and at least four are present: 0x436 gives "0436",
  // 0x1F600 gives "1F600", 0 gives "0000".
  for (; codePoint != 0 || digits.size() < 4; codePoint >>= 4) {
    digits.insert(digits.begin(), kDigits[codePoint & 0xF]);
  }
  return "U+" + digits;
}

}  // namespace skerrow
