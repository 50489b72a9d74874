// A list of 8-bit text lines, loaded from and saved to whole text files.
//
// Loading: a line ends at CR LF, a lone CR or a lone LF; a NUL byte ends the text; empty
// lines count; a line break at the very end adds no empty line. Saving: every line followed
// by CR LF, the last one included, replacing the file.
//
// A file is loaded as its byte order mark says (text_encoding.h): a UTF-8 mark is no part of
// the first line, and UTF-16 is converted to UTF-8 before it is split, its U+0000 ending the
// text as a NUL byte does. UTF-16 with a broken character is refused whole:
//
//   Stream read error: /x/run.log: it is UTF-16 text with a broken character at byte 1234
//
// the byte counted from 0 at the file's start. SetText takes its bytes as they stand.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/file_system.h"
#include "platform/text_encoding.h"

namespace skerrow {

class TStringList {
 public:
  TStringList() = default;
  explicit TStringList(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  // Replaces every line with the lines of the file ("Cannot open file %s"). A load that fails
  // leaves the lines as they were.
  void LoadFromFile(TFileSystem& files, const std::string& path);
  // Replaces every line with the lines of text.
  void SetText(const std::string& text);
  // Writes the lines to path, creating it or replacing it whole (WriteFileReplacing): a failed
  // save leaves the file that stood there as it was.
  void SaveToFile(TFileSystem& files, const std::string& path) const;
  // The lines as they would be saved.
  std::string Text() const;

  // True when the last load stopped at a NUL byte, so the lines are shorter than the file.
  bool LoadStoppedAtNul() const { return stopped_at_nul_; }
  // How the last load found the file encoded; kBytes after SetText. Anything else means that
  // the lines are not the file's bytes: its mark was dropped, or its UTF-16 converted.
  TTextEncoding LoadedEncoding() const { return encoding_; }

  int Count() const { return static_cast<int>(lines_.size()); }
  bool Empty() const { return lines_.empty(); }
  // Line i, or "List index out of bounds (%d)".
  const std::string& At(long long i) const;
  void Set(long long i, std::string line);
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  void Clear() {
    lines_.clear();
    stopped_at_nul_ = false;
    encoding_ = TTextEncoding::kBytes;
  }

  // Index of the first line equal to text without regard to letter case, or -1. The search
  // begins at line from.
  int IndexOf(const std::string& text, int from = 0) const;

  const std::vector<std::string>& Lines() const { return lines_; }
  std::vector<std::string>& Lines() { return lines_; }

 private:
  std::vector<std::string> lines_;
  bool stopped_at_nul_ = false;
  TTextEncoding encoding_ = TTextEncoding::kBytes;
};

// Letter-case-insensitive equality of two byte strings (ASCII letters fold).
bool SameText(const std::string& a, const std::string& b);

// The whole content of a file ("Cannot open file %s").
std::string ReadWholeFile(TFileSystem& files, const std::string& path);
// The whole content of an open file, from its start.
std::string ReadWholeStream(TFileStream& file);

// The lines of a list found as IndexOf finds them (the first line equal to a text in any letter
// case), each lookup in constant time: the list is folded once. For a list asked for many texts
// (the headers of a description of thousands of blocks), where IndexOf would scan it each time.
// It holds what the list held when it was made.
class TLineIndex {
 public:
  explicit TLineIndex(const TStringList& list);
  int IndexOf(const std::string& text) const;
  int Count() const { return count_; }

 private:
  std::unordered_map<std::string, int> first_;  // folded line -> its first index
  int count_;
};

}  // namespace skerrow
