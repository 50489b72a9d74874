// The check of a text insertion: every problem of every block found in one pass, each with its
// file, line and block; nothing written; the room each block leaves.
#include <gtest/gtest.h>

#include "formats/glyph_record.h"
#include "formats/text_insertion.h"
#include "support/exe_builder.h"
#include "support/memory_dir.h"
#include "support/section_file_writer.h"

namespace skerrow {
namespace {

using testing::SectionFileWriter;
using Items = std::vector<std::string>;

constexpr uint32_t kB = 0x1C;

class TextInsertionCheck : public ::testing::Test {
 protected:
  TextInsertionCheck() {
    dir.MakeDirs(dir.File("out"));
    EXPECT_TRUE(dir.Files.SetWorkingFolder(dir.File("out")));
  }

  // The problems of the description (blocks as given) with target, as texts.
  Items Problems(SectionFileWriter description, const std::string& target, const std::string& exe) {
    dir.Write(dir.File("in/game.exe"), exe);
    dir.Write(dir.File("in/codes.bin"), testing::IdentityCodeTable());
    dir.Write(dir.File("out/menu.txt"), target);
    dir.Write(dir.File("in/menu.trc"), description.Text());
    TProblems problems;
    room.clear();
    CheckInsertion(dir.Files, dir.File("in/menu.trc"), problems, &room);
    Items texts;
    for (const TProblem& problem : problems) texts.push_back(problem.Text());
    EXPECT_EQ(dir.Read(dir.File("in/game.exe")), exe);  // the check writes nothing
    EXPECT_FALSE(dir.Exists(dir.File("in/game.exe.bak")));
    return texts;
  }

  static SectionFileWriter Description() {
    SectionFileWriter d;
    d.Init({{"Source", "../in/game.exe"},
            {"Target", "menu.txt"},
            {"CodeTable", "../in/codes.bin"},
            {"BlockSize", "0x1C"}});
    return d;
  }

  testing::TMemoryDir dir;
  std::vector<TBlockRoom> room;
};

// One description whose text is wrong in several ways: all of it is listed at once, in block
// order, each with the target's line.
TEST_F(TextInsertionCheck, ListsEveryProblemOfEveryBlock) {
  testing::ExeBuilder exe(0x400);
  exe.Bytes(0x10, std::string("ABCDEFGH", 8));  // block 2 was full: it may stay full
  exe.Bytes(0x110, std::string(4, '\0'));       // block 1 held a zero
  SectionFileWriter d = Description();
  d.Block(0, 0x100, 8, 1)          // a text of 10 bytes
      .Block(1, 0x110, 4, 1)       // fills its 4 bytes: its zero would be gone
      .Block(2, 0x10, 8, 1)        // full before: may stay full
      .Block(3, 0x200, 3 * kB, 2)  // 4 letters for 3 records
      .Block(4, 0x120, 8, 1)       // a value over two lines
      .Block(5, 0x130, 8, 1)       // no value line
      .Block(6, 0x140, 8, 1)       // an empty line for the value
      .Block(7, 0x150, 8, 1);      // not "Value=" in any case: a warning, still fine
  const std::string target =
      "[Block#0]\r\nValue=0123456789\r\n[End of Block#0]\r\n"
      "[Block#1]\r\nValue=WXYZ\r\n[End of Block#1]\r\n"
      "[Block#2]\r\nValue=HGFEDCBA\r\n[End of Block#2]\r\n"
      "[Block#3]\r\nValue=H IJK\r\n[End of Block#3]\r\n"
      "[Block#4]\r\nValue=FIRST\r\nSECOND\r\n[End of Block#4]\r\n"
      "[Block#5]\r\n[End of Block#5]\r\n"
      "[Block#6]\r\n\r\n[End of Block#6]\r\n"
      "[Block#7]\r\nValue:OK\r\n[End of Block#7]\r\n";
  EXPECT_EQ(Problems(d, target, exe.Data()),
            (Items{
                "menu.txt:2: Block#0: 10 bytes, the block holds 8 (2 over)",
                "menu.txt:5: Block#1: 4 bytes fill the block to its last byte, and the zero that "
                "ended its text would be gone (the game would read on past the block)",
                "menu.txt:11: Block#3: 4 letters, the block holds 3 (1 over)",
                "menu.txt:15: Block#4: the value goes on over more than one line; only its first "
                "line would go in (end the value before a line break, or end the block with "
                "[End of Block#4])",
                "menu.txt:18: Block#5: the value line is missing: [End of Block#5] follows "
                "[Block#5]",
                "menu.txt:20: Block#6: an empty line stands where the value line (Value=...) "
                "should be",
                "menu.txt:23: warning: Block#7: the value line begins with \"Value:\", not "
                "\"Value=\"; the text after its first six characters goes in",
            }));
}

TEST_F(TextInsertionCheck, TellsHowFullEachBlockIs) {
  SectionFileWriter d = Description();
  d.Block(0, 0x100, 8, 1).Block(1, 0x200, 4 * kB, 2).Section("Block#2", {{"Mode", "7"}});
  const std::string target =
      "[Block#0]\r\nValue=HELLO\r\n[Block#1]\r\nValue=H IJ\r\n[Block#2]\r\nValue=\r\n";
  EXPECT_EQ(Problems(d, target, testing::ExeBuilder(0x400).Data()), Items{});
  ASSERT_EQ(room.size(), 2u);  // the listed-only block takes no room
  EXPECT_EQ(room[0].Block, 0);
  EXPECT_FALSE(room[0].Glyph);
  EXPECT_EQ(room[0].Used, 5u);
  EXPECT_EQ(room[0].Holds, 8u);
  EXPECT_EQ(room[1].Block, 1);
  EXPECT_TRUE(room[1].Glyph);
  EXPECT_EQ(room[1].Used, 3u);  // the space after H is a step, not a letter
  EXPECT_EQ(room[1].Holds, 4u);
}

// What keeps the insertion from starting at all is listed, and names no empty path.
TEST_F(TextInsertionCheck, InputsThatCannotBeReadAreNamed) {
  SectionFileWriter none;
  none.Init({{"BlockSize", "0x1C"}});
  EXPECT_EQ(Problems(none, "", testing::ExeBuilder(0x10).Data()),
            Items{"menu.trc: [Init] gives no Source"});

  SectionFileWriter some;
  some.Init({{"Source", "../in/game.exe"}});
  EXPECT_EQ(Problems(some, "", testing::ExeBuilder(0x10).Data()),
            (Items{"menu.trc: [Init] gives no Target", "menu.trc: [Init] gives no CodeTable"}));

  TProblems problems;
  CheckInsertion(dir.Files, dir.File("in/gone.trc"), problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].Text(), "Cannot open file " + dir.File("in/gone.trc"));
}

}  // namespace
}  // namespace skerrow
