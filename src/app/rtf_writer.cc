/*
 * Turns UTF-8 text into one RTF document with a fixed Courier New header. Each byte is escaped,
 * turned into a control word, or copied as it is. Valid multibyte sequences are decoded and
 * written as one or two UTF-16 escapes.
 */
#include "app/rtf_writer.h"

#include <cstdint>

namespace skerrow {

namespace {

// The code point of the UTF-8 sequence at text[i], and its length; length 0 when the bytes
// there are no well-formed sequence (a stray byte, an overlong form, a surrogate).
uint32_t DecodeUtf8(const std::string& text, size_t i, size_t& length) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  length = 0;
  size_t n;
  uint32_t code;
  // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, and leads above 0xF4 would go
  // past 0x10FFFF, so the ranges leave them out.
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4, code = lead & 0x07;
  } else {
    return 0;
  }
  if (i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // The smallest code point for each length rejects overlong forms; for example, E0 80 80 decodes
  // to 0, which is below 0x800.
  const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  length = n;
  return code;
}

void AppendUnicodeEscape(std::string& rtf, uint32_t unit) {
  rtf += "{\\u";
  // RTF wants a signed 16-bit value, so U+00E9 is written as 233 and U+FFFD as -3.
  rtf += std::to_string(static_cast<int16_t>(static_cast<uint16_t>(unit)));
  rtf += "?}";
}

}  // namespace

std::string PlainTextToRtf(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033"
      "{\\fonttbl{\\f0\\fnil\\fcharset0 Courier New;}}\r\n"
      "\\viewkind4\\uc1\\pard\\f0\\fs20 ";
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\\':
      case '{':
      case '}':
        rtf += '\\';
        rtf += static_cast<char>(c);
        continue;
      case '\r':
        // CR LF gives one paragraph break, and a lone CR gives one too.
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        [[fallthrough]];
      case '\n':
        rtf += "\\par\r\n";
        continue;
      case '\t':
        rtf += "\\tab ";
        continue;
      default:
        break;
    }
    if (c >= 0x80) {
      size_t length;
      const uint32_t code = DecodeUtf8(text, i, length);
      if (length > 0) {
        if (code >= 0x10000) {  // beyond 16 bits: a UTF-16 surrogate pair
          // For example, U+1F600 minus 0x10000 is 0xF600, which splits into 0xD83D and 0xDE00.
          AppendUnicodeEscape(rtf, 0xD800 + ((code - 0x10000) >> 10));
          AppendUnicodeEscape(rtf, 0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
          AppendUnicodeEscape(rtf, code);
        }
        // Moves i to the sequence's last byte, so the loop's own ++i lands on the next character.
        i += length - 1;
        continue;
      }
    }
    // Control bytes and high bytes that form no valid sequence are written in hex; a stray 0x80,
    // for example, becomes \'80.
    if (c >= 0x80 || c < 0x20) {
      rtf += "\\'";
      rtf += kHex[c >> 4];
      rtf += kHex[c & 15];
    } else {
      rtf += static_cast<char>(c);
    }
  }
  rtf += "\\par\r\n}\r\n";
  return rtf;
}

}  // namespace skerrow
