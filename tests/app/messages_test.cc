// What the window shows when a run cannot go on: the system's own text first, then the file
// and why. Real handlers on a file system in memory, the window's logic with a scripted
// toolkit; the text compared is the message box's.
#include <gtest/gtest.h>

#include "app/main_form.h"
#include "formats/format_handlers.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "support/memory_dir.h"
#include "support/package_builder.h"
#include "support/scripted_toolkit.h"

namespace skerrow {
namespace {

using testing::BuildPackage;
using testing::TMemoryDir;
using testing::TScriptedToolkit;
using Items = std::vector<std::string>;

constexpr int kPackageFilter = 1;
constexpr int kTextFilter = 2;
constexpr int kListFilter = 3;
constexpr int kLogFilter = 4;

class MessagesTest : public ::testing::Test {
 protected:
  MessagesTest() : form(toolkit, DefaultHandlers(), dir.Files) { form.FormCreate(); }

  void Add(const Items& files, int filter) {
    toolkit.DialogAnswers.push_back(TScriptedToolkit::TDialogAnswer{files, filter});
    ASSERT_TRUE(form.Invoke(&TMainForm::BAddLogClick));
  }
  // Process into folder (made after a Yes when missing); the error box's text, or "" when the
  // run went through.
  std::string ProcessError(const std::string& folder) {
    toolkit.FolderAnswers.push_back(folder);
    toolkit.YesNoAnswers.push_back(true);
    toolkit.Messages.clear();
    if (form.Invoke(&TMainForm::BProcessClick)) return std::string();
    EXPECT_EQ(toolkit.Messages.size(), 1u);
    return toolkit.Messages.empty() ? std::string() : toolkit.Messages.back().Text;
  }
  std::string Package(const std::string& name) {
    dir.Write(dir.File(name), BuildPackage({{"menu.tga", "pixels"}, {"font.fnt", "glyphs"}}));
    return dir.File(name);
  }

  TMemoryDir dir;
  TScriptedToolkit toolkit;
  TMainForm form;
};

// A file under a package's name that is none: an empty file, one too short for a count, a
// text file, whose first bytes read as a count no file of its size can hold.
TEST_F(MessagesTest, FileThatIsNoPackageSaysSoWithTheFigures) {
  const struct {
    const char* bytes;
    const char* why;
  } cases[] = {
      {"", "the file is empty"},
      {"ab", "the file holds 2 bytes, too few for its entry count"},
      // "Hell" is the count 0x6C6C6548.
      {"Hello, world\r\n", "its directory lists 1,819,043,144 entries, the file holds 14 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string path = dir.File("menu.dat");
    dir.Write(path, c.bytes);
    form.BClearAllClick();
    Add({path}, kPackageFilter);
    EXPECT_EQ(ProcessError(dir.File("out")),
              "menu.dat: Stream read error: " + path + ": not a package: " + c.why + ".");
    EXPECT_FALSE(dir.Exists(dir.File("out")));  // a run that writes nothing makes no folder
  }
}

// A package cut short, or whose records point past its end: the entry and the figures.
TEST_F(MessagesTest, PackageCutShortNamesTheEntryAndTheFigures) {
  const std::string path = dir.File("menu.dat");
  // 4 + 2 * (4 + 5 + 12) bytes of head, and entry 0's one byte of data.
  dir.Write(path, BuildPackage({{"a.tga", "x"}, {"b.tga", "", 0, 4000, 20}}));
  Add({path}, kPackageFilter);
  EXPECT_EQ(ProcessError(dir.File("out")),
            "menu.dat: Stream read error: " + path +
                ": the data of entry 1 (20 bytes at offset 4,000) run past the end of the file, "
                "which holds 47 bytes.");
}

TEST_F(MessagesTest, OutputFolderThatCannotBeMadeIsNamedBeforeAnythingIsWritten) {
  const std::string package = Package("menu.dat");
  const std::string locked = dir.File("locked");
  dir.MakeDirs(locked);
  ASSERT_TRUE(dir.Files.SetRefusesChanges(locked));
  Add({package}, kPackageFilter);
  const std::string out = JoinPath(locked, "out");
  EXPECT_EQ(ProcessError(out), "Unable to create directory " + out + ": permission denied.");
  // Deeper down: the folder that could not be made, and why.
  const std::string deep = JoinPath(JoinPath(locked, "new"), "out");
  EXPECT_EQ(ProcessError(deep), "Unable to create directory " + deep + ": " +
                                    JoinPath(locked, "new") + ": permission denied.");
  EXPECT_EQ(form.CurrentMessage.Caption, "Failed: Unable to create directory " + deep + ": " +
                                             JoinPath(locked, "new") + ": permission denied");
  EXPECT_TRUE(dir.Files.FolderEntries(locked).empty());
}

TEST_F(MessagesTest, RunThatItsCheckRefusesMakesNoFolder) {
  Add({dir.File("missing.dat")}, kPackageFilter);
  EXPECT_EQ(
      ProcessError(dir.File("new/out")),
      "missing.dat: Cannot open file " + dir.File("missing.dat") + ": no such file or directory.");
  EXPECT_FALSE(dir.Exists(dir.File("new")));
}

TEST_F(MessagesTest, FileThatCannotBeReadSaysWhy) {
  const std::string package = Package("menu.dat");
  ASSERT_TRUE(dir.Files.SetAccess(package, TMemoryFileSystem::TAccess::kNone));
  Add({package}, kPackageFilter);
  EXPECT_EQ(ProcessError(dir.File("out")),
            "menu.dat: Cannot open file " + package + ": permission denied.");
}

// A replay into the folder of its own source packages: each rebuilt package would replace the
// package it is read from.
TEST_F(MessagesTest, RebuildIntoItsSourcesFolderSaysWhy) {
  const std::string package = Package("menu.dat");
  Add({package}, kPackageFilter);
  ASSERT_EQ(ProcessError(dir.File("out")), "");
  const std::string log = JoinPath(dir.File("out"), "result.log");
  form.BClearAllClick();
  Add({log}, kLogFilter);
  EXPECT_EQ(ProcessError(dir.path()), "result.log: menu.dat: Cannot create file " +
                                          JoinPath(dir.path(), "menu.dat") + ": " +
                                          kReplacesOwnSource);
}

// A blank line of a project list names no file: the message says so rather than showing a
// "Cannot open file" with nothing after it.
TEST_F(MessagesTest, BlankLineOfAProjectListSaysSo) {
  const std::string list = dir.File("mods.lst");
  dir.Write(list, "\r\n");
  Add({list}, kListFilter);
  EXPECT_EQ(ProcessError(dir.File("out")),
            "Cannot open file : a blank line of the project list names no result log.");
}

// A description without Source names the description and what it lacks.
TEST_F(MessagesTest, DescriptionWithoutSourceNamesItself) {
  const std::string description = dir.File("menus.trc");
  dir.Write(description, "[Init]\r\nTarget=menus.txt\r\n[END OF Init]\r\n");
  Add({description}, kTextFilter);
  EXPECT_EQ(ProcessError(dir.File("out")), "menus.trc: [Init] gives no Source.");
}

}  // namespace
}  // namespace skerrow
