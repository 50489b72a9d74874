/*
 * Turns a 256-byte binary code table into the text of a table file, plus notes. TextsOfBytes first
 * finds each byte's UTF-8 character in the chosen code page. TableFromBinary then goes through the
 * codes in ascending order, gathers every byte mapped to each code, keeps one byte's character as
 * that code's entry and reports the others in LeftOut.
 */
#include "formats/table_from_binary.h"

#include <array>
#include <cstdint>
#include <optional>

#include "formats/table_file.h"
#include "formats/utf8.h"
#include "platform/code_page.h"

namespace skerrow {

namespace {

// The UTF-8 text of every byte in a code page, or nothing for a byte that shows no character.
using TByteTexts = std::array<std::optional<std::string>, 256>;

TByteTexts TextsOfBytes(int codePage) {
  const TCodePageCharacters characters = CodePageCharacters(codePage);
  TByteTexts texts;
  for (int byte = 0; byte < 256; ++byte) {
    const std::optional<char32_t> c = characters[byte];
    // A code that only control or undefined bytes map to gets no entry at all, because none of
    // those bytes is ever chosen.
    if (!c || *c < 0x20 || (*c >= 0x7F && *c < 0xA0)) continue;
    texts[byte] = EncodeUtf8(*c);
  }
  return texts;
}

std::string Quoted(const std::string& text) {
  return '"' + text + '"';
}

}  // namespace

TMadeTable TableFromBinary(const std::string& binary, int codePage) {
  const TByteTexts texts = TextsOfBytes(codePage);
  TMadeTable made;
  for (int code = 0; code < 256; ++code) {
    std::optional<uint8_t> chosen;
    std::vector<uint8_t> others;
    for (int byte = 0; byte < 256; ++byte) {
      // This reads binary[0] to binary[255], so binary must hold at least 256 bytes.
      if (static_cast<uint8_t>(binary[byte]) != code || !texts[byte]) continue;
      // The first byte mapped elsewhere than to itself wins; the identity only when alone.
      if (!chosen || (*chosen == code && byte != code)) {
        if (chosen) others.push_back(*chosen);
        chosen = static_cast<uint8_t>(byte);
      } else {
        others.push_back(static_cast<uint8_t>(byte));
      }
    }
    if (!chosen) continue;
    // Drops the braces of "{HH}", leaving two upper-case hex digits.
    const std::string hex = RawCodeText(static_cast<uint8_t>(code)).substr(1, 2);
    const std::string text = *texts[*chosen];
    made.Text += hex + "=" + text + "\r\n";
    if (others.empty()) continue;
    std::string left_out;
    for (uint8_t byte : others) {
      left_out += (left_out.empty() ? "" : ", ") + Quoted(*texts[byte]);
    }
    made.LeftOut.push_back(
        "code " + hex + " is written " + Quoted(text) + "; " + left_out +
        (others.size() == 1 ? " also maps to it and is" : " also map to it and are") + " left out");
  }
  return made;
}

}  // namespace skerrow
