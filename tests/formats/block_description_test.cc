/*
 * Checks the glyph arithmetic and the walk over a description's Block#N sections. GlyphReference
 * and LetterCode convert between a letter code and an address inside 16-byte glyph records, and
 * AddSingle adds in single precision. WalkBlocks reads the description through a TSectionReader
 * and hands each block to a callback in number order, with the settings it carries from block to
 * block. Descriptions are built as text with SectionFileWriter and kept in a TMemoryDir.
 */
#include "formats/block_description.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "formats/glyph_record.h"
#include "platform/error.h"
#include "support/memory_dir.h"
#include "support/section_file_writer.h"

namespace skerrow {

// This lets gtest print a mismatched TBlock field by field. It is found by argument-dependent
// lookup because it sits in TBlock's namespace.
void PrintTo(const TBlock& b, std::ostream* os) {
  *os << "{N " << b.Number << " Offset " << b.Offset << " Size " << b.Size << " Mode " << b.Mode
      << " B " << b.BlockSize << "}";
}

namespace {

using testing::SectionFileWriter;

// GlyphReference gives 0x48A340 + 16 * (c - 65), so 'H' (72) lies seven records past 'A'.
// LetterCode reverses this for any byte inside a record.
TEST(BlockGlyphTest, ReferencesAndLetterCodes) {
  EXPECT_EQ(GlyphReference('A'), 0x48A340u);
  EXPECT_EQ(GlyphReference('H'), 0x48A340u + 16 * 7);
  EXPECT_EQ(GlyphReference(0), 0x48A340u - 16 * 65);
  EXPECT_EQ(LetterCode(0x48A340u), 65);
  EXPECT_EQ(LetterCode(0x48A340u + 16 * 25), 90);
  EXPECT_EQ(LetterCode(0x48A340u - 16), 64);
  // Code 0 sits 16 * 65 = 1040 bytes below the record of 'A'.
  EXPECT_EQ(LetterCode(0x48A340u - 16 * 65), 0);
  // Within a glyph's 16 bytes the letter stays the same.
  EXPECT_EQ(LetterCode(0x48A340u + 16 * 7 + 15), 'H');
  // The round trip must hold for every 8-bit code, from 0 to 255.
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(LetterCode(GlyphReference(static_cast<uint8_t>(c))), c) << c;
  }
}

// The float constants are widened to double, so each must equal these exact single-precision
// values.
TEST(BlockGlyphTest, ConstantsHoldTheirExactValues) {
  EXPECT_EQ(static_cast<double>(kLetterWidth), 0.037500001490116119);
  EXPECT_EQ(static_cast<double>(kLetterAdvance), 0.02500000037252903);
  EXPECT_EQ(static_cast<double>(kSpaceAdvance), 0.05000000074505806);
}

TEST(BlockGlyphTest, AddSingleRoundsOnceToSinglePrecision) {
  // Expected bit patterns worked out with a single rounding of the exact sum.
  EXPECT_EQ(std::bit_cast<uint32_t>(AddSingle(1.0f, kLetterWidth)), 0x3F84CCCDu);
  EXPECT_EQ(std::bit_cast<uint32_t>(AddSingle(std::bit_cast<float>(0xBF59999Au), kLetterAdvance)),
            0xBF533334u);
  // Summed step by step in single precision the error grows; with more precision kept it
  // would end at 0xBF599999 instead.
  float x = std::bit_cast<float>(0xBF666666u);  // -0.9
  // Each AddSingle rounds to single precision on its own. After two steps, the result equals the
  // input of the check above.
  x = AddSingle(x, kLetterAdvance);
  x = AddSingle(x, kLetterAdvance);
  EXPECT_EQ(std::bit_cast<uint32_t>(x), 0xBF59999Au);
}

// One case pairs the description text with the blocks expected and the error message.
struct WalkCase {
  const char* name;
  std::string description;
  std::vector<TBlock> blocks;  // the blocks visited, before the error if there is one
  // An empty error means the walk must finish without throwing.
  std::string error = "";
};

// Only the case name is printed, which keeps gtest's parameter output short.
void PrintTo(const WalkCase& c, std::ostream* os) {
  *os << c.name;
}

class BlockWalkTest : public ::testing::TestWithParam<WalkCase> {};

// The blocks visited before an Error are still compared, so a failing block must not reach the
// callback.
TEST_P(BlockWalkTest, VisitsBlocksWithCarriedSettings) {
  const WalkCase& c = GetParam();
  testing::TMemoryDir dir;
  dir.Write(dir.File("d.trc"), c.description);
  TSectionReader reader;
  reader.OpenSectionFile(dir.Files, dir.File("d.trc"));

  std::vector<TBlock> visited;
  std::string error;
  try {
    WalkBlocks(reader, [&](const TBlock& block) { visited.push_back(block); });
  } catch (const Error& e) {
    error = e.what();
  }
  EXPECT_EQ(error, c.error);
  EXPECT_EQ(visited, c.blocks);
}

// Builds the init section with Source and a BlockSize that defaults to 0x1C. It is needed only by
// glyph blocks, which use Mode 2.
std::string Init(const std::string& blockSize = "0x1C") {
  return SectionFileWriter().Init({{"Source", "g.exe"}, {"BlockSize", blockSize}}).Text();
}

// Builds one section named "Block#n" with the given key lines.
std::string Block(int n, const testing::KeyLines& keys) {
  return SectionFileWriter().Section("Block#" + std::to_string(n), keys).Text();
}

// The walk stops at the first missing number, so Block#3 after Block#1 is never seen. Header case
// and section order do not matter. A missing or unparsed Offset, Size or Mode keeps the previous
// block's value: "0X1F00", " 0x4" and "4" are refused, while "0x1F00zz" gives 0x1F00 and " -2"
// gives -2. Modes 1 and 2 need Offset and Size, Mode 1 allows at most 0x100 bytes, and Mode 2
// needs a nonzero BlockSize. Offset, Size and BlockSize fit 32 unsigned bits and Mode fits 32
// signed bits.
INSTANTIATE_TEST_SUITE_P(
    Walk, BlockWalkTest,
    ::testing::Values(
        WalkCase{"NoBlocks", Init(), {}},
        WalkCase{"StopsAtGap",
                 Init() + Block(0, {{"Offset", "0x10"}, {"Size", "0x8"}, {"Mode", "1"}}) +
                     Block(1, {{"Offset", "0x20"}}) + Block(3, {{"Offset", "0x30"}}),
                 {{0, 0x10, 8, 1, 0x1C}, {1, 0x20, 8, 1, 0x1C}}},
        WalkCase{"SectionsInAnyOrderAndHeaderCase",
                 Block(1, {{"Mode", "2"}}) +
                     "[block#0]\r\nOffset=0xab\r\nSize=0x1C\r\nMode=7\r\n"
                     "[END OF Block#0]\r\n" +
                     Init(),
                 {{0, 0xAB, 0x1C, 7, 0x1C}, {1, 0xAB, 0x1C, 2, 0x1C}}},
        WalkCase{"UnparsedValuesCarryOver",
                 Init() + Block(0, {{"Offset", "0x10"}, {"Size", "0x8"}, {"Mode", "1"}}) +
                     Block(1, {{"Offset", "0X1F00"}, {"Size", " 0x4"}, {"Mode", "x"}}) +
                     Block(2, {{"Offset", "0x1F00zz"}, {"Size", "4"}, {"Mode", " -2"}}),
                 {{0, 0x10, 8, 1, 0x1C}, {1, 0x10, 8, 1, 0x1C}, {2, 0x1F00, 8, -2, 0x1C}}},
        WalkCase{"OtherModesNeedNoPlace",
                 SectionFileWriter().Init({{"Source", "g.exe"}}).Text() + Block(0, {{"Mode", "7"}}),
                 {{0, 0, 0, 7, 0}}},
        WalkCase{"ModeMissingInFirstBlock",
                 Init() + Block(0, {{"Offset", "0x10"}, {"Size", "0x8"}}),
                 {},
                 "Block#0: Mode is not given"},
        WalkCase{"ModeUnparsedInFirstBlock",
                 Init() + Block(0, {{"Offset", "0x10"}, {"Size", "0x8"}, {"Mode", "one"}}),
                 {},
                 "Block#0: Mode is not given"},
        WalkCase{"OffsetGivenByNoBlockSoFar",
                 Init() + Block(0, {{"Mode", "7"}}) + Block(1, {{"Size", "0x8"}, {"Mode", "1"}}),
                 {{0, 0, 0, 7, 0x1C}},
                 "Block#1: Offset is not given"},
        WalkCase{"SizeMissing",
                 Init() + Block(0, {{"Offset", "0x10"}, {"Mode", "2"}}),
                 {},
                 "Block#0: Size is not given"},
        WalkCase{"BlockSizeMissingForFirstGlyphBlock",
                 SectionFileWriter().Init({{"Source", "g.exe"}}).Text() +
                     Block(0, {{"Offset", "0x10"}, {"Size", "0x8"}, {"Mode", "1"}}) +
                     Block(1, {{"Mode", "2"}}),
                 {{0, 0x10, 8, 1, 0}},
                 "Block#1: BlockSize is not given"},
        WalkCase{"GlyphBlockSizeZero",
                 Init("0x0") + Block(0, {{"Offset", "0x10"}, {"Size", "0x8"}, {"Mode", "1"}}) +
                     Block(1, {{"Mode", "7"}}) + Block(2, {{"Mode", "2"}}),
                 {{0, 0x10, 8, 1, 0}, {1, 0x10, 8, 7, 0}},
                 "Block#2: BlockSize is 0"},
        WalkCase{"TextBlockOf256Bytes",
                 Init() + Block(0, {{"Offset", "0x10"}, {"Size", "0x100"}, {"Mode", "1"}}),
                 {{0, 0x10, 0x100, 1, 0x1C}}},
        WalkCase{"TextBlockOver256Bytes",
                 Init() + Block(0, {{"Offset", "0x10"}, {"Size", "0x101"}, {"Mode", "1"}}),
                 {},
                 "Block#0: Size 0x101 is over the 256 bytes of a text block"},
        WalkCase{"LargeGlyphBlockIsNoTextBlock",
                 Init() + Block(0, {{"Offset", "0x10"}, {"Size", "0x1000"}, {"Mode", "2"}}),
                 {{0, 0x10, 0x1000, 2, 0x1C}}},
        // Numbers past 32 bits are refused, never wrapped (to 0x10, 4 and 1 here).
        WalkCase{"OffsetPast32Bits",
                 Init() + Block(0, {{"Offset", "0x10"}, {"Size", "0x8"}, {"Mode", "1"}}) +
                     Block(1, {{"Offset", "0x100000010"}}),
                 {{0, 0x10, 8, 1, 0x1C}},
                 "Block#1: Offset 0x100000010 does not fit in 32 bits"},
        WalkCase{"SizePast32Bits",
                 Init() + Block(0, {{"Offset", "0x10"}, {"Size", "0x100000004"}, {"Mode", "1"}}),
                 {},
                 "Block#0: Size 0x100000004 does not fit in 32 bits"},
        WalkCase{"ModePast32Bits",
                 Init() + Block(0, {{"Offset", "0x10"}, {"Size", "0x8"}, {"Mode", "4294967297"}}),
                 {},
                 "Block#0: Mode 4294967297 does not fit in 32 bits"},
        WalkCase{"NegativeModePast32Bits",
                 Init() + Block(0, {{"Offset", "0x10"}, {"Size", "0x8"}, {"Mode", "-2147483649"}}),
                 {},
                 "Block#0: Mode -2147483649 does not fit in 32 bits"},
        WalkCase{
            "BlockSizePast32Bits",
            Init("0x10000001C") + Block(0, {{"Offset", "0x10"}, {"Size", "0x8"}, {"Mode", "7"}}),
            {},
            "Block#0: BlockSize 0x10000001C does not fit in 32 bits"},
        WalkCase{"LargestNumbersFit",
                 Init("0xFFFFFFFF") +
                     Block(0, {{"Offset", "0xFFFFFFFF"}, {"Size", "0x0"}, {"Mode", "2147483647"}}),
                 {{0, 0xFFFFFFFF, 0, 2147483647, 0xFFFFFFFF}}}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return info.param.name; });

}  // namespace
}  // namespace skerrow
