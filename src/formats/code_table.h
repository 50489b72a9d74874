// The code table that a description names as CodeTable: how the text of the block text file
// and the game's own codes translate.
//
// A CodeTable whose extension is ".tbl" (any letter case) is a table file (table_file.h),
// used both ways: extraction writes the text of the codes, insertion reads UTF-8 text. Any
// other file is a binary table: its byte b is the game's code for the text byte b (at least
// 256 bytes; bytes after them are ignored). A binary table works on the way in only:
// extraction writes the game's codes as they stand.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formats/block_description.h"
#include "formats/table_file.h"
#include "platform/file_system.h"

namespace skerrow {

// The bytes of a binary code table that count.
inline constexpr size_t kCodeTableSize = 256;

// The path names a table file.
bool IsTableFilePath(const std::string& path);

// The first 256 bytes of the binary table at path ("Cannot open file %s"; "The code table %s
// holds N bytes; it needs 256").
std::string ReadBinaryCodeTable(TFileSystem& files, const std::string& path);

class TCodeTable {
 public:
  // For insertion: the table at path, whichever kind it is ("Cannot open file %s"; a binary
  // table under 256 bytes and a table file with a bad line are refused).
  static TCodeTable ForInsertion(TFileSystem& files, const std::string& path);
  // For extraction: a table file is read; a binary table is not needed and is not opened.
  static TCodeTable ForExtraction(TFileSystem& files, const std::string& path);

  bool IsTableFile() const { return table_.has_value(); }

  // The block text file's text of a run of game codes.
  std::string Decode(const std::string& codes) const;
  // The game codes of a text. A table file passes over each character it does not cover and
  // names it in uncovered; a binary table covers every byte.
  std::string Encode(const std::string& text, std::vector<std::string>& uncovered) const;

 private:
  std::string binary_;  // the 256 bytes of a binary table read for insertion
  std::optional<TTableFile> table_;
};

}  // namespace skerrow
