/*
 * Tests extracting text from an executable as a section-file description directs. Each test builds
 * an executable in memory with ExeBuilder, writes it and a description into in/, runs
 * ExtractExeText, and reads what it wrote into out/: a block text file named after the
 * description, and Vals.txt. Mode 1 blocks read bytes up to the first zero. Mode 2 blocks read
 * records of BlockSize bytes: each record gives one character of the Value line and six floats in
 * Vals.txt. The failure tests check that each error throws Error with a fixed message, leaves no
 * stream open and keeps the earlier output files unchanged.
 */
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <limits>
#include <set>

#include "formats/block_description.h"
#include "formats/format_handlers.h"
#include "formats/glyph_record.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "support/exe_builder.h"
#include "support/memory_dir.h"
#include "support/recording_host.h"
#include "support/section_file_writer.h"

namespace skerrow {
namespace {

using testing::ExeBuilder;
using testing::SectionFileWriter;

// Ends every line, the last one too, with CR LF, as the written files do; an empty list gives an
// empty string.
std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// The description and the executable lie in in/, the run writes into out/, its working folder;
// the description names the executable by a path relative to the working folder.
class ExeTextExtractTest : public ::testing::Test {
 protected:
  // out/ becomes the working folder, so the description's relative Source "../in/game.exe"
  // resolves to in/game.exe.
  ExeTextExtractTest() {
    dir_.MakeDirs(dir_.File("in"));
    dir_.MakeDirs(dir_.File("out"));
    state_.OutputDir = dir_.File("out");
    EXPECT_TRUE(dir_.Files.SetWorkingFolder(state_.OutputDir));
  }

  // The default BlockSize 0x1C is 28 bytes: a 4-byte reference and six 4-byte floats.
  static SectionFileWriter Description(const std::string& blockSize = "0x1C") {
    SectionFileWriter d;
    d.Init({{"Source", "../in/game.exe"}, {"BlockSize", blockSize}});
    return d;
  }

  // Writes the description and the executable before the run, so each test only supplies their
  // contents.
  void Extract(const SectionFileWriter& description, const std::string& exe,
               const std::string& name = "menu.trc") {
    dir_.Write(In(name), description.Text());
    dir_.Write(In("game.exe"), exe);
    state_.ExtractExeText(In(name));
  }

  std::string In(const std::string& name) const { return dir_.File("in/" + name); }
  std::string Out(const std::string& name) const { return dir_.File("out/" + name); }

  // dir_ must stay declared before state_: state_ is built from dir_.Files, and members are
  // constructed in declaration order.
  testing::TMemoryDir dir_;
  testing::THostedRun state_{dir_.Files};
};

TEST_F(ExeTextExtractTest, TextBlocksEndAtTheirFirstZeroByte) {
  const std::string exe = ExeBuilder(0x100)
                              .Bytes(0x10, std::string("HELLO\0xy", 8))
                              .Bytes(0x20, "ABCD")
                              .Bytes(0x30, std::string("\0BC", 3))
                              .Bytes(0xFC, "WXYZ")
                              .Data();
  // Block 2 starts with a zero byte, so its value is empty. Block 3 asks for 0x10 bytes at 0xFC of
  // a 0x100-byte file: a text block stops at the end of the file and gives WXYZ, with no error.
  Extract(Description()
              .Block(0, 0x10, 8, 1)
              .Block(1, 0x20, 4, 1)
              .Block(2, 0x30, 3, 1)
              .Block(3, 0xFC, 0x10, 1),  // reaches past the end of the file
          exe);

  EXPECT_EQ(dir_.Read(Out("menu.txt")),
            CrLfLines({"[Block#0]", "Value=HELLO", "[End of Block#0]", "[Block#1]", "Value=ABCD",
                       "[End of Block#1]", "[Block#2]", "Value=", "[End of Block#2]", "[Block#3]",
                       "Value=WXYZ", "[End of Block#3]"}));
  // Vals.txt is created even though no block is a glyph block; it is then empty.
  EXPECT_TRUE(dir_.Exists(Out("Vals.txt")));
  EXPECT_EQ(dir_.Read(Out("Vals.txt")), "");
  EXPECT_EQ(state_.Sections.SectionPath, In("menu.trc"));  // stays the open section file
}

TEST_F(ExeTextExtractTest, GlyphBlockReadsWholeRecordsAndZerosPastTheEnd) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Size = 3 * B + 1: three whole records and one byte of a fourth, which is also the last
  // byte of the file, so the fourth record reads 27 zero bytes after it.
  const std::string exe =
      ExeBuilder(0x40 + 3 * 0x1C + 1)
          .Record(0x40, GlyphReference('H'), {1.5f, 0.025f, -0.0f, inf, -inf, nan})
          .Record(0x5C, GlyphReference('I'),
                  {std::bit_cast<float>(0xFFC00000u), 0.0f, -1.25f, 100.0f, 1e-7f, 2.0f})
          .Record(0x78, kGlyphBase - 16 * 65, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, -0.5f})
          .Bytes(0x94, "\x40")
          .Data();
  // The file is 0x40 + 85 = 0x95 bytes long, so the single byte at 0x94 is the last one. The
  // fourth record reads that byte and zeros for the rest.
  Extract(Description().Block(0, 0x40, 3 * 0x1C + 1, 2), exe);

