// A table file (.tbl): the game's codes and the characters they show, as UTF-8 text, one entry
// a line:
//
//   41=A      two hexadecimal digits (either case), "=", then the text: the rest of the line,
//   20=_      untrimmed, one or more characters (a blank is a text like any other)
//   80=é
//   A0=the    one code may stand for several characters
//
// Lines end at CR LF, LF or a lone CR; empty lines and a leading byte order mark are ignored.
// Any other line, a code given twice, an empty text or a text that is not UTF-8 is refused.
//
// Text to codes: "{HH}" is always the raw code HH; elsewhere the longest entry text that
// matches is taken, and of several codes sharing a text the first in the file. Codes to text:
// every code becomes its entry's text, or "{HH}" where that text would not read back as the
// very same code, so an unedited text always encodes to the codes it came from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "formats/block_description.h"

namespace skerrow {

class TTableFile {
 public:
  // The table written in text, read from the file at path. A line that is refused raises
  // "The code table <path>, line <n>: <problem>".
  TTableFile(const std::string& path, const std::string& text);

  const std::string& Path() const { return path_; }

  // The text of a run of game codes.
  std::string Decode(const std::string& codes) const;

  // The game codes of a text. Every character that nothing covers is passed over and named in
  // uncovered ("'ж' (U+0436) is not in the table <path>"); so is a byte that is not UTF-8.
  std::string Encode(const std::string& text, std::vector<std::string>& uncovered) const;

 private:
  // The code that text[at] begins with and the bytes it takes; a Length of 0 when nothing
  // covers the text there.
  struct TMatch {
    uint8_t Code = 0;
    size_t Length = 0;
  };
  TMatch MatchAt(const std::string& text, size_t at) const;
  // What is wrong at text[at], which nothing covers, and how many bytes to pass over.
  std::pair<std::string, size_t> Uncovered(const std::string& text, size_t at) const;

  std::string path_;
  std::array<std::optional<std::string>, 256> texts_;  // by code
  std::map<std::string, uint8_t, std::less<>> codes_;  // by text: the first code in the file
  std::set<size_t, std::greater<>> lengths_;           // of the texts, in bytes, longest first
  size_t longest_ = 0;
};

// "{HH}", the way a code without a text is written: upper-case hexadecimal digits.
std::string RawCodeText(uint8_t code);

}  // namespace skerrow
