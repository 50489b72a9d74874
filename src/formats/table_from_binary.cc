#include "formats/table_from_binary.h"

#include <cstdint>
#include <optional>

#include "formats/table_file.h"
#include "formats/utf8.h"

namespace skerrow {

namespace {

// The characters of the Windows-1252 bytes 0x80 to 0x9F; 0 where it defines none.
constexpr uint16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The UTF-8 text of an 8-bit text byte, or nothing for a byte that shows no character.
std::optional<std::string> TextOfByte(uint8_t byte) {
  if (byte < 0x20 || byte == 0x7F) return std::nullopt;
  if (byte >= 0x80 && byte < 0xA0) {
    const uint16_t code_point = kWindows1252High[byte - 0x80];
    if (code_point == 0) return std::nullopt;
    return EncodeUtf8(code_point);
  }
  return EncodeUtf8(byte);
}

std::string Quoted(const std::string& text) {
  return '"' + text + '"';
}

}  // namespace

TMadeTable TableFromBinary(const std::string& binary) {
  TMadeTable made;
  for (int code = 0; code < 256; ++code) {
    std::optional<uint8_t> chosen;
    std::vector<uint8_t> others;
    for (int byte = 0; byte < 256; ++byte) {
      if (static_cast<uint8_t>(binary[byte]) != code || !TextOfByte(byte)) continue;
      // The first byte mapped elsewhere than to itself wins; the identity only when alone.
      if (!chosen || (*chosen == code && byte != code)) {
        if (chosen) others.push_back(*chosen);
        chosen = static_cast<uint8_t>(byte);
      } else {
        others.push_back(static_cast<uint8_t>(byte));
      }
    }
    if (!chosen) continue;
    const std::string hex = RawCodeText(static_cast<uint8_t>(code)).substr(1, 2);
    const std::string text = *TextOfByte(*chosen);
    made.Text += hex + "=" + text + "\r\n";
    if (others.empty()) continue;
    std::string left_out;
    for (uint8_t byte : others) {
      left_out += (left_out.empty() ? "" : ", ") + Quoted(*TextOfByte(byte));
    }
    made.LeftOut.push_back(
        "code " + hex + " is written " + Quoted(text) + "; " + left_out +
        (others.size() == 1 ? " also maps to it and is" : " also map to it and are") + " left out");
  }
  return made;
}

}  // namespace skerrow
