// Lines built to be saved as one text file, held as the very text they are saved as (each line
// followed by CR LF, as TStringList saves its lines) and where each begins: one buffer rather
// than a string per line, so a list of hundreds of thousands of lines (the result log of a run,
// naming every entry file it wrote) takes little more than its bytes, and saving it makes no
// second copy of them. Read back, lines come as copies.
#pragma once

#include <cstddef>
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

  // The text that saving writes.
  const std::string& Text() const { return text_; }
  // Writes the text to path as TStringList::SaveToFile does (WriteFileReplacing).
  void SaveToFile(TFileSystem& files, const std::string& path) const;

 private:
  std::string text_;
  std::vector<size_t> starts_;
};

}  // namespace skerrow
