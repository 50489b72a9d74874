// The section file reader: holds one INI-like section file at a time, whole, in memory.
//
//   [Name]            header line, matched without regard to letter case
//   Key=Value         a line that begins with Key=, key matched byte for byte; the value is the
//                     rest of the line, untrimmed
//   [END OF Name]     end line, matched byte for byte with Name spelled as asked
//
// A body is every line between the first header line of its name and the first end line after
// it; the first key line in the body counts. A body without its end line makes a lookup that
// finds no key line fail with "List index out of bounds (%d)", the number of lines in place.
//
// The file is read as its byte order mark says (text_lines.h): after a UTF-8 mark, or UTF-16
// converted to UTF-8; UTF-16 with a broken character is refused ("Stream read error: ...").
//
// Opening a file writes the one open before back to its path (every line followed by CR LF)
// and only then loads the new one. A file whose lines are not its bytes is never written
// back: one whose load stopped at a NUL byte (its lines are shorter than the file on disk),
// one that began with a UTF-8 mark and one converted from UTF-16 (writing their lines would
// change the file's encoding, which no one asked for).
#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"
#include "platform/text_lines.h"

namespace skerrow {

class TSectionReader {
 public:
  // Writes back the open file, if any (as CloseSectionFile), then makes path of files the open
  // file, loading its lines unless nothing exists at path. A failed write-back ("Cannot create
  // file %s") leaves the previous file open; a path that cannot be read as a file ("Cannot open
  // file %s", or UTF-16 with a broken character) leaves no file open.
  void OpenSectionFile(TFileSystem& files, const std::string& path);
  // As OpenSectionFile, but where no file exists at path nothing is left open, so that it reads
  // as empty and no later write-back creates a file at a path the user never had.
  void OpenExistingSectionFile(TFileSystem& files, const std::string& path);
  // Writes the open file back to SectionPath and drops it; nothing when no file is open.
  void CloseSectionFile();
  bool SectionExists(const std::string& name) const;
  // The value of the first key line of key in the section's body, or the empty text.
  std::string ReadValue(const std::string& section, const std::string& key) const;

  bool IsOpen() const { return SectionLines.has_value(); }

  std::optional<TStringList> SectionLines;
  std::string SectionPath;

 private:
  int HeaderIndex(const std::string& name) const;  // first header line of name, or -1

  // The open file must not be written back: its lines are not its bytes (cut at a NUL byte,
  // without their mark, or converted from UTF-16).
  bool keep_on_disk_ = false;
  // The header lines of the open file found at once: a description of thousands of blocks is
  // asked for each block's header several times. Made when the file is opened; a list changed
  // since (its count differs) is scanned instead.
  std::optional<TLineIndex> index_;
  TFileSystem* files_ = nullptr;  // where the open file is written back
};

}  // namespace skerrow
