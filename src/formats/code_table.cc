/*
 * Loads a code table either as a table file, which decodes and encodes through TTableFile, or as a
 * binary table of 256 bytes that maps each text byte to a game code when encoding; without a table
 * file, decoding returns the codes unchanged.
 */
#include "formats/code_table.h"

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/text_lines.h"

namespace skerrow {

bool IsTableFilePath(const std::string& path) {
  return SameText(ExtractExt(path), ".tbl");
}

std::string ReadBinaryCodeTable(TFileSystem& files, const std::string& path) {
  const std::string data = ReadWholeFile(files, path);
  // A shorter file is refused, and a longer one is cut to its first 256 bytes.
  if (data.size() < kCodeTableSize) {
    throw Error("The code table " + path + " holds " + std::to_string(data.size()) +
                " bytes; it needs 256");
  }
  return data.substr(0, kCodeTableSize);
}

TCodeTable TCodeTable::ForInsertion(TFileSystem& files, const std::string& path) {
  TCodeTable table;
  if (IsTableFilePath(path)) {
    table.table_.emplace(path, ReadWholeFile(files, path));
  } else {
    table.binary_ = ReadBinaryCodeTable(files, path);
  }
  return table;
}

TCodeTable TCodeTable::ForExtraction(TFileSystem& files, const std::string& path) {
  TCodeTable table;
  if (IsTableFilePath(path)) table.table_.emplace(path, ReadWholeFile(files, path));
  return table;
}

std::string TCodeTable::Decode(const std::string& codes) const {
  return table_ ? table_->Decode(codes) : codes;
}

std::string TCodeTable::Encode(const std::string& text, std::vector<std::string>& uncovered) const {
  if (table_) return table_->Encode(text, uncovered);
  std::string codes = text;
  // The byte is read as unsigned so that values 0x80 to 0xFF index the upper half of the 256 bytes
  // rather than negative positions.
  for (char& c : codes) c = binary_[static_cast<unsigned char>(c)];
  return codes;
}

}  // namespace skerrow
