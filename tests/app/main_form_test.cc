// The window's commands and the enabled states they leave, with a scripted toolkit.
#include "app/main_form.h"
#include "app/error_display.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/error.h"
#include "support/memory_dir.h"
#include "support/scripted_toolkit.h"

namespace skerrow {
namespace {

using testing::TMemoryDir;
using testing::TScriptedToolkit;
using Items = std::vector<std::string>;

// These match the order of the dialog's patterns checked in the first test: *.dat, *.trc, *.lst,
// *.log.
constexpr int kDat = 1, kTrc = 2, kLst = 3, kLog = 4;  // filter positions

class MainFormTest : public ::testing::Test {
 protected:
  // Every test starts from a created window with the default handlers. The memory file system is
  // passed in, and the form works on it.
  MainFormTest() : form(toolkit, DefaultHandlers(), dir.Files) { form.FormCreate(); }

  // Queues one file dialog answer (the chosen files and the filter picked) and clicks Add.
  // CancelAdd queues nullopt, which plays Cancel.
  void Add(Items files, int filter) {
    toolkit.DialogAnswers.push_back(TScriptedToolkit::TDialogAnswer{std::move(files), filter});
    form.Invoke(&TMainForm::BAddLogClick);
  }
  void CancelAdd() {
    toolkit.DialogAnswers.push_back(std::nullopt);
    form.Invoke(&TMainForm::BAddLogClick);
  }
  // BClearAll, BRemLog, BProcess, BSaveList
  std::vector<bool> ListCommands() const {
    return {form.BClearAll.Enabled, form.BRemLog.Enabled, form.BProcess.Enabled,
            form.BSaveList.Enabled};
  }

