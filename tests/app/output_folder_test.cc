// The output folder as the user types it into the folder chooser, and the folders the
// chooser and the Add dialog open at during a session.
#include <gtest/gtest.h>

#include "app/chosen_folders.h"
#include "app/main_form.h"
#include "platform/paths.h"
#include "support/memory_dir.h"
#include "support/recording_handlers.h"
#include "support/scripted_toolkit.h"

namespace skerrow {
namespace {

using testing::TMemoryDir;
using testing::TRecordingHandlers;
using testing::TScriptedToolkit;
using Items = std::vector<std::string>;

// What a typed folder becomes, by the platform's own path rules (the real file system's).
TEST(ChosenFolders, TypedFolderIsMadeAbsoluteAgainstTheShownFolderOrHome) {
  struct Case {
    const char* typed;
    const char* shown;
    const char* resolved;
  };
#ifdef _WIN32
  const std::string home = "C:\\home";
  const Case cases[] = {
      {"out", "C:\\me\\work", "C:\\me\\work\\out"},
      {"mods\\out", "C:\\me", "C:\\me\\mods\\out"},
      {"out", "C:\\", "C:\\out"},
      {"D:\\abs", "C:\\me", "D:\\abs"},
      {"d:/abs", "C:\\me", "d:/abs"},
      {"\\\\server\\share\\x", "C:\\me", "\\\\server\\share\\x"},
      {"~", "C:\\x", "C:\\home"},
      {"~\\mods", "C:\\x", "C:\\home\\mods"},
      {"~/mods", "C:\\x", "C:\\home\\mods"},
  };
#else
  const std::string home = "/home/me";
  const Case cases[] = {
      {"out", "/home/me/work", "/home/me/work/out"},
      {"mods/out", "/home/me", "/home/me/mods/out"},
      {"../out", "/home/me/work", "/home/me/work/../out"},  // never normalised
      {"out", "/", "/out"},
      {"/abs/out", "/home/me", "/abs/out"},
      {"~", "/elsewhere", "/home/me"},
      {"~/", "/elsewhere", "/home/me"},
      {"~/mods/out", "/elsewhere", "/home/me/mods/out"},
      {"~user/out", "/x", "/x/~user/out"},  // only "~" alone is home
      {"a~", "/x", "/x/a~"},
  };
#endif
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveTypedFolder(SystemFileSystem(), c.typed, c.shown, home), c.resolved)
        << c.typed;
  }
  // Nothing shown: nothing to join to. Without a known home a "~" is a plain name.
  EXPECT_EQ(ResolveTypedFolder(SystemFileSystem(), "out", "", home), "out");
  EXPECT_EQ(ResolveTypedFolder(SystemFileSystem(), "~", "/w", ""), JoinPath("/w", "~"));
#ifdef _WIN32
  // A path from a drive's root, or on a named drive, is never joined to the shown folder: the
  // file system completes it with that drive.
  for (const char* typed : {"\\abs", "Q:abs"}) {
    const std::string resolved = ResolveTypedFolder(SystemFileSystem(), typed, "D:\\me", "");
    EXPECT_EQ(resolved, SystemFileSystem().AbsolutePath(typed)) << typed;
    EXPECT_EQ(resolved.find("D:\\me"), std::string::npos) << typed;
  }
#endif
}

