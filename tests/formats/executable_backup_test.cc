// The copy of the executable that text insertion keeps: <executable>.bak.
#include "formats/executable_backup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "formats/format_handlers.h"
#include "platform/paths.h"
#include "support/error_of.h"
#include "support/section_file_writer.h"
#include "support/temp_dir.h"

namespace skerrow {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// in/ holds the description, the executable and the code table; out/ is the working folder.
class ExecutableBackupTest : public ::testing::Test {
 protected:
  ExecutableBackupTest() {
    testing::MakeDirs(dir_.File("in"));
    testing::MakeDirs(dir_.File("out"));
    SystemFileSystem().SetWorkingFolder(dir_.File("out"));
    state_.CurrentSource = In("menu.trc");
    Description().Save(In("menu.trc"));
    WriteFile(In("codes.bin"), std::string(256, 'x').replace(0x41, 3, "ABC"));
    WriteFile(In("game.exe"), kOriginal);
  }

  static testing::SectionFileWriter Description() {
    testing::SectionFileWriter d;
    d.Init({{"Source", "../in/game.exe"}, {"Target", "menu.txt"}, {"CodeTable", "../in/codes.bin"}})
        .Block(0, 4, 4, 1);
    return d;
  }

  // Puts text into block 0; "" when that succeeds, else the error.
  std::string Insert(const std::string& text) {
    WriteFile(dir_.File("out/menu.txt"), "[Block#0]\r\nValue=" + text + "\r\n");
    return testing::ErrorOf([&] { InsertExeText(state_, "", 0); });
  }

  std::string In(const std::string& name) const { return dir_.File("in/" + name); }

  std::vector<std::string> InFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.File("in"))) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  const std::string kOriginal = "EXE:0000:END";
  testing::TempDir dir_;
  testing::CwdGuard cwd_;
  TProcessState state_;
};

TEST_F(ExecutableBackupTest, MadeBeforeTheFirstPatchAndNeverReplaced) {
  EXPECT_EQ(Insert("AB"), "(no error)");
  EXPECT_EQ(ReadFile(In("game.exe")), std::string("EXE:AB\0\0:END", 12));
  EXPECT_EQ(ReadFile(In("game.exe.bak")), kOriginal);

  EXPECT_EQ(Insert("CBA"), "(no error)");
  EXPECT_EQ(ReadFile(In("game.exe")), std::string("EXE:CBA\0:END", 12));
  EXPECT_EQ(ReadFile(In("game.exe.bak")), kOriginal);
  EXPECT_EQ(InFolder(),
            (std::vector<std::string>{"codes.bin", "game.exe", "game.exe.bak", "menu.trc"}));
  // The run's report learns where the copy is, once (absolute, as the Source path made it).
  EXPECT_EQ(state_.ExecutableBackups,
            std::vector<std::string>{dir_.File("out/../in/game.exe.bak")});
}

TEST_F(ExecutableBackupTest, CopyThatIsThereIsKept) {
  WriteFile(In("game.exe.bak"), "the user's own copy");
  EXPECT_EQ(Insert("AB"), "(no error)");
  EXPECT_EQ(ReadFile(In("game.exe.bak")), "the user's own copy");
  EXPECT_EQ(state_.ExecutableBackups,
            std::vector<std::string>{dir_.File("out/../in/game.exe.bak")});
}

TEST_F(ExecutableBackupTest, NoCopyWhenNothingIsWritten) {
  // A refused block: the executable is not touched, so it needs no copy.
  EXPECT_EQ(Insert("ABCDEFGHIJ" + std::string(250, 'A')),
            "Block#0: its text has 260 characters, more than 255");
  // A description without blocks writes nothing.
  state_.Sections.SectionLines.reset();  // so the reader does not write the old one back
  testing::SectionFileWriter()
      .Init(
          {{"Source", "../in/game.exe"}, {"Target", "menu.txt"}, {"CodeTable", "../in/codes.bin"}})
      .Save(In("menu.trc"));
  EXPECT_EQ(Insert("AB"), "(no error)");
  EXPECT_EQ(ReadFile(In("game.exe")), kOriginal);
  EXPECT_FALSE(testing::Exists(In("game.exe.bak")));
  EXPECT_TRUE(state_.ExecutableBackups.empty());
}

TEST_F(ExecutableBackupTest, NoPatchWithoutTheCopy) {
  testing::MakeDirs(In("game.exe.bak"));  // a folder: no file can be renamed onto it
  EXPECT_EQ(Insert("AB"), "Cannot create file ../in/game.exe.bak");
  EXPECT_EQ(ReadFile(In("game.exe")), kOriginal);
  // The copy written beside is gone again.
  EXPECT_EQ(InFolder(),
            (std::vector<std::string>{"codes.bin", "game.exe", "game.exe.bak", "menu.trc"}));
}

}  // namespace
}  // namespace skerrow