  TMemoryDir dir;  // before the form, which works on its file system
  TScriptedToolkit toolkit;
  TMainForm form;
};

// Same order as ListCommands: Clear all, Remove, Process, Save list.
const std::vector<bool> kAllOn = {true, true, true, true};
const std::vector<bool> kAllOff = {false, false, false, false};

// A new window's Add opens at the packages and offers a filter for each kind, in the order
// that Add's filter positions name them.
TEST_F(MainFormTest, FirstAddOpensAtThePackagesWithAFilterForEachKind) {
  CancelAdd();
  ASSERT_EQ(toolkit.DialogsShown.size(), 1u);
  const TFileDialog& shown = toolkit.DialogsShown[0];
  // A new window opens Add at position 1, the packages.
  EXPECT_EQ(shown.FilterIndex, kDat);
  Items patterns;
  for (const TFilter& filter : shown.Filters) patterns.push_back(filter.Pattern);
  EXPECT_EQ(patterns, (Items{"*.dat", "*.trc", "*.lst", "*.log"}));
}

TEST_F(MainFormTest, AddAppendsWithTheSameFilterAndEmptiesOnAFormatChange) {
  Add({"/g/a.dat", "/g/b.dat"}, kDat);
  EXPECT_EQ(form.CurrentKind, TInputKind::kPackage);
  EXPECT_EQ(ListCommands(), kAllOn);
  // Adding a file already listed adds it again; nothing is removed as a duplicate.
  Add({"/g/a.dat"}, kDat);  // the same file again is listed twice
  EXPECT_EQ(form.LogList.Items, (Items{"/g/a.dat", "/g/b.dat", "/g/a.dat"}));
  EXPECT_TRUE(toolkit.Questions.empty());

  // Another kind replaces the list once the user agrees; Cancel keeps it.
  toolkit.ReplaceAnswers = {false, true};
  // ReplaceAnswers is consumed in order: this first .trc Add gets false, so the list and kind
  // stay; the second gets true.
  Add({"/t/menus.trc"}, kTrc);
  EXPECT_EQ(form.LogList.Items, (Items{"/g/a.dat", "/g/b.dat", "/g/a.dat"}));
  EXPECT_EQ(form.CurrentKind, TInputKind::kPackage);
  EXPECT_EQ(ListCommands(), kAllOn);
  Add({"/t/menus.trc"}, kTrc);
  // Both attempts asked the same question, so it is recorded twice.
  EXPECT_EQ(toolkit.Questions,
            Items(2, "Replace the 3 packages in the list with 1 block description?"));
  EXPECT_EQ(form.LogList.Items, (Items{"/t/menus.trc"}));
  EXPECT_EQ(form.CurrentKind, TInputKind::kText);
  EXPECT_EQ(form.SelectLog.FilterIndex, kTrc);
  // The dialog opens at the filter in force.
  CancelAdd();
  EXPECT_EQ(toolkit.DialogsShown.back().FilterIndex, kTrc);
  EXPECT_EQ(form.SelectLog.FilterIndex, kTrc);
}

// Cancel on a new window leaves every list command off and no kind chosen.
TEST_F(MainFormTest, CancelledAddEnablesOnlyWhenTheListHasItems) {
  CancelAdd();
  EXPECT_EQ(ListCommands(), kAllOff);
  EXPECT_EQ(form.CurrentKind, TInputKind::kNone);

  Add({"/g/a.dat"}, kDat);
  // Three commands are turned off by hand to show that even a cancelled Add re-derives all four
  // from the list not being empty.
  form.BRemLog.Enabled = form.BProcess.Enabled = form.BSaveList.Enabled = false;
  CancelAdd();
  EXPECT_EQ(ListCommands(), kAllOn);
}

TEST_F(MainFormTest, ProjectListsReplaceTheListWithTheLinesOfEveryListInOrder) {
  const std::string first = dir.File("p.lst"), second = dir.File("q.lst");
  dir.Write(first, "a\r\n\r\nb");  // an empty line is an empty item; no final break is fine
  dir.Write(second, "other\r\n");
  // A log list goes first, so the .lst Add is a kind change and needs the one queued yes.
  Add({"/x.log"}, kLog);
  toolkit.ReplaceAnswers = {true};
  // Items follow the order the files were chosen: q.lst's "other", then p.lst's three lines.
  Add({second, first}, kLst);
  EXPECT_EQ(form.CurrentKind, TInputKind::kList);
  EXPECT_EQ(form.LogList.Items, (Items{"other", "a", "", "b"}));
  EXPECT_EQ(ListCommands(), kAllOn);

  // A list that cannot be read adds nothing from the others.
  Add({first, dir.File("missing.lst")}, kLst);
  EXPECT_EQ(form.LogList.Items, (Items{"other", "a", "", "b"}));
}

TEST_F(MainFormTest, ListKindTellsWhatTheListHolds) {
  EXPECT_EQ(form.ListKindText(), "");
  Add({"/g/a.dat"}, kDat);
  EXPECT_EQ(form.ListKindText(), "1 package");
  Add({"/g/b.dat", "/g/c.dat"}, kDat);
  EXPECT_EQ(form.ListKindText(), "3 packages");
  // Three yes answers for the three kind changes ahead: .trc, .log and .lst.
  toolkit.ReplaceAnswers = {true, true, true};
  Add({"/t/menus.trc"}, kTrc);
  EXPECT_EQ(form.ListKindText(), "1 block description");
  Add({"/w/result.log", "/v/result.log"}, kLog);
  EXPECT_EQ(form.ListKindText(), "2 result logs");
  const std::string list = dir.File("mods.lst");
  dir.Write(list, "/w/result.log\r\n/v/result.log\r\n/u/result.log\r\n");
  Add({list}, kLst);
  // For a list kind, the count is of the lines read, and the name is the .lst file's name without
  // its folder.
  EXPECT_EQ(form.ListKindText(), "3 result logs from mods.lst");
  form.Invoke(&TMainForm::BClearAllClick);
  EXPECT_EQ(form.ListKindText(), "");
}

// The list is read before anything changes: the list and its kind stay as they were, and
// nobody is asked whether to replace them.
TEST_F(MainFormTest, UnreadableProjectListShowsTheErrorAndLeavesTheListAsItWas) {
  Add({"/g/a.dat"}, kDat);
  // A kind change from packages that still asks nothing, because the read fails first.
  Add({dir.File("missing.lst")}, kLst);
  ASSERT_EQ(toolkit.Messages.size(), 1u);
  EXPECT_EQ(toolkit.Messages[0].Text,
            "Cannot open file " + dir.File("missing.lst") + ": no such file or directory.");
  EXPECT_EQ(toolkit.Messages[0].Title, "skerrow");
  EXPECT_EQ(toolkit.Messages[0].Icon, TMessageIcon::kError);
  EXPECT_TRUE(toolkit.Questions.empty());
  EXPECT_EQ(form.CurrentKind, TInputKind::kPackage);
  EXPECT_EQ(form.LogList.Items, Items{"/g/a.dat"});
  EXPECT_EQ(ListCommands(), kAllOn);
}

TEST_F(MainFormTest, RemoveTakesTheSelectedItemsAndMakesTheLastOneCurrent) {
  Add({"1", "2", "3", "4"}, kDat);
  // Selects "2" and "3". After removal, ItemIndex 1 is "4", the last item, and no selection is
  // left.
  form.LogList.Select(1);
  form.LogList.Select(2);
  form.Invoke(&TMainForm::BRemLogClick);
  EXPECT_EQ(form.LogList.Items, (Items{"1", "4"}));
  EXPECT_EQ(form.LogList.ItemIndex, 1);
  EXPECT_EQ(form.LogList.Selected, (std::vector<bool>{false, false}));
  EXPECT_EQ(ListCommands(), kAllOn);

  // Nothing selected: nothing removed, the last item becomes current.
  form.LogList.ItemIndex = 0;
  form.Invoke(&TMainForm::BRemLogClick);
  EXPECT_EQ(form.LogList.Items, (Items{"1", "4"}));
  EXPECT_EQ(form.LogList.ItemIndex, 1);

  form.LogList.Select(0);
  form.LogList.Select(1);
  form.Invoke(&TMainForm::BRemLogClick);
  EXPECT_TRUE(form.LogList.Items.empty());
  // An empty list has no current item (-1) and every list command off. The kind stays packages.
  EXPECT_EQ(form.LogList.ItemIndex, -1);
  EXPECT_EQ(ListCommands(), kAllOff);
  EXPECT_EQ(form.CurrentKind, TInputKind::kPackage);

  // The format stays, so the same filter appends to the empty list.
  Add({"5"}, kDat);
  EXPECT_EQ(form.LogList.Items, (Items{"5"}));
}

TEST_F(MainFormTest, ClearAllEmptiesTheListAndKeepsTheFormat) {
  // The names have no .trc extension; Add goes by the filter picked, so the kind is text.
  Add({"a", "b"}, kTrc);
  form.Invoke(&TMainForm::BClearAllClick);
  EXPECT_TRUE(form.LogList.Items.empty());
  EXPECT_EQ(ListCommands(), kAllOff);
  EXPECT_EQ(form.CurrentKind, TInputKind::kText);
  // An Add that leaves the list empty does not disable Clear all.
  form.BClearAll.Enabled = true;
  // The list is empty, so only the state set by hand can keep Clear all on; the cancelled Add
  // leaves it as it was.
  CancelAdd();
  EXPECT_TRUE(form.BClearAll.Enabled);
}

TEST_F(MainFormTest, SaveListWritesOnePathPerLine) {
  Add({"C:\\a.log", "C:\\b.log"}, kLog);
  const std::string path = dir.File("list.lst");
  toolkit.DialogAnswers.push_back(TScriptedToolkit::TDialogAnswer{{path}, 0});
  EXPECT_TRUE(form.Invoke(&TMainForm::BSaveListClick));
  // Each path ends with CRLF, the last one too.
  EXPECT_EQ(dir.Read(path), "C:\\a.log\r\nC:\\b.log\r\n");
  EXPECT_TRUE(toolkit.Messages.empty());

  toolkit.DialogAnswers.push_back(std::nullopt);  // cancelled: nothing happens
  // A cancelled save dialog writes nothing, and Invoke still returns true.
  EXPECT_TRUE(form.Invoke(&TMainForm::BSaveListClick));

  toolkit.DialogAnswers.push_back(TScriptedToolkit::TDialogAnswer{{dir.File("no/x.lst")}, 0});
  // The folder "no" does not exist, so Invoke returns false and the message names the full path.
  EXPECT_FALSE(form.Invoke(&TMainForm::BSaveListClick));
  EXPECT_EQ(toolkit.Messages.back().Text,
            "Cannot create file " + dir.File("no/x.lst") + ": no such file or directory.");
}

TEST_F(MainFormTest, SaveResultsWritesRichTextAndNamesTheFile) {
  form.Results.Text = "abc";
  form.SaveLog.Enabled = true;
  const std::string path = dir.File("run1.txt");
  toolkit.DialogAnswers.push_back(TScriptedToolkit::TDialogAnswer{{path}, 0});
  form.Invoke(&TMainForm::SaveLogClick);
  const std::string rtf = dir.Read(path);
  // The file must start with an RTF header, contain the text, and not be the bare text.
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(rtf.find("abc"), std::string::npos);
  EXPECT_NE(rtf, "abc");
  ASSERT_EQ(toolkit.Messages.size(), 1u);
  EXPECT_EQ(toolkit.Messages[0].Title, "Operation status");
  // The box gives only the file's name, not its folder, and SaveLog turns off after a save that
  // worked.
  EXPECT_EQ(toolkit.Messages[0].Text, "run1.txt");
  EXPECT_EQ(toolkit.Messages[0].Icon, TMessageIcon::kInformation);
  EXPECT_FALSE(form.SaveLog.Enabled);

  // A file that cannot be created: no box, SaveLog stays enabled.
  form.SaveLog.Enabled = true;
  toolkit.DialogAnswers.push_back(TScriptedToolkit::TDialogAnswer{{dir.File("no/r.txt")}, 0});
  form.Invoke(&TMainForm::SaveLogClick);
  EXPECT_EQ(toolkit.Messages.back().Icon, TMessageIcon::kError);
  EXPECT_TRUE(form.SaveLog.Enabled);

  // The dialog offers Rich Text first.
  ASSERT_EQ(form.SaveRes.Filters.size(), 2u);
  EXPECT_EQ(form.SaveRes.Filters[0].Text, "Rich Text Format (*.rtf)");
  EXPECT_EQ(form.SaveRes.Filters[1].Text, "Text files (*.txt)");
  // With no extension typed, the save dialog adds "rtf".
  EXPECT_EQ(form.SaveRes.DefaultExt, "rtf");
}

TEST_F(MainFormTest, SaveResultsOnAFullDiskKeepsTheEarlierFileWhole) {
  const std::string path = dir.File("run1.rtf");
  dir.Write(path, "the earlier report");
  // 64 KiB of text cannot fit in the 4096 bytes of space allowed below, so the write must fail
  // partway.
  form.Results.Text = std::string(64 * 1024, 'x');
  form.SaveLog.Enabled = true;
  toolkit.DialogAnswers.push_back(TScriptedToolkit::TDialogAnswer{{path}, 0});
  dir.Files.LimitSpace(4096);
  EXPECT_FALSE(form.Invoke(&TMainForm::SaveLogClick));
  EXPECT_EQ(toolkit.Messages.back().Text, "Failed to Save Stream.");
  EXPECT_EQ(dir.Read(path), "the earlier report");
  // Nothing is left beside it.
  EXPECT_EQ(dir.Files.FolderEntries(dir.path()), Items{"run1.rtf"});
  EXPECT_TRUE(form.SaveLog.Enabled);
}

// Saving the list or the results over an earlier file: a disk that fails at any step leaves
// the earlier file whole, shows the error and leaves nothing beside it.
TEST_F(MainFormTest, FailedSavesLeaveTheEarlierFile) {
  struct Case {
    const char* what;
    std::function<void(TMemoryFileSystem&)> fault;
    std::string listMessage;
    std::string resultsMessage;
  };
  // The list save and the results save word a full disk differently; a failed flush or a failed
  // rename reads the same from both.
  const std::vector<Case> cases = {
      {"full disk", [](TMemoryFileSystem& f) { f.LimitSpace(4); },
       "Stream write error: /scratch/saved: no space left on device.", "Failed to Save Stream."},
      {"failed flush", [](TMemoryFileSystem& f) { f.FailSyncs(); },
       "Stream write error: /scratch/saved: input/output error.",
       "Stream write error: /scratch/saved: input/output error."},
      {"failed rename", [](TMemoryFileSystem& f) { f.FailReplaces(); },
       "Cannot create file /scratch/saved: input/output error.",
       "Cannot create file /scratch/saved: input/output error."},
  };
  Add({"C:\\a.log", "C:\\b.log"}, kLog);
  form.Results.Text = "results of the run";
  const std::string path = dir.File("saved");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the previous case's fault so that writing "earlier" succeeds; this case's fault is
    // applied only after.
    dir.Files.Heal();
    dir.Write(path, "earlier");
    c.fault(dir.Files);
    toolkit.DialogAnswers.push_back(TScriptedToolkit::TDialogAnswer{{path}, 0});
    EXPECT_FALSE(form.Invoke(&TMainForm::BSaveListClick));
    EXPECT_EQ(toolkit.Messages.back().Text, c.listMessage);
    toolkit.DialogAnswers.push_back(TScriptedToolkit::TDialogAnswer{{path}, 0});
    // SaveLog is turned on before each results save, because the checks then require that a failed
    // save leaves it on.
    form.SaveLog.Enabled = true;
    form.Invoke(&TMainForm::SaveLogClick);
    EXPECT_EQ(toolkit.Messages.back().Text, c.resultsMessage);
    EXPECT_TRUE(form.SaveLog.Enabled);
    EXPECT_EQ(dir.Read(path), "earlier");
    EXPECT_EQ(dir.Files.FolderEntries(dir.path()), Items{"saved"});
    // No stream stays open after either failed save.
    EXPECT_EQ(dir.Files.OpenStreams(), 0);
  }
}

TEST_F(MainFormTest, StopDisablesItselfAndExitClosesTheWindow) {
  form.Stop.Enabled = true;
  form.Invoke(&TMainForm::StopClick);
  EXPECT_FALSE(form.Stop.Enabled);
  form.Invoke(&TMainForm::BExitClick);
  // Exit asks the toolkit to close the window exactly once.
  EXPECT_EQ(toolkit.CloseCalls, 1);
}

// A stop is added only when the last byte is above '.' (0x2E): '/' (0x2F), a digit, a letter, '\'
// or 0xE9 gets one, while ')' (0x29), '!', a space, '.' and the empty string stay as they are.
TEST(ErrorDisplay, AddsAFullStopOnlyAfterBytesSortingAfterIt) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"Stream read error", "Stream read error."},
      {"Operation complete!", "Operation complete!"},
      {"Done.", "Done."},
      {"", ""},
      {"List index out of bounds (3)", "List index out of bounds (3)"},
      {"Cannot open file ", "Cannot open file "},
      {"Cannot open file C:\\x", "Cannot open file C:\\x."},
      {"ends in a digit 7", "ends in a digit 7."},
      {"high byte \xE9", "high byte \xE9."},
      {"slash/", "slash/."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorDisplayText(c.message), c.shown) << c.message;
  }
}

}  // namespace
}  // namespace skerrow
