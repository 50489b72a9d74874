// Extraction and insertion through a table file (.tbl) as CodeTable.
#include <gtest/gtest.h>

#include "formats/block_description.h"
#include "formats/format_handlers.h"
#include "formats/glyph_record.h"
#include "platform/paths.h"
#include "support/error_of.h"
#include "support/exe_builder.h"
#include "support/memory_dir.h"
#include "support/recording_host.h"
#include "support/section_file_writer.h"

namespace skerrow {
namespace {

using testing::ExeBuilder;
using testing::SectionFileWriter;

constexpr uint32_t kB = 0x1C;
constexpr uint32_t kGlyphs = 0x80;  // a glyph block of four records
constexpr uint32_t Rec(int r) {
  return kGlyphs + r * kB;
}

// Capitals, the blank shown as "_", é and ß of the game's font, a two-letter code, and 0x61
// sharing "A" with 0x41.
const std::string kTable =
    "41=A\n42=B\n43=C\n44=D\n45=E\n46=F\n48=H\n49=I\n4B=K\n4C=L\n4E=N\n4F=O\n50=P\n52=R\n"
    "53=S\n54=T\n55=U\n20=_\n80=é\n81=ß\n90=CH\n61=A\n";

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

std::string TargetFor(const std::vector<std::string>& texts) {
  std::vector<std::string> lines;
  for (size_t n = 0; n < texts.size(); ++n) {
    const std::string section = "Block#" + std::to_string(n);
    lines.insert(lines.end(),
                 {"[" + section + "]", "Value=" + texts[n], "[End of " + section + "]"});
  }
  return Lines(lines);
}

// What extraction makes of Exe() through kTable.
const std::string kDecoded = TargetFor({"CAFé_{01}{61}RACE", "{43}HCH{0A}Iß", "Pé{00}S"});

// The description, the executable and the tables lie in in/; the run's working folder, where
// the block text file is written and read, is out/.
class TextTableTest : public ::testing::Test {
 protected:
  TextTableTest() {
    dir_.MakeDirs(dir_.File("in"));
    dir_.MakeDirs(dir_.File("out"));
    state_.OutputDir = dir_.File("out");
    EXPECT_TRUE(dir_.Files.SetWorkingFolder(state_.OutputDir));
    state_.Description = In("menu.trc");
    dir_.Write(In("menus.tbl"), kTable);
    dir_.Write(In("codes.bin"), testing::IdentityCodeTable());
  }

  // Text blocks 0 (0x10 bytes at 0x20) and 1 (8 bytes at 0x40), glyph block 2 of four records.
  static SectionFileWriter Description(const std::string& codeTable) {
    SectionFileWriter d;
    d.Init({{"Source", "../in/game.exe"},
            {"Target", "menu.txt"},
            {"CodeTable", "../in/" + codeTable},
            {"BlockSize", "0x1C"}})
        .Block(0, 0x20, 0x10, 1)
        .Block(1, 0x40, 8, 1)
        .Block(2, kGlyphs, 4 * kB, 2);
    return d;
  }

  static std::string Exe() {
    ExeBuilder exe(0x200);
    exe.Bytes(0x20, std::string("CAF\x80 \x01\x61RACE\0", 12))
        .Bytes(0x40, std::string("CH\x90\nI\x81\0", 7))
        .F32(kGlyphs - kB + 4, 0.5f);
    const uint8_t letters[] = {'P', 0x80, 0x00, 'S'};
    for (int r = 0; r < 4; ++r) exe.U32(Rec(r), GlyphReference(letters[r]));
    return exe.Data();
  }

  // A new description in place of the one the section reader holds, which it would otherwise
  // write back over it.
  void Describe(const SectionFileWriter& description) {
    state_.Sections.SectionLines.reset();
    dir_.Write(In("menu.trc"), description.Text());
  }

