#include "formats/table_file.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "formats/utf8.h"
#include "platform/error.h"
#include "platform/number_text.h"

namespace skerrow {

namespace {

// Two hexadecimal digits at text[at], or nothing.
std::optional<uint8_t> HexByte(std::string_view text, size_t at) {
  if (text.size() < at + 2) return std::nullopt;
  const int high = HexDigit(text[at]);
  const int low = HexDigit(text[at + 1]);
  if (high < 0 || low < 0) return std::nullopt;
  return static_cast<uint8_t>(high * 16 + low);
}

std::string Hex2(uint8_t code) {
  static const char kDigits[] = "0123456789ABCDEF";
  return {kDigits[code >> 4], kDigits[code & 0xF]};
}

// The lines of the text as an editor shows them: broken at CR LF, LF or a lone CR.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

std::string RawCodeText(uint8_t code) {
  return "{" + Hex2(code) + "}";
}

TTableFile::TTableFile(const std::string& path, const std::string& text) : path_(path) {
  std::string_view body = text;
  if (body.starts_with(kUtf8ByteOrderMark)) body.remove_prefix(kUtf8ByteOrderMark.size());
  std::array<size_t, 256> line_of{};  // where each code was given
  const std::vector<std::string_view> lines = SplitLines(body);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const size_t number = i + 1;
    const auto refuse = [&](const std::string& problem) {
      throw Error("The code table " + path_ + ", line " + std::to_string(number) + ": " + problem);
    };
    if (line.empty()) continue;
    const std::optional<uint8_t> code = HexByte(line, 0);
    if (!code || line.size() < 3 || line[2] != '=') {
      refuse("not an entry HH=text (two hexadecimal digits, \"=\", the text)");
    }
    const std::string entry(line.substr(3));
    if (entry.empty()) refuse("code " + Hex2(*code) + " has an empty text");
    if (!IsUtf8(entry)) refuse("the text of code " + Hex2(*code) + " is not UTF-8");
    if (entry.find('\0') != std::string::npos) {
      refuse("the text of code " + Hex2(*code) + " holds a zero byte");
    }
    if (texts_[*code]) {
      refuse("code " + Hex2(*code) + " is given twice (first on line " +
             std::to_string(line_of[*code]) + ")");
    }
    texts_[*code] = entry;
    line_of[*code] = number;
    codes_.emplace(entry, *code);  // a text given before keeps its first code
    lengths_.insert(entry.size());
  }
  longest_ = lengths_.empty() ? 0 : *lengths_.begin();
}

TTableFile::TMatch TTableFile::MatchAt(const std::string& text, size_t at) const {
  const std::string_view rest = std::string_view(text).substr(at);
  if (rest.size() >= 4 && rest[0] == '{' && rest[3] == '}') {
    if (const std::optional<uint8_t> raw = HexByte(rest, 1)) return {*raw, 4};
  }
  for (const size_t length : lengths_) {
    if (length > rest.size()) continue;
    const auto found = codes_.find(rest.substr(0, length));
    if (found != codes_.end()) return {found->second, length};
  }
  return {};
}

std::string TTableFile::Decode(const std::string& codes) const {
  // Each code's piece of text is its entry's text until that is seen not to read back as the
  // code (another code shares the text, or a longer text takes in what follows), then "{HH}",
  // which always reads back. A match reaches at most `reach` bytes, and every piece is at
  // least one byte: a piece is checked against the pieces up to that far after it, and a
  // changed piece calls for a new check of the pieces up to that far before it.
  const size_t reach = std::max<size_t>(longest_, 4);
  std::vector<bool> raw(codes.size());
  const auto piece = [&](size_t i) {
    const uint8_t code = static_cast<uint8_t>(codes[i]);
    return raw[i] ? RawCodeText(code) : *texts_[code];
  };
  for (size_t i = 0; i < codes.size(); ++i) raw[i] = !texts_[static_cast<uint8_t>(codes[i])];
  for (size_t i = 0; i < codes.size();) {
    std::string ahead = piece(i);
    const size_t length = ahead.size();
    for (size_t j = i + 1; j < codes.size() && ahead.size() < reach; ++j) ahead += piece(j);
    const TMatch match = MatchAt(ahead, 0);
    if (match.Code == static_cast<uint8_t>(codes[i]) && match.Length == length) {
      ++i;
    } else {
      raw[i] = true;  // every piece turns raw at most once, so the walk ends
      i = i > reach ? i - reach : 0;
    }
  }
  std::string text;
  for (size_t i = 0; i < codes.size(); ++i) text += piece(i);
  return text;
}

std::string TTableFile::Encode(const std::string& text, std::vector<std::string>& uncovered) const {
  std::string codes;
  for (size_t at = 0; at < text.size();) {
    const TMatch match = MatchAt(text, at);
    if (match.Length == 0) {
      auto [problem, length] = Uncovered(text, at);
      uncovered.push_back(std::move(problem));
      at += length;
      continue;
    }
    codes += static_cast<char>(match.Code);
    at += match.Length;
  }
  return codes;
}

std::pair<std::string, size_t> TTableFile::Uncovered(const std::string& text, size_t at) const {
  const TUtf8Char c = DecodeUtf8(text, at);
  if (c.Length == 0) {
    return {"its text is not UTF-8 (byte 0x" + Hex2(static_cast<uint8_t>(text[at])) +
                "), which the table " + path_ + " needs",
            1};
  }
  // A control character is named by its code point alone.
  const bool control = c.CodePoint < 0x20 || (c.CodePoint >= 0x7F && c.CodePoint < 0xA0);
  const std::string named =
      control ? CodePointText(c.CodePoint)
              : "'" + text.substr(at, c.Length) + "' (" + CodePointText(c.CodePoint) + ")";
  return {named + " is not in the table " + path_, c.Length};
}

}  // namespace skerrow