  EXPECT_EQ(dir_.Read(Out("menu.txt")),
            CrLfLines({"[Block#0]", std::string("Value=HI\0\x11", 10), "[End of Block#0]"}));
  // Floats print with six decimals, so 1e-7 shows as 0.000000 and -0.0 as -0.000000. The quiet NaN
  // prints +NAN; the bit pattern 0xFFC00000, a NaN with the sign set, prints -NAN.
  std::vector<std::string> values = {
      "[Block#0]",          "Value 0.0=1.500000",  "Value 0.1=0.025000",   "Value 0.2=-0.000000",
      "Value 0.3=+INF",     "Value 0.4=-INF",      "Value 0.5=+NAN",       "Value 1.0=-NAN",
      "Value 1.1=0.000000", "Value 1.2=-1.250000", "Value 1.3=100.000000", "Value 1.4=0.000000",
      "Value 1.5=2.000000", "Value 2.0=0.500000",  "Value 2.1=0.500000",   "Value 2.2=0.500000",
      "Value 2.3=0.500000", "Value 2.4=0.500000",  "Value 2.5=-0.500000"};
  for (int i = 0; i < 6; ++i) values.push_back("Value 3." + std::to_string(i) + "=0.000000");
  values.push_back("[End of Block#0]");
  EXPECT_EQ(dir_.Read(Out("Vals.txt")), CrLfLines(values));
}

TEST_F(ExeTextExtractTest, RecordsShorterThanTheirValuesReadIntoTheNextRecord) {
  // B = 8: a record's six values are the 24 bytes after its reference, whatever follows.
  ExeBuilder exe(0x40);
  for (int r = 0; r < 5; ++r) exe.F32(0x10 + 4 * r, static_cast<float>(r));
  exe.U32(0x08, GlyphReference('A')).U32(0x10, GlyphReference('B'));
  Extract(Description("0x8").Block(0, 0x8, 0x10, 2), exe.Data());

  EXPECT_EQ(dir_.Read(Out("menu.txt")), CrLfLines({"[Block#0]", "Value=AB", "[End of Block#0]"}));
  const std::string vals = dir_.Read(Out("Vals.txt"));
  // Record 0 at 0x08: value 0 at 0x0C (pattern), value 1 at 0x10 (the reference of B).
  EXPECT_NE(vals.find("Value 0.2=1.000000\r\n"), std::string::npos) << vals;
  // Record 1 starts at 0x10, so its values begin at 0x14. They read the floats 1, 2 and 3 written
  // at 0x14, 0x18 and 0x1C, the same bytes as record 0's values 2 to 4.
  EXPECT_NE(vals.find("Value 1.0=1.000000\r\n"), std::string::npos) << vals;
  EXPECT_NE(vals.find("Value 1.2=3.000000\r\n"), std::string::npos) << vals;
}

