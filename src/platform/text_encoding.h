// How the bytes of an input text file (a description, a result log, a project list, a target
// text) are to be read, as its first bytes tell. Windows tools begin a text file with a byte
// order mark:
//
//   EF BB BF   UTF-8 (Notepad): the bytes after the mark, as they stand
//   FF FE      UTF-16 little-endian (PowerShell's ">", Notepad's "UTF-16 LE"): converted to UTF-8
//   FE FF      UTF-16 big-endian: converted to UTF-8
//   otherwise  the bytes as they stand, from the first (ASCII, UTF-8 or any 8-bit text)
//
// UTF-16 without a mark is not recognised: it reads as 8-bit bytes, and as each ASCII letter
// of it carries a zero byte, its text ends at the first letter. Nothing tells such a file
// safely from 8-bit text, and the tools that write UTF-16 for a user begin it with a mark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace skerrow {

enum class TTextEncoding {
  kBytes,         // no mark
  kUtf8WithMark,  // EF BB BF
  kUtf16Le,       // FF FE
  kUtf16Be,       // FE FF
};

// The encoding that the first bytes of a file give: its first three bytes, or all of them
// when it is shorter.
TTextEncoding EncodingOfStart(std::string_view start);
// The size of the mark that begins a file of encoding: 0, 3 or 2 bytes.
size_t ByteOrderMarkSize(TTextEncoding encoding);

// Converts UTF-16 to UTF-8 a piece at a time, as a file is read block by block: a character
// that two pieces split is carried over to the next.
//
// A U+0000 character ends the text, as a NUL byte ends 8-bit text: it is given as one NUL
// byte, and nothing after it is converted or checked. A broken character (a surrogate without
// its partner, an odd byte at the end) stops the conversion: nothing of UTF-16 is half read.
class TUtf16ToUtf8 {
 public:
  // offset: where in the file the first byte to convert lies (right after the mark), so that
  // BrokenAt() counts from the file's start.
  TUtf16ToUtf8(bool bigEndian, uint64_t offset) : big_endian_(bigEndian), offset_(offset) {}

  // Appends the UTF-8 of the next bytes to out. False at a broken character.
  [[nodiscard]] bool Convert(std::string_view bytes, std::string& out);
  // The file ends here. False when half a character is left over.
  [[nodiscard]] bool Finish();
  // Where the broken character begins: its first byte, counted from 0 at the file's start.
  uint64_t BrokenAt() const { return broken_at_; }

 private:
  // Takes the unit of the two bytes that lie at at in the file. False when it breaks a character.
  bool TakeUnit(unsigned first, unsigned second, uint64_t at, std::string& out);
  bool Broken(uint64_t at);

  bool big_endian_;
  uint64_t offset_;        // where the next byte given lies in the file
  int pending_byte_ = -1;  // the first byte of a unit that the last piece split, or -1
  char16_t high_ = 0;      // a high surrogate waiting for its low one, or 0
  uint64_t high_at_ = 0;   // where it lies
  bool ended_ = false;     // a U+0000 ended the text
  uint64_t broken_at_ = 0;
};

}  // namespace skerrow
