/*
 * Copies printable ASCII bytes through and writes every other byte as \x followed by two
 * upper-case hexadecimal digits.
 */
#include "platform/escaped_text.h"

namespace skerrow {

std::string EscapedText(const std::string& text) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte <= 0x7E) {
      shown += c;
    } else {
      shown += "\\x";
      // The high nibble comes first: byte 0xE9 gives "\xE9".
      shown += kDigits[byte >> 4];
      shown += kDigits[byte & 0xF];
    }
  }
  return shown;
}

}  // namespace skerrow
