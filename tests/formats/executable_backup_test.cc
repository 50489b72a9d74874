// The copy of the executable that text insertion keeps: <executable>.bak.
#include "formats/executable_backup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "formats/format_handlers.h"
#include "platform/paths.h"
#include "support/error_of.h"
#include "support/memory_dir.h"
#include "support/recording_host.h"
#include "support/section_file_writer.h"

namespace skerrow {
namespace {

// in/ holds the description, the executable and the code table; out/ is the working folder.
class ExecutableBackupTest : public ::testing::Test {
 protected:
  ExecutableBackupTest() {
    dir_.MakeDirs(dir_.File("in"));
    dir_.MakeDirs(dir_.File("out"));
    EXPECT_TRUE(dir_.Files.SetWorkingFolder(dir_.File("out")));
    state_.Description = In("menu.trc");
    dir_.Write(In("menu.trc"), Description().Text());
    dir_.Write(In("codes.bin"), std::string(256, 'x').replace(0x41, 3, "ABC"));
    dir_.Write(In("game.exe"), kOriginal);
  }

  static testing::SectionFileWriter Description() {
    testing::SectionFileWriter d;
    d.Init({{"Source", "../in/game.exe"}, {"Target", "menu.txt"}, {"CodeTable", "../in/codes.bin"}})
        .Block(0, 4, 4, 1);
    return d;
  }

  // Puts text into block 0; "" when that succeeds, else the error.
  std::string Insert(const std::string& text) {
    dir_.Write(dir_.File("out/menu.txt"), "[Block#0]\r\nValue=" + text + "\r\n");
    return testing::ErrorOf([&] { state_.InsertExeText(); });
  }

  std::string In(const std::string& name) const { return dir_.File("in/" + name); }

  // The record of the work names the copy once, by an absolute path.
  void ExpectReportedCopy() {
    const std::vector<TWork>& done = state_.Done.Records();
    ASSERT_EQ(done.size(), 1u);
    const std::string& backup = done[0].Backup;
    EXPECT_EQ(backup, dir_.Files.AbsolutePath(backup));
    EXPECT_TRUE(dir_.Files.SameFile(backup, In("game.exe.bak")));
  }

  std::vector<std::string> InFolder() {
    std::vector<std::string> names = dir_.Files.FolderEntries(dir_.File("in"));
    std::sort(names.begin(), names.end());
    return names;
  }

  const std::string kOriginal = "EXE:0000:END";
  testing::TMemoryDir dir_;
  testing::THostedRun state_{dir_.Files};
};

TEST_F(ExecutableBackupTest, MadeBeforeTheFirstPatchAndNeverReplaced) {
  EXPECT_EQ(Insert("AB"), "(no error)");
  EXPECT_EQ(dir_.Read(In("game.exe")), std::string("EXE:AB\0\0:END", 12));
  EXPECT_EQ(dir_.Read(In("game.exe.bak")), kOriginal);

  EXPECT_EQ(Insert("CBA"), "(no error)");
  EXPECT_EQ(dir_.Read(In("game.exe")), std::string("EXE:CBA\0:END", 12));
  EXPECT_EQ(dir_.Read(In("game.exe.bak")), kOriginal);
  EXPECT_EQ(InFolder(),
            (std::vector<std::string>{"codes.bin", "game.exe", "game.exe.bak", "menu.trc"}));
  ExpectReportedCopy();  // once, after two insertions
}

TEST_F(ExecutableBackupTest, CopyThatIsThereIsKept) {
  dir_.Write(In("game.exe.bak"), "the user's own copy");
  EXPECT_EQ(Insert("AB"), "(no error)");
  EXPECT_EQ(dir_.Read(In("game.exe.bak")), "the user's own copy");
  ExpectReportedCopy();
}

TEST_F(ExecutableBackupTest, NoCopyWhenNothingIsWritten) {
  // A refused block: the executable is not touched, so it needs no copy.
  EXPECT_EQ(Insert("ABCDEFGHIJ" + std::string(250, 'A')),
            "menu.txt:2: Block#0: its text has 260 characters, more than 255");
  // A description without blocks writes nothing.
  state_.Sections.SectionLines.reset();  // so the reader does not write the old one back
  dir_.Write(In("menu.trc"), testing::SectionFileWriter()
                                 .Init({{"Source", "../in/game.exe"},
                                        {"Target", "menu.txt"},
                                        {"CodeTable", "../in/codes.bin"}})
                                 .Text());
  EXPECT_EQ(Insert("AB"), "(no error)");
  EXPECT_EQ(dir_.Read(In("game.exe")), kOriginal);
  EXPECT_FALSE(dir_.Exists(In("game.exe.bak")));
  EXPECT_TRUE(state_.Done.Empty());
}

// A disk that fails while the copy is written, flushed or renamed: no patch, no copy, nothing
// left beside the executable.
TEST_F(ExecutableBackupTest, NoPatchWhenTheDiskFailsTheCopy) {
  struct Case {
    const char* what;
    std::function<void(TMemoryFileSystem&)> fault;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"full disk", [](TMemoryFileSystem& f) { f.LimitSpace(3); }, "Stream write error"},
      {"failed flush", [](TMemoryFileSystem& f) { f.FailSyncs(); }, "Stream write error"},
      {"failed close", [](TMemoryFileSystem& f) { f.FailCloses(); }, "Stream write error"},
      {"failed rename", [](TMemoryFileSystem& f) { f.FailReplaces(); },
       "Cannot create file ../in/game.exe.bak"},
      {"read error in the executable",
       [this](TMemoryFileSystem& f) { EXPECT_TRUE(f.FailReadAt(In("game.exe"), 6)); },
       "Stream read error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Files.Heal();
    c.fault(dir_.Files);
    EXPECT_EQ(Insert("AB"), c.error);
    dir_.Files.Heal();
    EXPECT_EQ(dir_.Read(In("game.exe")), kOriginal);
    EXPECT_EQ(InFolder(), (std::vector<std::string>{"codes.bin", "game.exe", "menu.trc"}));
    EXPECT_EQ(dir_.Files.OpenStreams(), 0);
  }
}

TEST_F(ExecutableBackupTest, NoPatchWithoutTheCopy) {
  dir_.MakeDirs(In("game.exe.bak"));  // a folder: no file can be renamed onto it
  EXPECT_EQ(Insert("AB"), "Cannot create file ../in/game.exe.bak");
  EXPECT_EQ(dir_.Read(In("game.exe")), kOriginal);
  // The copy written beside is gone again.
  EXPECT_EQ(InFolder(),
            (std::vector<std::string>{"codes.bin", "game.exe", "game.exe.bak", "menu.trc"}));
}

}  // namespace
}  // namespace skerrow