TEST(ChosenFolders, ContainingFolderOfAChosenFile) {
  const struct {
    const char* path;
    const char* folder;
  } cases[] = {
      {"/home/me/game/menu.dat", "/home/me/game"},
      {"/menu.dat", "/"},
      {"//server//x.dat", "//server"},
      {"menu.dat", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ContainingFolder(c.path), c.folder) << c.path;
}

class OutputFolderTest : public ::testing::Test {
 protected:
  OutputFolderTest() : form(toolkit, handlers, dir.Files) {
    dir.MakeDirs(dir.File("home"));
    dir.Files.SetHomeFolder(dir.File("home"));
    dir.MakeDirs(dir.File("shown"));
    form.FormCreate();
    toolkit.DialogAnswers.push_back(TScriptedToolkit::TDialogAnswer{{dir.File("g/a.dat")}, 1});
    form.Invoke(&TMainForm::BAddLogClick);
  }
  // Process with the chooser showing `shown` and the user typing `typed`, then Yes.
  bool ProcessTyping(const std::string& typed, const std::string& shown) {
    toolkit.FolderAnswers.push_back(typed);
    toolkit.FolderNavigations.push_back(shown);
    toolkit.YesNoAnswers.push_back(true);
    return form.Invoke(&TMainForm::BProcessClick);
  }

  TMemoryDir dir;
  TScriptedToolkit toolkit;
  TRecordingHandlers handlers;
  TMainForm form;
};

TEST_F(OutputFolderTest, RelativeAndHomeFoldersBecomeAbsoluteOutputFolders) {
  const struct {
    std::string typed;
    std::string expected;
  } cases[] = {
      // What was typed is joined as it stands.
      {"relout", JoinPath(dir.File("shown"), "relout")},
      {"deeper/out", JoinPath(dir.File("shown"), "deeper/out")},
      {"~/mods/out", JoinPath(dir.File("home"), "mods/out")},
      {"~", dir.File("home")},
      {dir.File("abs"), dir.File("abs")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    handlers.Calls.clear();
    ASSERT_TRUE(ProcessTyping(c.typed, dir.File("shown")));
    EXPECT_EQ(form.OutputDir(), c.expected);
    EXPECT_TRUE(dir.Files.IsFolder(c.expected));
    EXPECT_TRUE(dir.Files.SameFile(dir.Files.WorkingFolder(), c.expected));
    ASSERT_EQ(handlers.Calls.size(), 1u);
    EXPECT_EQ(handlers.Calls[0].OutputDir, c.expected);
    // The result log lands in the folder, not in a folder of the same name inside it.
    EXPECT_TRUE(dir.Exists(c.expected + "/result.log"));
  }
  EXPECT_FALSE(dir.Exists(dir.File("shown/relout/relout")));
}

TEST_F(OutputFolderTest, NoBringsTheChooserBackAsTheUserLeftIt) {
  toolkit.FolderAnswers = {std::string("relout"), std::string("relout")};
  toolkit.FolderNavigations = {dir.File("shown"), ""};
  toolkit.YesNoAnswers = {false, true};
  ASSERT_TRUE(form.Invoke(&TMainForm::BProcessClick));
  ASSERT_EQ(toolkit.ChoosersOpened.size(), 2u);
  EXPECT_EQ(toolkit.ChoosersOpened[1].Field, "relout");
  EXPECT_EQ(toolkit.ChoosersOpened[1].Shown, dir.File("shown"));
  EXPECT_EQ(form.OutputDir(), JoinPath(dir.File("shown"), "relout"));
}

TEST_F(OutputFolderTest, EmptyFieldFailsWithoutAQuestion) {
  toolkit.FolderAnswers = {std::string()};
  EXPECT_FALSE(form.Invoke(&TMainForm::BProcessClick));
  EXPECT_TRUE(toolkit.Questions.empty());
  ASSERT_EQ(toolkit.Messages.size(), 1u);
  EXPECT_EQ(toolkit.Messages[0].Text, "Unable to create directory.");
  EXPECT_TRUE(handlers.Calls.empty());
}

TEST_F(OutputFolderTest, ChooserOpensAtTheLastOutputFolderAndAddWhereTheLastAddWasConfirmed) {
  const std::string first = dir.Files.WorkingFolder();
  ASSERT_TRUE(ProcessTyping(dir.File("one"), ""));
  EXPECT_TRUE(dir.Files.SetWorkingFolder(
      dir.path()));  // the working folder moving elsewhere changes nothing
  ASSERT_TRUE(ProcessTyping(dir.File("two"), ""));
  ASSERT_EQ(toolkit.ChoosersOpened.size(), 2u);
  EXPECT_EQ(toolkit.ChoosersOpened[0].Field, first);
  EXPECT_EQ(toolkit.ChoosersOpened[0].Shown, first);
  EXPECT_EQ(toolkit.ChoosersOpened[1].Field, dir.File("one"));
  EXPECT_EQ(toolkit.ChoosersOpened[1].Shown, dir.File("one"));

  // The first Add opened in the working folder; the next opens where it was confirmed.
  EXPECT_EQ(toolkit.DialogsShown[0].InitialDir, "");
  toolkit.DialogAnswers.push_back(std::nullopt);
  form.Invoke(&TMainForm::BAddLogClick);
  EXPECT_EQ(toolkit.DialogsShown.back().InitialDir, dir.File("g"));
}

}  // namespace
}  // namespace skerrow