TEST_F(ExeTextExtractTest, WalkWithOtherModesGapsAndCarriedSettings) {
  const std::string exe = ExeBuilder(0x100)
                              .Record(0x10, GlyphReference('A'), {1, 2, 3, 4, 5, 6})
                              .Record(0x40, GlyphReference('Z'), {7, 8, 9, 10, 11, 12})
                              .Data();
  SectionFileWriter d = Description();
  d.Block(0, 0x10, 0x1C, 2)
      .Section("Block#1", {{"Offset", "0X40"}, {"Size", "0x0"}})  // Offset and Mode carried
      .Section("Block#2", {{"Mode", "7"}})
      .Block(3, 0x40, 0x1C, 2)
      .Block(5, 0x80, 0x8, 1);  // after the gap: never read
  Extract(d, exe);

  EXPECT_EQ(dir_.Read(Out("menu.txt")),
            CrLfLines({"[Block#0]", "Value=A", "[End of Block#0]", "[Block#1]",
                       "Value=", "[End of Block#1]", "[Block#2]", "Value=", "[End of Block#2]",
                       "[Block#3]", "Value=Z", "[End of Block#3]"}));
  std::vector<std::string> values = {"[Block#0]"};
  for (int i = 0; i < 6; ++i) {
    values.push_back("Value 0." + std::to_string(i) + "=" + std::to_string(i + 1) + ".000000");
  }
  // Block#1 takes Mode 2 from Block#0 and has Size 0, so Vals.txt shows its header and end line
  // with no values. Block#2, with mode 7, gets an empty Value line in the text file and no entry
  // in Vals.txt. The value numbers restart at 0 in Block#3.
  values.insert(values.end(), {"[End of Block#0]", "[Block#1]", "[End of Block#1]", "[Block#3]"});
  for (int i = 0; i < 6; ++i) {
    values.push_back("Value 0." + std::to_string(i) + "=" + std::to_string(i + 7) + ".000000");
  }
  values.push_back("[End of Block#3]");
  EXPECT_EQ(dir_.Read(Out("Vals.txt")), CrLfLines(values));
}

// Lines longer than the writers' buffers, and many of them, come out whole and in order.
TEST_F(ExeTextExtractTest, GlyphBlockOfManyRecordsIsWrittenWhole) {
  // Records start at each of the 70000 offsets. The later records read their 24 value bytes past
  // the end of the file, as zeros.
  const uint32_t records = 70000;  // one-byte records: as many letters on one line
  Extract(Description("0x1").Block(0, 0, records, 2), std::string(records, '\0'));
  const char letter = static_cast<char>(LetterCode(0));
  EXPECT_EQ(dir_.Read(Out("menu.txt")),
            CrLfLines({"[Block#0]", "Value=" + std::string(records, letter), "[End of Block#0]"}));
  std::vector<std::string> values = {"[Block#0]"};
  for (uint32_t k = 0; k < records; ++k) {
    for (int i = 0; i < 6; ++i) {
      values.push_back("Value " + std::to_string(k) + "." + std::to_string(i) + "=0.000000");
    }
  }
  values.push_back("[End of Block#0]");
  EXPECT_EQ(dir_.Read(Out("Vals.txt")), CrLfLines(values));
}

TEST_F(ExeTextExtractTest, DescriptionWithoutBlocksWritesTwoEmptyFiles) {
  // The earlier Vals.txt is replaced by an empty file, not kept or appended to. The name "tips"
  // has no extension, so ".txt" is added.
  dir_.Write(Out("Vals.txt"), "old values");
  Extract(Description(), ExeBuilder(0x10).Data(), "tips");
  EXPECT_EQ(dir_.Read(Out("tips.txt")), "");
  EXPECT_TRUE(dir_.Exists(Out("tips.txt")));
  EXPECT_EQ(dir_.Read(Out("Vals.txt")), "");
}

