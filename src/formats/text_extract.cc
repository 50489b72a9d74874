// ExtractExeText: every block of a description out of the executable, into the block text
// file (named after the description, extension ".txt") and Vals.txt in the output folder.
//
//   block text file           Vals.txt (glyph blocks only)
//   [Block#0]                 [Block#1]
//   Value=<text or letters>   Value 0.0=<%f>  ... Value 0.5=<%f>, six lines per record
//   [End of Block#0]          [End of Block#1]
//
// With a table file as CodeTable, the texts are decoded through it and the block text file is
// UTF-8 (code_table.h); with any other code table they are the game's codes as they stand. In a
// glyph block, a space step between two letters shows as the code 0x20 between them (through a
// table file, as the text it gives that code), which insertion reads back as the same step.
//
// Both files are written as the blocks are read, each beside its final path, and renamed over
// it only after the last block: a failing block leaves neither touched, and memory stays the
// same small amount however long the blocks are. (Only a table file's decoding takes a glyph
// block's letters whole, as it looks at a run of codes rather than one code at a time.)
#include <bit>
#include <cstring>
#include <optional>

#include "formats/block_description.h"
#include "formats/code_table.h"
#include "formats/format_handlers.h"
#include "formats/glyph_record.h"
#include "formats/text_extract.h"
#include "formats/text_insertion.h"
#include "platform/line_writer.h"
#include "platform/little_endian.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/pending_file.h"

namespace skerrow {

namespace {

// The code that stands for a space step between two letters of a glyph block: a letter that
// lies SpaceAdvance rather than LetterAdvance after the one before has a space between them,
// which insertion reads back as the step, taking no record.
inline constexpr char kSpaceStepCode = 0x20;

// One letter per record. Each record is read 28 bytes from its start, whatever B is, and a
// remainder shorter than B counts as one more record; bytes past the executable read as zero.
// Each letter is handed to onLetter as it is read, after the space code of a space step that
// comes before it. A letter's position lies in the record before its own (for the first
// letter, in the B bytes before the block, where they lie within the file).
template <typename OnLetter>
void ReadGlyphBlock(TFileStream& exe, const TBlock& block, TLineWriter& values, OnLetter onLetter) {
  values.Line("[" + block.Section() + "]");
  std::optional<float> position;  // of the letter to come
  const int64_t before = static_cast<int64_t>(block.Offset) - block.BlockSize + 4;
  if (before >= 0) {
    unsigned char bytes[4] = {};
    exe.Seek(before);
    (void)exe.Read(bytes, sizeof bytes);  // bytes past the end stay zero
    position = std::bit_cast<float>(GetU32(bytes));
  }
  uint64_t k = 0;
  std::optional<float> previous;
  for (uint64_t consumed = 0; consumed < block.Size; consumed += block.BlockSize, ++k) {
    unsigned char record[kGlyphRecordRead] = {};
    exe.Seek(static_cast<int64_t>(block.Offset + k * block.BlockSize));
    (void)exe.Read(record, sizeof record);  // bytes past the end stay zero
    if (previous && position &&
        std::bit_cast<uint32_t>(*position) ==
            std::bit_cast<uint32_t>(AddSingle(*previous, kSpaceAdvance))) {
      onLetter(kSpaceStepCode);
    }
    onLetter(static_cast<char>(LetterCode(GetU32(record))));
    for (int i = 0; i < 6; ++i) {
      const float value = std::bit_cast<float>(GetU32(record + 4 + 4 * i));
      values.Line("Value " + std::to_string(k) + "." + std::to_string(i) + "=" +
                  FormatFloat(value));
    }
    previous = position;
    position = std::bit_cast<float>(GetU32(record + 4));
  }
  values.Line("[End of " + block.Section() + "]");
}

// The bytes before the first zero byte of the Size read; where the executable ends first,
// the bytes not read stay zero, so the text ends there.
std::string ReadTextBlock(TFileStream& exe, const TBlock& block) {
  char buffer[kTextBlockCapacity] = {};
  exe.Seek(block.Offset);
  (void)exe.Read(buffer, block.Size);  // bytes past the end stay zero
  return std::string(buffer, strnlen(buffer, block.Size));
}

}  // namespace

std::string BlockTextFilePath(const std::string& outputDir, const std::string& descriptionPath) {
  return JoinPath(outputDir, ChangeExt(FileNamePart(descriptionPath), ".txt"));
}

int64_t WriteBlockTexts(TFileSystem& files, const TSectionReader& description, TFileStream& exe,
                        TFileStream& textStream, TFileStream& valuesStream) {
  const int64_t exe_size = exe.Size();
  const TCodeTable code_table =
      TCodeTable::ForExtraction(files, description.ReadValue("Init", "CodeTable"));
  TLineWriter text(textStream);
  TLineWriter values(valuesStream);
  int64_t blocks = 0;  // text and glyph blocks, as an insertion counts them
  WalkBlocks(description, [&](const TBlock& block) {
    if (block.IsText() || block.IsGlyph()) ++blocks;
    if (block.IsGlyph()) CheckGlyphBlockInside(block, exe_size);
    text.Line("[" + block.Section() + "]");
    text.Write("Value=");
    if (block.IsGlyph() && !code_table.IsTableFile()) {
      ReadGlyphBlock(exe, block, values, [&](char letter) { text.Write(letter); });
    } else if (block.IsGlyph()) {
      std::string letters;
      ReadGlyphBlock(exe, block, values, [&](char letter) { letters += letter; });
      text.Write(code_table.Decode(letters));
    } else if (block.IsText()) {
      text.Write(code_table.Decode(ReadTextBlock(exe, block)));
    }
    text.EndLine();
    text.Line("[End of " + block.Section() + "]");
  });
  text.Flush();
  values.Flush();
  return blocks;
}

void ExtractExeText(const THandlerContext& run, const std::string& descriptionPath,
                    TSectionReader& description) {
  TFileSystem& files = run.Files;
  const std::unique_ptr<TFileStream> exe =
      OpenDescribedExecutable(files, description, descriptionPath, TFileStream::Mode::kRead);
  const std::string text_path = BlockTextFilePath(run.OutputDir, descriptionPath);
  TPendingFile text_file(files, text_path);
  TPendingFile values_file(files, JoinPath(run.OutputDir, "Vals.txt"));
  const int64_t blocks =
      WriteBlockTexts(files, description, *exe, text_file.Stream(), values_file.Stream());
  // Both reach the disk before either is renamed, so a write error leaves the earlier pair as
  // it was. The text goes first: it is the file a translator keeps open in an editor, the one a
  // rename is likely to find held.
  text_file.Finish();
  values_file.Finish();
  text_file.Commit();
  values_file.Commit();
  run.Done.Record(TWork::Kind::kBlocksExtracted, blocks, text_path);
}

}  // namespace skerrow