  void Extract(const std::string& codeTable, const std::string& exe) {
    Describe(Description(codeTable));
    dir_.Write(In("game.exe"), exe);
    state_.ExtractExeText(In("menu.trc"));
  }

  // Inserts target into exe and returns the executable afterwards.
  std::string Insert(const std::string& codeTable, const std::string& target,
                     const std::string& exe) {
    Describe(Description(codeTable));
    dir_.Write(Out("menu.txt"), target);
    dir_.Write(In("game.exe"), exe);
    state_.InsertExeText();
    return dir_.Read(In("game.exe"));
  }

  std::string In(const std::string& name) const { return dir_.File("in/" + name); }
  std::string Out(const std::string& name) const { return dir_.File("out/" + name); }

  testing::TMemoryDir dir_;
  testing::THostedRun state_{dir_.Files};
};

TEST_F(TextTableTest, ExtractionDecodesTextAndGlyphBlocks) {
  Extract("codes.bin", Exe());
  const std::string unmapped_values = dir_.Read(Out("Vals.txt"));

  Extract("menus.tbl", Exe());
  // Codes without an entry are written {HH} (0x0A among them, which would break the line), and
  // so are 0x61, whose text reads back as 0x41, and the C before an H, which would read back
  // as the code of "CH".
  EXPECT_EQ(dir_.Read(Out("menu.txt")), kDecoded);
  EXPECT_EQ(dir_.Read(Out("Vals.txt")), unmapped_values);
}

TEST_F(TextTableTest, TableFileIsKnownByItsExtensionInAnyCase) {
  dir_.Write(In("MENUS.TBL"), kTable);
  Extract("MENUS.TBL", Exe());
  EXPECT_EQ(dir_.Read(Out("menu.txt")), kDecoded);
  // Any other name is a binary table, which extraction does not even read.
  Extract("menus.tbl.bin", Exe());
  EXPECT_NE(dir_.Read(Out("menu.txt"))
                .find("Value=CAF\x80 \x01"
                      "aRACE\r\n"),
            std::string::npos);
}

TEST_F(TextTableTest, InsertionEncodesAndPlacesTheCodesAsABinaryTableWould) {
  const std::string exe = Exe();
  // Through the table: two-letter entries, raw codes, "_" for the blank of the glyph block.
  const std::string through_table =
      Insert("menus.tbl", TargetFor({"CHEF_{7f}{0a}é", "ßACH", "Aé_BC"}), exe);
  // The same codes, given as bytes through an identity binary table.
  const std::string through_bytes =
      Insert("codes.bin", TargetFor({"\x90\x45\x46 \x7F", "\x81\x41\x90", "A\x80 BC"}), exe);
  // A binary target cannot hold 0x0A, which would end its line; through the table it goes in.
  EXPECT_EQ(through_table.substr(0x20, 0x10),
            std::string("\x90\x45\x46 \x7F\n\x80\0\0\0\0\0\0\0\0\0", 16));
  EXPECT_EQ(through_table.substr(0x40), through_bytes.substr(0x40));
  EXPECT_EQ(through_table.substr(0, 0x20), exe.substr(0, 0x20));
  EXPECT_EQ(testing::U32At(through_table, Rec(1)), GlyphReference(0x80));
}

TEST_F(TextTableTest, UncoveredCharacterChangesNothing) {
  const std::string exe = Exe();
  Describe(Description("menus.tbl"));
  dir_.Write(Out("menu.txt"), TargetFor({"CAFé", "жAR", "PS"}));
  dir_.Write(In("game.exe"), exe);
  EXPECT_EQ(testing::ErrorOf([&] { state_.InsertExeText(); }),
            "menu.txt:5: Block#1: 'ж' (U+0436) is not in the table ../in/menus.tbl");
  EXPECT_EQ(dir_.Read(In("game.exe")), exe);
  EXPECT_FALSE(dir_.Exists(In("game.exe.bak")));
}

TEST_F(TextTableTest, LimitIsCountedInCodes) {
  SectionFileWriter d;
  d.Init({{"Source", "../in/game.exe"}, {"Target", "menu.txt"}, {"CodeTable", "../in/menus.tbl"}})
      .Block(0, 0x100, 0x100, 1);
  Describe(d);
  const std::string exe = ExeBuilder(0x200).Data();
  dir_.Write(In("game.exe"), exe);

  // 255 codes of two letters each: 510 characters go in.
  std::string text;
  for (int i = 0; i < 255; ++i) text += "CH";
  dir_.Write(Out("menu.txt"), TargetFor({text}));
  state_.InsertExeText();
  EXPECT_EQ(dir_.Read(In("game.exe")).substr(0x100, 0x100),
            std::string(255, '\x90') + std::string(1, '\0'));

  dir_.Write(In("game.exe"), exe);
  dir_.Write(Out("menu.txt"), TargetFor({text + "é"}));
  EXPECT_EQ(testing::ErrorOf([&] { state_.InsertExeText(); }),
            "menu.txt:2: Block#0: its text makes 256 codes, more than 255");
  EXPECT_EQ(dir_.Read(In("game.exe")), exe);
}

TEST_F(TextTableTest, UneditedRoundTripKeepsEveryTextBlock) {
  ExeBuilder builder(0x200);
  std::string all_codes;  // every code from 1 to 255, in 0x10-byte blocks
  SectionFileWriter d;
  d.Init({{"Source", "../in/game.exe"}, {"Target", "menu.txt"}, {"CodeTable", "../in/menus.tbl"}});
  for (int n = 0; n < 17; ++n) {
    std::string block;
    for (int i = 0; i < 15 && n * 15 + i < 255; ++i) block += static_cast<char>(n * 15 + i + 1);
    builder.Bytes(0x20 + n * 0x10, block + std::string(1, '\0'));
    d.Block(n, 0x20 + n * 0x10, 0x10, 1);
  }
  const std::string exe = builder.Data();
  Describe(d);
  dir_.Write(In("game.exe"), exe);

  state_.ExtractExeText(In("menu.trc"));
  state_.InsertExeText();
  EXPECT_EQ(dir_.Read(In("game.exe")), exe);
}

TEST_F(TextTableTest, ByteOrderMarkOfTheTargetIsIgnored) {
  const std::string exe = Exe();
  const std::string bom = "\xEF\xBB\xBF";
  const std::string with_table = Insert("menus.tbl", bom + TargetFor({"CAFé", "ßA", "PS"}), exe);
  EXPECT_EQ(with_table.substr(0x20, 5), std::string("CAF\x80\0", 5));
  const std::string binary = Insert("codes.bin", bom + TargetFor({"CAFE", "BA", "PS"}), exe);
  EXPECT_EQ(binary.substr(0x20, 5), std::string("CAFE\0", 5));
}

TEST_F(TextTableTest, BadTableIsRefusedBeforeAnythingIsWritten) {
  dir_.Write(In("menus.tbl"), kTable + "41=a\n");
  const std::string error =
      "The code table ../in/menus.tbl, line 23: code 41 is given twice (first on line 1)";

  Describe(Description("menus.tbl"));
  dir_.Write(In("game.exe"), Exe());
  EXPECT_EQ(testing::ErrorOf([&] { state_.ExtractExeText(In("menu.trc")); }), error);
  EXPECT_FALSE(dir_.Exists(Out("menu.txt")));
  EXPECT_FALSE(dir_.Exists(Out("Vals.txt")));

  dir_.Write(Out("menu.txt"), TargetFor({"CAF", "BA", "PS"}));
  EXPECT_EQ(testing::ErrorOf([&] { state_.InsertExeText(); }), error);
  EXPECT_EQ(dir_.Read(In("game.exe")), Exe());
}

}  // namespace
}  // namespace skerrow