TEST_F(ExeTextExtractTest, BlockTextFileIsNamedAfterTheDescription) {
  const std::string exe = ExeBuilder(0x20).Bytes(0, std::string("AB\0", 3)).Data();
  // Only the last extension of the description's name is replaced: "menu.old.trc" becomes
  // "menu.old.txt".
  Extract(Description().Block(0, 0, 4, 1), exe, "menu.old.trc");
  EXPECT_EQ(dir_.Read(Out("menu.old.txt")),
            CrLfLines({"[Block#0]", "Value=AB", "[End of Block#0]"}));
  EXPECT_FALSE(dir_.Exists(Out("menu.old.trc.txt")));
}

struct ExtractFailure {
  const char* name;
  std::string description;  // empty: no description file at all
  std::string error;
};

// googletest prints a parameter through this overload, so a failing case is shown by its name.
void PrintTo(const ExtractFailure& c, std::ostream* os) {
  *os << c.name;
}

class ExeTextExtractFailureTest : public ExeTextExtractTest,
                                  public ::testing::WithParamInterface<ExtractFailure> {};

TEST_P(ExeTextExtractFailureTest, LeavesTheOutputFilesAlone) {
  const ExtractFailure& c = GetParam();
  dir_.Write(In("game.exe"), ExeBuilder(0x100).Data());
  if (!c.description.empty()) dir_.Write(In("menu.trc"), c.description);
  dir_.Write(Out("menu.txt"), "old text");
  dir_.Write(Out("Vals.txt"), "old values");
  try {
    state_.ExtractExeText(In("menu.trc"));
    ADD_FAILURE() << "the extraction did not fail";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), c.error);
  }
  EXPECT_EQ(dir_.Files.OpenStreams(), 0);  // nothing stays open after the error
  EXPECT_EQ(dir_.Read(Out("menu.txt")), "old text");
  // The folder holds exactly the two earlier files, so no partly written output was left beside
  // them.
  EXPECT_EQ(dir_.Read(Out("Vals.txt")), "old values");
  // Nothing half-written stays beside them.
  EXPECT_EQ(dir_.Files.FolderEntries(Out("")), (std::vector<std::string>{"Vals.txt", "menu.txt"}));
}

