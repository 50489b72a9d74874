// The block description (.trc): which file is the game executable, where its text blocks lie
// and how each block is stored. A section file:
//
//   [Init]
//   Source=game.exe        the executable (read by extraction, patched in place by insertion)
//   Target=menu.txt        the edited block text file (insertion)
//   CodeTable=codes.bin    the code table: 256 bytes, or a .tbl table file (code_table.h)
//   BlockSize=0x1C         B, the length of one glyph record, "0x%X"
//   [END OF Init]
//   [Block#0]              Block#0, Block#1, ... up to the first missing number
//   Offset=0x1000          where the block begins, "0x%X"
//   Size=0x20              its length in bytes, "0x%X"
//   Mode=1                 1 text block, 2 glyph block, else listed with an empty text; "%d"
//   [END OF Block#0]
//
// A text block is Size bytes of 8-bit text, ended by a zero byte where shorter. A glyph block
// is a run of B-byte glyph records (glyph_record.h); the first letter's positions lie in the
// B bytes before the block.
//
// A block's setting that is missing or does not parse carries over from the block before; one
// whose number does not fit in 32 bits is an error.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ini/section_file.h"

namespace skerrow {

inline constexpr int32_t kTextMode = 1;
inline constexpr int32_t kGlyphMode = 2;
inline constexpr uint32_t kTextBlockCapacity = 256;  // the text buffer, its zero included
inline constexpr size_t kMaxTextLength = kTextBlockCapacity - 1;

// One block of the walk with the settings in force for it.
struct TBlock {
  int32_t Number = 0;
  uint32_t Offset = 0;
  uint32_t Size = 0;
  int32_t Mode = 0;
  uint32_t BlockSize = 0;  // B

  bool IsText() const { return Mode == kTextMode; }
  bool IsGlyph() const { return Mode == kGlyphMode; }
  std::string Section() const { return "Block#" + std::to_string(Number); }
  bool operator==(const TBlock&) const = default;
};

// "Block#N: " + problem, as an error.
[[noreturn]] void ThrowBlockError(const TBlock& block, const std::string& problem);

// A glyph block must lie within the executable; only the bytes that its last records read
// past the block's end may lie past the file's end (they read as zero).
void CheckGlyphBlockInside(const TBlock& block, int64_t executableSize);

// Visits Block#0, Block#1, ... of the open description in order, each with its settings read
// anew (Offset, Size, Mode from the block's section, BlockSize from Init). Before a block is
// handed on it is refused when one of its numbers does not fit in 32 bits, when a setting it
// needs has been given by no block so far, when a glyph block has BlockSize 0, or when a text
// block is larger than 256 bytes.
void WalkBlocks(const TSectionReader& description, const std::function<void(const TBlock&)>& visit);

}  // namespace skerrow
