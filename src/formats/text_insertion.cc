#include "formats/text_insertion.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <optional>

#include "formats/block_description.h"
#include "formats/code_table.h"
#include "formats/glyph_record.h"
#include "platform/error.h"
#include "platform/little_endian.h"
#include "platform/number_text.h"
#include "platform/text_lines.h"

namespace skerrow {

namespace {

// A block's problems, located in its description or its target text file.
class TBlockProblems {
 public:
  TBlockProblems(TProblems& problems, const TBlock& block) : problems_(problems), block_(block) {}

  // The errors of this block listed so far.
  size_t Count() const { return errors_; }

  void Add(const std::string& file, int line, const std::string& what,
           TProblem::Kind kind = TProblem::Kind::kError) {
    problems_.push_back(TProblem::Of(file, line, block_.Section(), what, kind));
    if (kind == TProblem::Kind::kError) ++errors_;
  }
  // An error raised about the block ("Block#N: ...") lies in the description; any other (a
  // read that failed) is told as it stands.
  void Add(const std::string& descriptionPath, const Error& error) {
    std::string what = FullMessage(error);
    const std::string prefix = block_.Section() + ": ";
    if (!what.starts_with(prefix)) {
      problems_.push_back(TProblem::Of("", 0, "", what));
      ++errors_;
      return;
    }
    what.erase(0, prefix.size());
    Add(descriptionPath, 0, what);
  }

 private:
  TProblems& problems_;
  const TBlock& block_;
  size_t errors_ = 0;
};

// The writes of one insertion, in the order they are to be made.
class TPatchPlan {
 public:
  explicit TPatchPlan(TFileStream& exe) : exe_(exe), size_(exe.Size()) {}

  // Four bytes as the executable will hold them once the writes planned so far are made;
  // bytes past its end read as zero.
  uint32_t ReadU32(int64_t position) {
    unsigned char bytes[4] = {};
    exe_.Seek(position);
    (void)exe_.Read(bytes, sizeof bytes);  // bytes past the end stay zero
    // Only the writes that begin close enough before the four bytes can reach them; they are
    // laid over the bytes in the order they were planned, so the last one wins.
    std::vector<size_t> reaching;
    const auto first = starts_.lower_bound(position - static_cast<int64_t>(longest_) + 1);
    for (auto it = first; it != starts_.end() && it->first < position + 4; ++it) {
      reaching.push_back(it->second);
    }
    std::sort(reaching.begin(), reaching.end());
    for (const size_t index : reaching) {
      const TInsertion::TWrite& write = writes_[index];
      for (int64_t i = 0; i < 4; ++i) {
        const int64_t at = position + i - write.Position;
        if (at >= 0 && at < static_cast<int64_t>(write.Bytes.size())) {
          bytes[i] = static_cast<unsigned char>(write.Bytes[static_cast<size_t>(at)]);
        }
      }
    }
    return GetU32(bytes);
  }

  // The executable's own bytes [position, position + count), zero past its end.
  std::string ReadOriginal(int64_t position, size_t count) {
    std::string bytes(count, '\0');
    exe_.Seek(position);
    (void)exe_.Read(bytes.data(), count);  // bytes past the end stay zero
    return bytes;
  }

  // A write must stay inside the executable: it is patched, never extended.
  void Write(const TBlock& block, int64_t position, const void* bytes, size_t count) {
    if (count == 0) return;
    if (position < 0 || position + static_cast<int64_t>(count) > size_) {
      ThrowBlockError(block, "a write at " + HexText(static_cast<uint64_t>(position)) +
                                 " would lie past the end of the executable (" +
                                 HexText(static_cast<uint64_t>(size_)) + " bytes)");
    }
    starts_.emplace(position, writes_.size());
    longest_ = std::max(longest_, count);
    writes_.push_back({position, std::string(static_cast<const char*>(bytes), count)});
  }

  void WriteU32(const TBlock& block, int64_t position, uint32_t value) {
    unsigned char bytes[4];
    PutU32(bytes, value);
    Write(block, position, bytes, sizeof bytes);
  }

