#include <gtest/gtest.h>

#include <bit>
#include <utility>
#include <vector>

#include "formats/block_description.h"
#include "formats/format_handlers.h"
#include "formats/glyph_record.h"
#include "platform/error.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "support/exe_builder.h"
#include "support/memory_dir.h"
#include "support/recording_host.h"
#include "support/section_file_writer.h"

namespace skerrow {
namespace {

using testing::ExeBuilder;
using testing::SectionFileWriter;

// Letter positions from x0 = 0.5, each sum rounded once to single precision (worked out
// independently of the code under test).
constexpr uint32_t kX0 = 0x3F000000;    // 0.5
constexpr uint32_t kX0W = 0x3F09999A;   // x0 + LetterWidth
constexpr uint32_t kXA = 0x3F066666;    // x0 + LetterAdvance
constexpr uint32_t kXAW = 0x3F100000;   //   + LetterWidth
constexpr uint32_t kXS = 0x3F0CCCCD;    // x0 + SpaceAdvance
constexpr uint32_t kXSW = 0x3F166667;   //   + LetterWidth
constexpr uint32_t kXSA = 0x3F133333;   // x0 + SpaceAdvance + LetterAdvance
constexpr uint32_t kXSAW = 0x3F1CCCCD;  //   + LetterWidth

// The glyph block of the tests: records of 0x1C bytes from 0x40; the first letter's positions
// lie at 0x28 and 0x30, in the 0x1C bytes before the block.
constexpr uint32_t kB = 0x1C;
constexpr uint32_t kGlyphs = 0x40;
constexpr uint32_t Rec(int r) {
  return kGlyphs + r * kB;
}

using Writes = std::vector<std::pair<uint32_t, uint32_t>>;  // offset, 32-bit value

std::string Patched(std::string exe, const Writes& writes) {
  for (const auto& [offset, value] : writes) exe = testing::WithU32(std::move(exe), offset, value);
  return exe;
}

std::string TargetFor(const std::vector<std::string>& texts) {
  std::string target;
  for (size_t n = 0; n < texts.size(); ++n) {
    const std::string section = "Block#" + std::to_string(n);
    target += "[" + section + "]\r\nValue=" + texts[n] + "\r\n[End of " + section + "]\r\n";
  }
  return target;
}

SectionFileWriter InsertDescription(const std::string& blockSize = "0x1C") {
  SectionFileWriter d;
  d.Init({{"Source", "../in/game.exe"},
          {"Target", "menu.txt"},
          {"CodeTable", "../in/codes.bin"},
          {"BlockSize", blockSize}});
  return d;
}

// The description, the executable and the code table lie in in/; the target text file lies
// in out/, the working folder of the run, as extraction wrote it there.
class ExeTextInsertTest : public ::testing::Test {
 protected:
  ExeTextInsertTest() {
    dir_.MakeDirs(dir_.File("in"));
    dir_.MakeDirs(dir_.File("out"));
    state_.OutputDir = dir_.File("out");
    EXPECT_TRUE(dir_.Files.SetWorkingFolder(state_.OutputDir));
    state_.Description = In("menu.trc");
  }

  static SectionFileWriter Description(const std::string& blockSize = "0x1C") {
    return InsertDescription(blockSize);
  }

  static std::string GlyphExe() {
    ExeBuilder exe(0x200);
    exe.F32(0x28, 0.5f);
    for (int r = 0; r < 6; ++r) {
      exe.Record(Rec(r), GlyphReference(static_cast<uint8_t>('a' + r)),
                 {9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f});
    }
    return exe.Data();
  }

  // Writes the files, runs the insertion and returns the executable's bytes afterwards.
  std::string Insert(const SectionFileWriter& description, const std::string& target,
                     const std::string& exe,
                     const std::string& codeTable = testing::IdentityCodeTable()) {
    dir_.Write(In("menu.trc"), description.Text());
    dir_.Write(Out("menu.txt"), target);
    dir_.Write(In("codes.bin"), codeTable);
    dir_.Write(In("game.exe"), exe);
    state_.InsertExeText();
    return dir_.Read(In("game.exe"));
  }

  std::string In(const std::string& name) const { return dir_.File("in/" + name); }
  std::string Out(const std::string& name) const { return dir_.File("out/" + name); }