// A disk that fails while either file is written, or while the executable is read, leaves
// both earlier text files as they were: both are written through before either is renamed.
// (Only a rename that fails after the first one succeeded leaves the text new beside the
// earlier Vals.txt.)
TEST_F(ExeTextExtractTest, DiskFailuresLeaveBothEarlierTextFiles) {
  struct Case {
    const char* what;
    std::function<void(TMemoryFileSystem&)> fault;
    std::string error;
  };
  const std::string exe = ExeBuilder(0x100).Bytes(0x10, "HELLO").Data();
  const std::vector<Case> cases = {
      {"full disk", [](TMemoryFileSystem& f) { f.LimitSpace(20); }, "Stream write error"},
      {"failed flush", [](TMemoryFileSystem& f) { f.FailSyncs(); }, "Stream write error"},
      {"failed flush of Vals.txt", [](TMemoryFileSystem& f) { f.FailSyncs(1); },
       "Stream write error"},
      {"failed close of Vals.txt", [](TMemoryFileSystem& f) { f.FailCloses(1); },
       "Stream write error"},
      {"failed rename", [](TMemoryFileSystem& f) { f.FailReplaces(); },
       "Cannot create file " + JoinPath("/scratch/out", "menu.txt")},
      {"read error in the executable",
       [](TMemoryFileSystem& f) { EXPECT_TRUE(f.FailReadAt("/scratch/in/game.exe", 0x12)); },
       "Stream read error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the faults of the previous case. All four files are then written again before the new
    // fault is set, so setting up is never affected by it.
    dir_.Files.Heal();
    dir_.Write(In("menu.trc"), Description().Block(0, 0x10, 8, 1).Block(1, 0x20, 4, 2).Text());
    dir_.Write(In("game.exe"), exe);
    dir_.Write(Out("menu.txt"), "old text");
    dir_.Write(Out("Vals.txt"), "old values");
    // The fault is set only after setup, so it hits the extraction alone.
    c.fault(dir_.Files);
    try {
      state_.ExtractExeText(In("menu.trc"));
      ADD_FAILURE() << "the extraction did not fail";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
    state_.Sections.SectionLines.reset();  // no write-back of the description
    EXPECT_EQ(dir_.Read(Out("menu.txt")), "old text");
    EXPECT_EQ(dir_.Read(Out("Vals.txt")), "old values");
    EXPECT_EQ(dir_.Files.FolderEntries(Out("")),
              (std::vector<std::string>{"Vals.txt", "menu.txt"}));
    EXPECT_EQ(dir_.Files.OpenStreams(), 0);
  }
}

// Gives only the [Init] section. Failure cases append their blocks to it or change its Source.
std::string Init(const std::string& source = "../in/game.exe") {
  return SectionFileWriter().Init({{"Source", source}, {"BlockSize", "0x1C"}}).Text();
}

// Each instance is named by its name field. Block 0 in GlyphBlockSizeZero is a text block, so
// BlockSize 0 is refused only at Block#1, the first glyph block. 0x101 is 257 bytes, one over the
// limit. A glyph block at 0xF0 of size 0x11 ends at 0x101 in a 0x100-byte file and is refused,
// whereas a text block that runs past the end is read up to the end of the file. A Size of
// 0x100000004 is refused rather than cut to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Failures, ExeTextExtractFailureTest,
    ::testing::Values(
        ExtractFailure{"NoExecutable", Init("../in/missing.exe"),
                       "Cannot open file ../in/missing.exe"},
        ExtractFailure{"NoDescription", "", "Cannot open file /scratch/in/menu.trc"},
        // No message names an empty path.
        ExtractFailure{"NoSource", "[Init]\r\nBlockSize=0x1C\r\n[END OF Init]\r\n",
                       "menu.trc: [Init] gives no Source"},
        ExtractFailure{"ExecutableIsAFolder", Init(".."), "Cannot open file .."},
        ExtractFailure{"GlyphBlockSizeZero",
                       SectionFileWriter()
                           .Init({{"Source", "../in/game.exe"}, {"BlockSize", "0x0"}})
                           .Block(0, 0x10, 4, 1)
                           .Block(1, 0x20, 4, 2)
                           .Text(),
                       "Block#1: BlockSize is 0"},
        ExtractFailure{"TextBlockTooLarge",
                       Init() + SectionFileWriter().Block(0, 0, 0x101, 1).Text(),
                       "Block#0: Size 0x101 is over the 256 bytes of a text block"},
        ExtractFailure{"GlyphBlockPastTheEnd",
                       Init() + SectionFileWriter().Block(0, 0xF0, 0x11, 2).Text(),
                       "Block#0: Offset 0xF0 + Size 0x11 runs past the end of the executable "
                       "(0x100 bytes)"},
        ExtractFailure{
            "NoModeInFirstBlock",
            Init() +
                SectionFileWriter().Section("Block#0", {{"Offset", "0x0"}, {"Size", "0x4"}}).Text(),
            "Block#0: Mode is not given"},
        // Block 0 is read and written out before block 1 is refused.
        ExtractFailure{"SizePast32BitsAfterAGoodBlock",
                       Init() + SectionFileWriter()
                                    .Block(0, 0x10, 0x1C, 2)
                                    .Section("Block#1", {{"Size", "0x100000004"}})
                                    .Text(),
                       "Block#1: Size 0x100000004 does not fit in 32 bits"},
        ExtractFailure{"BodyWithoutEndLine", Init() + "[Block#0]\r\nOffset=0x0\r\nSize=0x4\r\n",
                       "List index out of bounds (7)"}),
    [](const ::testing::TestParamInfo<ExtractFailure>& info) { return info.param.name; });

}  // namespace
}  // namespace skerrow
