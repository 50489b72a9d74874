// Lines built to be saved as one text file, held as the very text they are saved as (each line
// followed by CR LF, as TStringList saves its lines) and where each begins: in blocks of a fixed
// size rather than a string per line, so a list of hundreds of thousands of lines (the result log
// of a run, naming every entry file it wrote) takes little more than its bytes, never holds
// them twice while it grows, and is saved without a second copy of them. Read back, lines come
// as copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace skerrow {

class TSavedLines {
 public:
  // Adds a line; it holds no line break.
  void Add(std::string_view line);
  int Count() const { return static_cast<int>(starts_.size()); }
  bool Empty() const { return starts_.empty(); }
  // Line i, or "List index out of bounds (%d)".
  std::string At(long long i) const;
  std::vector<std::string> Lines() const;
  // Drops every line from line count on.
  void CutBack(int count);
  // Empties the list and gives its memory back.
  void Clear();

  // The size of the text that saving writes, and the writing of it into stream.
  int64_t Size() const;
  void WriteTo(TFileStream& stream) const;
  // Writes the text to path as TStringList::SaveToFile does (WriteFileReplacing).
  void SaveToFile(TFileSystem& files, const std::string& path) const;

  static constexpr size_t kBlockSize = 256 * 1024;

 private:
  // Each line lies whole in one block; a line longer than a block has one of its own.
  std::vector<std::string> blocks_;
  // Where each line begins: its block's index in the high 32 bits, its offset in the low ones.
  std::vector<uint64_t> starts_;
};

}  // namespace skerrow