  testing::TMemoryDir dir_;
  testing::THostedRun state_{dir_.Files};
};

struct GlyphCase {
  const char* name;
  std::string text;
  uint32_t size;  // of the block
  Writes writes;  // every 32-bit value that changes
};

void PrintTo(const GlyphCase& c, std::ostream* os) {
  *os << c.name;
}

class ExeTextGlyphTest : public ExeTextInsertTest,
                         public ::testing::WithParamInterface<GlyphCase> {};

TEST_P(ExeTextGlyphTest, PlacesExactlyTheTextsLetters) {
  const GlyphCase& c = GetParam();
  const std::string exe = GlyphExe();
  const std::string after =
      Insert(Description().Block(0, kGlyphs, c.size, 2), TargetFor({c.text}), exe);
  EXPECT_EQ(after, Patched(exe, c.writes));
}

const uint32_t kH = GlyphReference('H');
const uint32_t kI = GlyphReference('I');
const uint32_t kJ = GlyphReference('J');
const uint32_t kSpace = GlyphReference(' ');

INSTANTIATE_TEST_SUITE_P(
    Texts, ExeTextGlyphTest,
    ::testing::Values(
        // Every letter gets its positions, the last one too.
        GlyphCase{"HI",
                  "HI",
                  4 * kB,
                  {{Rec(0), kH},
                   {0x28, kX0},
                   {0x30, kX0W},
                   {Rec(1), kI},
                   {Rec(0) + 4, kXA},
                   {Rec(0) + 12, kXAW}}},
        GlyphCase{"SpaceWidensTheStep",
                  "H IJ",
                  4 * kB,
                  {{Rec(0), kH},
                   {0x28, kX0},
                   {0x30, kX0W},
                   {Rec(1), kI},
                   {Rec(0) + 4, kXS},
                   {Rec(0) + 12, kXSW},
                   {Rec(2), kJ},
                   {Rec(1) + 4, kXSA},
                   {Rec(1) + 12, kXSAW}}},
        GlyphCase{"SpaceBeforeTheLastLetter",
                  "H I",
                  4 * kB,
                  {{Rec(0), kH},
                   {0x28, kX0},
                   {0x30, kX0W},
                   {Rec(1), kI},
                   {Rec(0) + 4, kXS},
                   {Rec(0) + 12, kXSW}}},
        GlyphCase{"LettersFillEveryRecord",
                  "HI",
                  2 * kB + 5,  // the remainder is no record
                  {{Rec(0), kH},
                   {0x28, kX0},
                   {0x30, kX0W},
                   {Rec(1), kI},
                   {Rec(0) + 4, kXA},
                   {Rec(0) + 12, kXAW}}},
        GlyphCase{"SecondBlankIsPlacedAsALetter",
                  "H  I",
                  4 * kB,
                  {{Rec(0), kH},
                   {0x28, kX0},
                   {0x30, kX0W},
                   {Rec(1), kSpace},
                   {Rec(0) + 4, kXS},
                   {Rec(0) + 12, kXSW},
                   {Rec(2), kI},
                   {Rec(1) + 4, kXSA},
                   {Rec(1) + 12, kXSAW}}},
        GlyphCase{"LeadingBlankIsPlacedAsALetter",
                  " H",
                  4 * kB,
                  {{Rec(0), kSpace},
                   {0x28, kX0},
                   {0x30, kX0W},
                   {Rec(1), kH},
                   {Rec(0) + 4, kXA},
                   {Rec(0) + 12, kXAW}}},
        // A blank after the last letter is a step to nothing: it changes nothing more.
        GlyphCase{"TrailingBlankChangesNothingMore",
                  "HI ",
                  4 * kB,
                  {{Rec(0), kH},
                   {0x28, kX0},
                   {0x30, kX0W},
                   {Rec(1), kI},
                   {Rec(0) + 4, kXA},
                   {Rec(0) + 12, kXAW}}},
        GlyphCase{"OneLetter", "H", 4 * kB, {{Rec(0), kH}, {0x28, kX0}, {0x30, kX0W}}},
        GlyphCase{"EmptyText", "", 4 * kB, {}}),
    [](const ::testing::TestParamInfo<GlyphCase>& info) { return info.param.name; });

TEST_F(ExeTextInsertTest, CodeTableDecidesWhatIsASpace) {
  std::string table = testing::IdentityCodeTable();
  table['_'] = ' ';
  table[' '] = '#';
  table += "bytes after the first 256 are ignored";
  const std::string exe = GlyphExe();
  const std::string after =
      Insert(Description().Block(0, kGlyphs, 4 * kB, 2), TargetFor({"H_I J"}), exe, table);
  EXPECT_EQ(after, Patched(exe, {{Rec(0), kH},
                                 {0x28, kX0},
                                 {0x30, kX0W},
                                 {Rec(1), kI},
                                 {Rec(0) + 4, kXS},
                                 {Rec(0) + 12, kXSW},
                                 {Rec(2), GlyphReference('#')},
                                 {Rec(1) + 4, kXSA},
                                 {Rec(1) + 12, kXSAW},
                                 {Rec(3), kJ},
                                 {Rec(2) + 4, 0x3F199999},      // + LetterAdvance
                                 {Rec(2) + 12, 0x3F233333}}));  // + LetterWidth
}

TEST_F(ExeTextInsertTest, PositionsAccumulateInSinglePrecision) {
  // 34 letters from x0 = -0.9; the step after T is a space. Bit patterns worked out with one
  // rounding per sum; summing with more precision would drift from them by the tenth letter.
  const std::string text = "ABCDEFGHIJKLMNOPQRST UVWXYZABCDEFGH";
  ExeBuilder exe(0x400);
  exe.U32(kGlyphs - kB + 4, 0xBF666666);
  const std::string before = exe.Data();
  const std::string after =
      Insert(Description().Block(0, kGlyphs, 34 * kB, 2), TargetFor({text}), before);

  const std::vector<std::pair<int, uint32_t>> x = {
      {0, 0xBF666666},  {1, 0xBF600000},  {9, 0xBF2CCCD0}, {16, 0xBF000006},
      {19, 0xBED999A5}, {20, 0xBEC0000B}, {32, 0xBD9999BE}};
  for (const auto& [r, bits] : x) {
    EXPECT_EQ(testing::U32At(after, Rec(r) - kB + 4), bits) << "letter " << r;
  }
  EXPECT_EQ(testing::U32At(after, Rec(0) - kB + 12), 0xBF5CCCCCu);
  EXPECT_EQ(testing::U32At(after, Rec(32) - kB + 12), 0xBD1999E2u);
  EXPECT_EQ(testing::U32At(after, Rec(33)), GlyphReference('H'));
  // The last letter has no positions; its record's own bytes stay.
  EXPECT_EQ(testing::U32At(after, Rec(33) + 4), testing::U32At(before, Rec(33) + 4));
  EXPECT_EQ(after.substr(Rec(34)), before.substr(Rec(34)));
}

TEST_F(ExeTextInsertTest, FirstPositionsMayStartTheFile) {
  // Offset - B + 4 = 0: the first letter's positions are the file's first bytes.
  const std::string exe = ExeBuilder(0x100).F32(0, 0.5f).Data();
  const std::string after =
      Insert(Description().Block(0, kB - 4, 2 * kB, 2), TargetFor({"HI"}), exe);
  EXPECT_EQ(
      after,
      Patched(exe,
              {{kB - 4, kH}, {2 * kB - 4, kI}, {0, kX0}, {8, kX0W}, {kB, kXA}, {kB + 8, kXAW}}));
}

TEST_F(ExeTextInsertTest, TextBlocksTakeTheirSizeOfTheMappedText) {
  std::string table = testing::IdentityCodeTable();
  for (char c = 'a'; c <= 'z'; ++c) table[static_cast<unsigned char>(c)] = c - 'a' + 'A';
  const std::string exe = ExeBuilder(0x100).Data();
  // Header lines in any letter case, any line ends; the value line less its first six
  // characters, whatever they are (a warning says so where they are not "Value=").
  const std::string target =
      "[Block#0]\r\nValue=hello\r\n"
      "[block#1]\nValue=HELLO\n"
      "[BLOCK#2]\rValue:ABC\r"
      "[Block#3]\r\nvalue=XYZ\r\n"
      "[Block#4]\r\nValue\r\n"
      "[Block#6]\r\nValue=unused\r\n";
  SectionFileWriter d = Description();
  d.Block(0, 0x10, 8, 1)
      .Block(1, 0x20, 6, 1)
      .Block(2, 0x30, 4, 1)
      .Block(3, 0x40, 4, 1)
      .Block(4, 0x50, 4, 1)
      .Section("Block#5", {{"Mode", "7"}});  // listed only: needs no text
  const std::string after = Insert(d, target, exe, table);

  std::string expected = exe;
  expected.replace(0x10, 8, std::string("HELLO\0\0\0", 8));
  expected.replace(0x20, 6, std::string("HELLO\0", 6));
  expected.replace(0x30, 4, std::string("ABC\0", 4));
  expected.replace(0x40, 4, std::string("XYZ\0", 4));
  expected.replace(0x50, 4, std::string(4, '\0'));
  EXPECT_EQ(after, expected);
}

TEST_F(ExeTextInsertTest, KeepsTheDescriptionOpenInTheRunsReader) {
  dir_.Write(In("menu.trc"), Description().Text());
  dir_.Write(Out("menu.txt"), "");
  dir_.Write(In("codes.bin"), testing::IdentityCodeTable());
  dir_.Write(In("game.exe"), "exe");
  state_.InsertExeText();
  EXPECT_EQ(state_.Sections.SectionPath, In("menu.trc"));
  EXPECT_EQ(dir_.Files.OpenStreams(), 0);
  EXPECT_EQ(dir_.Read(In("game.exe")), "exe");
}

// A glyph block whose first letter position lies where an earlier block of the same insertion
// writes one starts from the value written there, not from the executable's old bytes: the
// blocks go in as if one after the other.
TEST_F(ExeTextInsertTest, ABlockReadsThePositionsThatAnEarlierBlockWrites) {
  const std::string exe = GlyphExe();
  SectionFileWriter description = Description();
  description.Block(0, kGlyphs, 2 * kB, 2).Block(1, Rec(1), 2 * kB, 2);
  const std::string after = Insert(description, TargetFor({"HI", "JH"}), exe);
  // Block#0: H and I in its two records; I's position x0 + LetterAdvance goes into the record
  // before I's. Block#1 reads that position for J (the executable holds 9.0 there), writes it
  // again, and places H one LetterAdvance on.
  EXPECT_EQ(after, Patched(exe, {{0x30, kX0W},
                                 {Rec(0), kH},
                                 {Rec(0) + 4, kXA},
                                 {Rec(0) + 12, kXAW},
                                 {Rec(1), kJ},
                                 {Rec(2), kH},
                                 {Rec(1) + 4, 0x3F0CCCCC},      // x0 + 2 LetterAdvance
                                 {Rec(1) + 12, 0x3F166666}}));  // + LetterWidth
}

TEST_F(ExeTextInsertTest, RoundTripThroughTheBlockTextFile) {
  ExeBuilder exe(0x200);
  exe.Bytes(0x10, std::string("MENU\0", 5)).F32(0x28, 0.5f);
  for (int r = 0; r < 4; ++r) exe.U32(Rec(r), GlyphReference(static_cast<uint8_t>('A' + r)));
  dir_.Write(In("game.exe"), exe.Data());
  dir_.Write(In("codes.bin"), testing::IdentityCodeTable());
  dir_.Write(In("menu.trc"),
             Description().Block(0, 0x10, 0x10, 1).Block(1, kGlyphs, 4 * kB, 2).Text());

  state_.ExtractExeText(In("menu.trc"));
  EXPECT_EQ(dir_.Read(Out("menu.txt")), TargetFor({"MENU", "ABCD"}));
  dir_.Write(Out("menu.txt"), TargetFor({"START RACE", "H I"}));
  state_.InsertExeText();
  state_.ExtractExeText(In("menu.trc"));
  // The space after H is a wider step, not a letter, and extraction shows it again; records
  // after the text keep theirs.
  EXPECT_EQ(dir_.Read(Out("menu.txt")), TargetFor({"START RACE", "H ICD"}));
}

// A read error in any file the insertion reads, or an executable that cannot be opened for
// writing, fails it before the first byte is written: the executable stays as it was.
TEST_F(ExeTextInsertTest, DiskFailuresLeaveTheExecutable) {
  struct Case {
    std::string file;
    int64_t badByte;  // -1: the file cannot be opened for writing
    std::string error;
  };
  const std::string exe = GlyphExe();
  const std::vector<Case> cases = {
      // the first positions
      {In("game.exe"), kGlyphs - kB + 4, "Stream read error: ../in/game.exe: input/output error"},
      {In("codes.bin"), 'c', "Stream read error: ../in/codes.bin: input/output error"},
      {Out("menu.txt"), 12, "Stream read error: menu.txt: input/output error"},
      {In("game.exe"), -1, "Cannot open file ../in/game.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " " + std::to_string(c.badByte));
    dir_.Files.Heal();
    dir_.Write(In("menu.trc"),
               Description().Block(0, 0x100, 8, 1).Block(1, kGlyphs, 4 * kB, 2).Text());
    dir_.Write(Out("menu.txt"), TargetFor({"NEW", "cab"}));
    dir_.Write(In("codes.bin"), testing::IdentityCodeTable());
    dir_.Write(In("game.exe"), exe);
    if (c.badByte < 0) {
      EXPECT_TRUE(dir_.Files.SetAccess(c.file, TMemoryFileSystem::TAccess::kReadOnly));
    } else {
      EXPECT_TRUE(dir_.Files.FailReadAt(c.file, c.badByte));
    }
    try {
      state_.InsertExeText();
      ADD_FAILURE() << "the insertion did not fail";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
    EXPECT_EQ(dir_.Files.OpenStreams(), 0);
    EXPECT_EQ(dir_.Read(In("game.exe")), exe);
  }
}

struct InsertFailure {
  const char* name;
  std::string description;
  std::string target;
  std::string error;
  std::string codeTable = testing::IdentityCodeTable();
};

void PrintTo(const InsertFailure& c, std::ostream* os) {
  *os << c.name;
}

class ExeTextInsertFailureTest : public ExeTextInsertTest,
                                 public ::testing::WithParamInterface<InsertFailure> {};

TEST_P(ExeTextInsertFailureTest, LeavesTheExecutableAsItWas) {
  const InsertFailure& c = GetParam();
  const std::string exe = GlyphExe();
  dir_.Write(In("menu.trc"), c.description);
  dir_.Write(Out("menu.txt"), c.target);
  dir_.Write(In("codes.bin"), c.codeTable);
  dir_.Write(In("game.exe"), exe);
  try {
    state_.InsertExeText();
    ADD_FAILURE() << "the insertion did not fail";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), c.error);
  }
  EXPECT_EQ(dir_.Files.OpenStreams(), 0);  // nothing stays open after the error
  EXPECT_EQ(dir_.Read(In("game.exe")), exe);
}

std::string Desc(SectionFileWriter d) {
  return d.Text();
}

// A valid text block 0 that would be written if block 1 were not refused.
SectionFileWriter WithGoodBlock0(const std::string& blockSize = "0x1C") {
  SectionFileWriter d = InsertDescription(blockSize);
  d.Block(0, 0x100, 8, 1);
  return d;
}

const std::string kTwoTexts = TargetFor({"HELLO", "HI"});

INSTANTIATE_TEST_SUITE_P(
    Failures, ExeTextInsertFailureTest,
    ::testing::Values(
        InsertFailure{"GlyphBlockSizeZero", Desc(WithGoodBlock0("0x0").Block(1, kGlyphs, kB, 2)),
                      kTwoTexts, "menu.trc: Block#1: BlockSize is 0"},
        InsertFailure{"TextBlockTooLarge", Desc(WithGoodBlock0().Block(1, 0x10, 0x101, 1)),
                      kTwoTexts,
                      "menu.trc: Block#1: Size 0x101 is over the 256 bytes of a text block"},
        InsertFailure{"TextTooLong", Desc(WithGoodBlock0().Block(1, 0x10, 0x10, 1)),
                      TargetFor({"HELLO", std::string(256, 'x')}),
                      "menu.txt:5: Block#1: its text has 256 characters, more than 255"},
        InsertFailure{"ShortCodeTable", Desc(WithGoodBlock0()), kTwoTexts,
                      "The code table ../in/codes.bin holds 255 bytes; it needs 256",
                      testing::IdentityCodeTable().substr(0, 255)},
        InsertFailure{
            "PositionsBeforeTheFile", Desc(WithGoodBlock0().Block(1, 0x17, kB, 2)), kTwoTexts,
            "menu.trc: Block#1: the letter positions before the block would lie before the "
            "start of the executable (Offset 0x17, BlockSize 0x1C)"},
        InsertFailure{
            "ModeMissing",
            Desc(InsertDescription().Section("Block#0", {{"Offset", "0x10"}, {"Size", "0x4"}})),
            kTwoTexts, "menu.trc: Block#0: Mode is not given"},
        InsertFailure{"BlockSizeMissing",
                      Desc(SectionFileWriter()
                               .Init({{"Source", "../in/game.exe"},
                                      {"Target", "menu.txt"},
                                      {"CodeTable", "../in/codes.bin"}})
                               .Block(0, 0x100, 8, 1)
                               .Block(1, kGlyphs, kB, 2)),
                      kTwoTexts, "menu.trc: Block#1: BlockSize is not given"},
        InsertFailure{"BlockMissingInTarget", Desc(WithGoodBlock0().Block(1, 0x10, 4, 1)),
                      TargetFor({"HELLO"}),
                      "Block#1: the target text file menu.txt has no line [Block#1]"},
        InsertFailure{"BlockHeaderIsTheLastLine", Desc(WithGoodBlock0().Block(1, 0x10, 4, 1)),
                      TargetFor({"HELLO"}) + "[Block#1]",
                      "menu.txt:4: Block#1: List index out of bounds (4)"},
        InsertFailure{
            "GlyphBlockPastTheEnd", Desc(WithGoodBlock0().Block(1, 0x1F0, 0x20, 2)), kTwoTexts,
            "menu.trc: Block#1: Offset 0x1F0 + Size 0x20 runs past the end of the executable "
            "(0x200 bytes)"},
        InsertFailure{
            "TextBlockPastTheEnd", Desc(WithGoodBlock0().Block(1, 0x1FE, 4, 1)), kTwoTexts,
            "menu.trc: Block#1: a write at 0x1FE would lie past the end of the executable "
            "(0x200 bytes)"},
        // With B = 4 the second position of the last record's letter lies past the block.
        InsertFailure{
            "PositionPastTheEnd", Desc(WithGoodBlock0("0x4").Block(1, 0x1F8, 8, 2)), kTwoTexts,
            "menu.trc: Block#1: a write at 0x200 would lie past the end of the executable "
            "(0x200 bytes)"},
        InsertFailure{"NoExecutable", "[Init]\r\nSource=../in/missing.exe\r\n[END OF Init]\r\n",
                      kTwoTexts, "Cannot open file ../in/missing.exe"},
        InsertFailure{"NoTarget",
                      "[Init]\r\nSource=../in/game.exe\r\nTarget=missing.txt\r\n[END OF Init]\r\n",
                      kTwoTexts, "Cannot open file missing.txt: no such file or directory"},
        InsertFailure{"NoCodeTable",
                      "[Init]\r\nSource=../in/game.exe\r\nTarget=menu.txt\r\n[END OF Init]\r\n",
                      kTwoTexts, "menu.trc: [Init] gives no CodeTable"},
        // 0x100000010 wrapped would be 0x10, a good place: it must be refused instead.
        InsertFailure{"OffsetPast32Bits",
                      Desc(WithGoodBlock0().Section(
                          "Block#1", {{"Offset", "0x100000010"}, {"Size", "0x4"}, {"Mode", "1"}})),
                      kTwoTexts, "menu.trc: Block#1: Offset 0x100000010 does not fit in 32 bits"},
        // A text is never cut to fit: letters beyond the records are refused, not dropped.
        InsertFailure{"MoreLettersThanRecords",
                      Desc(WithGoodBlock0().Block(1, kGlyphs, 2 * kB + 5, 2)),
                      TargetFor({"HELLO", "HIJ"}),
                      "menu.txt:5: Block#1: 3 letters, the block holds 2 (1 over)"},
        InsertFailure{"BlockSmallerThanARecord",
                      Desc(WithGoodBlock0().Block(1, kGlyphs, kB - 1, 2)), kTwoTexts,
                      "menu.txt:5: Block#1: 2 letters, the block holds 0 (2 over)"},
        InsertFailure{"BodyWithoutEndLine",
                      Desc(WithGoodBlock0()) + "[Block#1]\r\nOffset=0x10\r\nSize=0x4\r\n",
                      kTwoTexts, "menu.trc: List index out of bounds (14)"}),
    [](const ::testing::TestParamInfo<InsertFailure>& info) { return info.param.name; });

}  // namespace
}  // namespace skerrow