  // Bytes that the block may be given, whatever its text.
  void Reach(int64_t position, int64_t count) { reach_.push_back({position, count}); }

  int64_t Size() const { return size_; }
  std::vector<TInsertion::TWrite> Take() { return std::move(writes_); }
  std::vector<TByteRange> TakeReach() { return std::move(reach_); }

 private:
  TFileStream& exe_;
  const int64_t size_;
  std::vector<TInsertion::TWrite> writes_;
  std::multimap<int64_t, size_t> starts_;  // where each write begins -> its place in writes_
  size_t longest_ = 0;                     // the longest write's length
  std::vector<TByteRange> reach_;
};

bool IsBracketLine(const std::string& line) {
  return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// The text of block N from the target text file, checked for the layout extraction writes;
// false when there is none to put in.
bool BlockText(const TStringList& target, const TLineIndex& headers, const std::string& targetPath,
               const TBlock& block, TBlockProblems& problems, std::string& text, int& valueLine) {
  const std::string header = "[" + block.Section() + "]";
  const int index = headers.IndexOf(header);
  if (index < 0) {
    problems.Add("", 0, "the target text file " + targetPath + " has no line " + header);
    return false;
  }
  valueLine = index + 2;  // from 1
  if (index + 1 >= target.Count()) {
    // The line after the header, which is not there.
    problems.Add(targetPath, index + 1,
                 "List index out of bounds (" + std::to_string(target.Count()) + ")");
    return false;
  }
  const std::string& line = target.At(index + 1);
  if (line.empty() || IsBracketLine(line)) {
    problems.Add(targetPath, valueLine,
                 line.empty() ? "an empty line stands where the value line (Value=...) should be"
                              : "the value line is missing: " + line + " follows " + header);
    return false;
  }
  if (!SameText(line.substr(0, 6), "Value=")) {
    problems.Add(targetPath, valueLine,
                 "the value line begins with \"" + line.substr(0, 6) +
                     "\", not \"Value=\"; the text after its first six characters goes in",
                 TProblem::Kind::kWarning);
  }
  if (index + 2 < target.Count()) {
    const std::string& after = target.At(index + 2);
    // The block's end line, or any other header or end line, closes the value.
    if (!after.empty() && !IsBracketLine(after)) {
      problems.Add(targetPath, valueLine + 1,
                   "the value goes on over more than one line; only its first line would go in "
                   "(end the value before a line break, or end the block with [End of " +
                       block.Section() + "])");
    }
  }
  text = line.size() > 6 ? line.substr(6) : std::string();
  return true;
}

// "40 bytes, the block holds 32 (8 over)".
std::string OverText(uint64_t used, uint64_t holds, const char* one, const char* many) {
  return std::to_string(used) + " " + (used == 1 ? one : many) + ", the block holds " +
         std::to_string(holds) + " (" + std::to_string(used - holds) + " over)";
}

// The records a glyph text takes: one a letter; a space right after a letter takes none.
uint64_t GlyphLetters(const std::string& codes) {
  uint64_t letters = 0;
  for (size_t pos = 0; pos < codes.size();) {
    ++pos;
    ++letters;
    if (pos < codes.size() && codes[pos] == 0x20) ++pos;
  }
  return letters;
}

// Where the letter of the record at record goes, in records of b bytes: its glyph reference at
// the record's start, its positions x and x + LetterWidth in bytes 4..7 and 12..15 of the
// record before; four bytes each.
struct TLetterFields {
  int64_t Reference, Left, Right;
};
TLetterFields LetterFields(int64_t record, int64_t b) {
  return {record, record - b + 4, record - b + 12};
}

void PlanGlyphBlock(TPatchPlan& plan, const TBlock& block, const std::string& codes) {
  const int64_t offset = block.Offset;
  const int64_t b = block.BlockSize;
  const int64_t first_positions = offset - b + 4;  // within the file: checked by the caller
  float x = std::bit_cast<float>(plan.ReadU32(first_positions));
  int64_t record = offset;
  for (size_t pos = 0; pos < codes.size(); record += b) {
    const TLetterFields fields = LetterFields(record, b);
    plan.WriteU32(block, fields.Reference, GlyphReference(static_cast<uint8_t>(codes[pos++])));
    float next = AddSingle(x, kLetterAdvance);
    if (pos < codes.size() && codes[pos] == 0x20) {
      next = AddSingle(x, kSpaceAdvance);
      ++pos;
    }
    plan.WriteU32(block, fields.Left, std::bit_cast<uint32_t>(x));
    plan.WriteU32(block, fields.Right, std::bit_cast<uint32_t>(AddSingle(x, kLetterWidth)));
    x = next;
  }
  // A text of any length reaches as many records as the block has, or as its longest text takes.
  const int64_t reachable = std::min<int64_t>(block.Size / b, kMaxTextLength);
  for (int64_t i = 0; i < reachable; ++i) {
    const TLetterFields fields = LetterFields(offset + i * b, b);
    for (const int64_t at : {fields.Reference, fields.Left, fields.Right}) plan.Reach(at, 4);
  }
}

// One text or glyph block: its text found, mapped and fitted, its writes planned.
void PlanBlock(TPatchPlan& plan, const TBlock& block, const TStringList& target,
               const TLineIndex& headers, const std::string& targetPath,
               const TCodeTable& codeTable, const std::string& descriptionPath,
               TBlockProblems& problems, std::vector<TBlockRoom>& room) {
  std::string text;
  int line = 0;
  if (!BlockText(target, headers, targetPath, block, problems, text, line)) return;
  const size_t before = problems.Count();
  if (!codeTable.IsTableFile() && text.size() > kMaxTextLength) {
    problems.Add(targetPath, line,
                 "its text has " + std::to_string(text.size()) + " characters, more than 255");
  }
  std::vector<std::string> uncovered;
  const std::string codes = codeTable.Encode(text, uncovered);
  for (const std::string& what : uncovered) problems.Add(targetPath, line, what);
  if (codes.size() > kMaxTextLength) {
    problems.Add(targetPath, line,
                 "its text makes " + std::to_string(codes.size()) + " codes, more than 255");
  }
  try {
    if (block.IsGlyph()) {
      CheckGlyphBlockInside(block, plan.Size());
      if (static_cast<int64_t>(block.Offset) - block.BlockSize + 4 < 0) {
        problems.Add(descriptionPath, 0,
                     "the letter positions before the block would lie before the start of the "
                     "executable (Offset " +
                         HexText(block.Offset) + ", BlockSize " + HexText(block.BlockSize) + ")");
      }
      const uint64_t records = block.Size / block.BlockSize;
      const uint64_t letters = GlyphLetters(codes);
      room.push_back({block.Number, true, letters, records});
      if (letters > records) {
        problems.Add(targetPath, line, OverText(letters, records, "letter", "letters"));
      }
      if (problems.Count() == before) PlanGlyphBlock(plan, block, codes);
    } else {
      room.push_back({block.Number, false, codes.size(), block.Size});
      if (codes.size() > block.Size) {
        problems.Add(targetPath, line, OverText(codes.size(), block.Size, "byte", "bytes"));
      } else if (codes.size() == block.Size && block.Size > 0 &&
                 plan.ReadOriginal(block.Offset, block.Size).find('\0') != std::string::npos) {
        problems.Add(targetPath, line,
                     std::to_string(codes.size()) +
                         " bytes fill the block to its last byte, and the zero that ended its "
                         "text would be gone (the game would read on past the block)");
      }
      if (problems.Count() == before) {
        std::string bytes(block.Size, '\0');
        std::memcpy(bytes.data(), codes.data(), codes.size());
        plan.Write(block, block.Offset, bytes.data(), bytes.size());
        plan.Reach(block.Offset, block.Size);
      }
    }
  } catch (const Error& error) {
    problems.Add(descriptionPath, error);
  }
}

}  // namespace

void OpenDescription(TFileSystem& files, TSectionReader& sections, const std::string& path) {
  if (!files.Exists(path)) ThrowCannotOpen(path);
  sections.OpenExistingSectionFile(files, path);
}

std::unique_ptr<TFileStream> OpenDescribedExecutable(TFileSystem& files, TSectionReader& sections,
                                                     const std::string& path,
                                                     TFileStream::Mode mode, TProblems& problems) {
  OpenDescription(files, sections, path);
  const std::string exe_path = DescriptionValue(sections, path, "Source", problems);
  if (exe_path.empty()) return nullptr;
  return files.Open(exe_path, mode);
}

std::unique_ptr<TFileStream> OpenDescribedExecutable(TFileSystem& files, TSectionReader& sections,
                                                     const std::string& path,
                                                     TFileStream::Mode mode) {
  TProblems problems;
  std::unique_ptr<TFileStream> exe = OpenDescribedExecutable(files, sections, path, mode, problems);
  if (!exe) throw Error(problems.front().Text());
  return exe;
}

std::string DescriptionValue(const TSectionReader& description, const std::string& descriptionPath,
                             const char* key, TProblems& problems) {
  std::string value = description.ReadValue("Init", key);
  if (value.empty()) {
    problems.push_back(TProblem::Of(descriptionPath, 0, "", "[Init] gives no " + std::string(key)));
  }
  return value;
}

TInsertion PlanInsertion(TFileSystem& files, const TSectionReader& description,
                         const std::string& descriptionPath, TFileStream& exe,
                         TProblems& problems) {
  TInsertion insertion;
  insertion.Executable = exe.Path();
  const size_t before = problems.size();
  const auto noted = [&](const std::exception& error) {
    problems.push_back(TProblem::Of("", 0, "", FullMessage(error)));
  };

  TStringList target;
  const std::string target_path =
      DescriptionValue(description, descriptionPath, "Target", problems);
  if (!target_path.empty()) {
    try {
      target.LoadFromFile(files, target_path);
    } catch (const Error& error) {
      noted(error);
    }
  }
  std::optional<TCodeTable> code_table;
  const std::string table_path =
      DescriptionValue(description, descriptionPath, "CodeTable", problems);
  if (!table_path.empty()) {
    try {
      code_table = TCodeTable::ForInsertion(files, table_path);
    } catch (const Error& error) {
      noted(error);
    }
  }
  if (problems.size() != before) return insertion;

  TPatchPlan plan(exe);
  const TLineIndex headers(target);
  try {
    WalkBlocks(description, [&](const TBlock& block) {
      if (!block.IsText() && !block.IsGlyph()) return;  // listed only, never written
      ++insertion.Blocks;
      TBlockProblems block_problems(problems, block);
      PlanBlock(plan, block, target, headers, target_path, *code_table, descriptionPath,
                block_problems, insertion.Room);
    });
  } catch (const Error& error) {
    // A block setting that cannot be read ends the walk: what follows cannot be told.
    problems.push_back(TProblem::Of(descriptionPath, 0, "", FullMessage(error)));
  }
  insertion.Writes = plan.Take();
  insertion.Reach = plan.TakeReach();
  return insertion;
}

void CheckInsertion(TFileSystem& files, const std::string& descriptionPath, TProblems& problems,
                    std::vector<TBlockRoom>* room) {
  try {
    TSectionReader description;
    const std::unique_ptr<TFileStream> exe = OpenDescribedExecutable(
        files, description, descriptionPath, TFileStream::Mode::kReadWrite, problems);
    if (!exe) return;
    TInsertion insertion = PlanInsertion(files, description, descriptionPath, *exe, problems);
    if (room != nullptr) room->insert(room->end(), insertion.Room.begin(), insertion.Room.end());
  } catch (const Error& error) {
    problems.push_back(TProblem::Of("", 0, "", FullMessage(error)));
  }
}

}  // namespace skerrow
