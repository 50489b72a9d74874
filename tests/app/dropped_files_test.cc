// Files dropped onto the input list: the kind comes from the extensions, the rest is Add.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/input_kind.h"
#include "app/main_form.h"
#include "support/memory_dir.h"
#include "support/recording_handlers.h"

namespace skerrow {
namespace {

// Answers nothing on its own: every dialog is cancelled, the output folder is the one given,
// and every box is recorded.
class TRecordingToolkit : public TToolkit {
 public:
  // One recorded box: AskReplace stores its question here with the question icon, and ShowMessage
  // stores the icon it is given, so Boxes holds replace questions and error boxes in the order
  // they came.
  struct TBox {
    std::string Title, Text;
    TMessageIcon Icon;
  };
  // The folder BrowseForFolder hands back. It is empty unless a test sets it, and only tests that
  // run Process set it, to the memory folder's path.
  std::string OutputFolder;
  std::vector<TBox> Boxes;

  // Every file dialog counts as cancelled, so files reach the form only through AddDroppedFiles.
  bool ExecuteDialog(TFileDialog&) override { return false; }
  // Always accepts, writing OutputFolder into the choice's Field. The folder argument offered is
  // ignored.
  bool BrowseForFolder(const std::string&, TFolderChoice& choice) override {
    choice.Field = OutputFolder;
    return true;
  }
  // Every yes/no question is answered yes and not recorded. Only replace questions land in Boxes.
  bool AskYesNo(const std::string&, const std::string&) override { return true; }
  // Records the question first, then answers with Replace, so a refused replace still leaves its
  // text in Boxes for the test to compare.
  bool AskReplace(const std::string& title, const std::string& text) override {
    Boxes.push_back({title, text, TMessageIcon::kQuestion});
    return Replace;
  }
  // Starts true, so a drop of another kind replaces the list unless a test sets this to false to
  // play Cancel.
  bool Replace = true;
  void ShowMessage(const std::string& title, const std::string& text, TMessageIcon icon) override {
    Boxes.push_back({title, text, icon});
  }
  void ProcessMessages() override {}
  void FocusList() override {}
  void CloseMainWindow() override {}
  // The title that every error box from the form is expected to carry.
  std::string ApplicationTitle() const override { return "skerrow"; }
};

// Records the files the run hands on; a callback may act in the middle of a run.
class TRecordingHandlers : public testing::TUncheckedHandlers {
 public:
  // Paths in the order either handler received them. Nothing is extracted, so a run writes only
  // what the form itself writes.
  std::vector<std::string> Extracted;
  // Called after each recorded path, letting a test act while a run is still going. It stays empty
  // unless set.
  std::function<void()> DuringRun;
  void ExtractPackage(const THandlerContext&, const std::string& path, TWrittenEntries&,
                      TResultLines&) override {
    Record(path);
  }
  void ExtractExeText(const THandlerContext&, const std::string& path, TSectionReader&) override {
    Record(path);
  }

 private:
  // The path is pushed before the callback runs, so the callback already sees it in Extracted.
  void Record(const std::string& path) {
    Extracted.push_back(path);
    if (DuringRun) DuringRun();
  }
};

// Members are built in declaration order. The form takes the toolkit, the handlers and the memory
// file system by reference, so it must come after them, and FormCreate runs before any test step.
struct Fixture {
  testing::TMemoryDir dir;
  TRecordingToolkit toolkit;
  TRecordingHandlers handlers;
  TMainForm form{toolkit, handlers, dir.Files};
  Fixture() { form.FormCreate(); }
  // Runs AddDroppedFiles inside Invoke and returns Invoke's result. Tests read false as a refused
  // drop that showed an error box.
  bool Drop(const std::vector<std::string>& paths) {
    return form.Invoke([&] { form.AddDroppedFiles(paths); });
  }
  bool ListCommandsEnabled() const {
    return form.BClearAll.Enabled && form.BRemLog.Enabled && form.BProcess.Enabled &&
           form.BSaveList.Enabled;
  }
};

// The match ignores case (".DAT", ".Trc") but needs the dot and the whole extension. ".txt", ".",
// "", ".dat2" and "dat" all give position 0, which no filter uses.
TEST(KindOfExt, NamesTheKindAndFilterOfEachKnownExtension) {
  const struct {
    const char* ext;
    int position;
  } cases[] = {{".dat", 1}, {".DAT", 1}, {".Trc", 2}, {".lst", 3},  {".log", 4},
               {".txt", 0}, {".", 0},    {"", 0},     {".dat2", 0}, {"dat", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ext);
    EXPECT_EQ(FilterPositionOf(KindOfExt(c.ext)), c.position);
  }
}

// Each case starts from a fresh window, so nothing is asked. A drop may mix the case of one
// extension (".log", ".Log"), and items keep the paths exactly as dropped.
TEST(DroppedFiles, AreAddedUnderTheFilterTheirExtensionNames) {
  const struct {
    std::vector<std::string> files;
    int filter;
    TInputKind kind;
  } cases[] = {
      {{"/g/a.dat", "/g/B.DAT"}, 1, TInputKind::kPackage},
      {{"/g/menus.trc"}, 2, TInputKind::kText},
      {{"/w/result.log", "/x/result.Log"}, 4, TInputKind::kLog},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.files.front());
    Fixture f;
    ASSERT_TRUE(f.Drop(c.files));
    EXPECT_EQ(f.form.LogList.Items, c.files);
    EXPECT_EQ(f.form.SelectLog.FilterIndex, c.filter);
    EXPECT_EQ(f.form.CurrentKind, c.kind);
    EXPECT_TRUE(f.ListCommandsEnabled());
  }
}

// Same kind appends, so a.dat appears twice. The .trc drop is another kind and replaces
// everything, because Replace defaults to true.
TEST(DroppedFiles, OfTheKindInForceAppendAndOfAnotherKindReplaceTheList) {
  Fixture f;
  ASSERT_TRUE(f.Drop({"/g/a.dat"}));
  ASSERT_TRUE(f.Drop({"/g/b.dat", "/g/a.dat"}));
  EXPECT_EQ(f.form.LogList.Items, (std::vector<std::string>{"/g/a.dat", "/g/b.dat", "/g/a.dat"}));

  ASSERT_TRUE(f.Drop({"/g/menus.trc"}));
  EXPECT_EQ(f.form.LogList.Items, (std::vector<std::string>{"/g/menus.trc"}));
  EXPECT_EQ(f.form.CurrentKind, TInputKind::kText);
}

// Each drop holds two kinds, a kind with no filter, or a name with no extension. One error box
// appears, and Drop returns false.
TEST(DroppedFiles, OfMixedOrUnknownKindsAreRefusedAndChangeNothing) {
  const std::vector<std::vector<std::string>> drops = {
      {"/g/a.dat", "/w/result.log"},
      {"/g/a.dat", "/g/notes.txt"},
      {"/g/notes.txt"},
      {"/g/folder"},
      {"/g/a.dat", "/g/menus.trc", "/g/b.dat"},
  };
  for (const auto& drop : drops) {
    SCOPED_TRACE(drop.back());
    Fixture f;
    // This one-item .trc list, its filter 2 and its kind are what every refused drop must leave
    // untouched.
    ASSERT_TRUE(f.Drop({"/g/first.trc"}));
    EXPECT_FALSE(f.Drop(drop));
    ASSERT_EQ(f.toolkit.Boxes.size(), 1u);
    EXPECT_EQ(f.toolkit.Boxes[0].Title, "skerrow");
    EXPECT_EQ(f.toolkit.Boxes[0].Text, std::string(TMainForm::kMixedDropText) + ".");
    EXPECT_EQ(f.toolkit.Boxes[0].Icon, TMessageIcon::kError);
    EXPECT_EQ(f.form.LogList.Items, (std::vector<std::string>{"/g/first.trc"}));
    EXPECT_EQ(f.form.SelectLog.FilterIndex, 2);
    EXPECT_EQ(f.form.CurrentKind, TInputKind::kText);
    EXPECT_TRUE(f.ListCommandsEnabled());
  }
}

// Every line of a .lst file becomes an item, the blank line too, and the lists are read in drop
// order.
TEST(DroppedFiles, ProjectListsReplaceTheListWithTheLinesOfEveryList) {
  Fixture f;
  testing::TMemoryDir& dir = f.dir;
  dir.Write(dir.File("one.lst"), "a.log\r\n\r\nb.log\r\n");
  dir.Write(dir.File("two.lst"), "c.log\r\n");
  // A package list comes first, so the .lst drop is a kind change that replaces it rather than
  // appends.
  ASSERT_TRUE(f.Drop({"/g/x.dat"}));
  ASSERT_TRUE(f.Drop({dir.File("one.lst"), dir.File("two.lst")}));
  EXPECT_EQ(f.form.LogList.Items, (std::vector<std::string>{"a.log", "", "b.log", "c.log"}));
  EXPECT_EQ(f.form.CurrentKind, TInputKind::kList);
}

// The list and the kind in force stay as they were.
TEST(DroppedFiles, AProjectListThatCannotBeReadFailsAsAddDoes) {
  Fixture f;
  ASSERT_TRUE(f.Drop({"/g/a.dat"}));
  const std::string missing = f.dir.File("missing.lst");
  // Drop returns false and shows one box with the file system's reason.
  EXPECT_FALSE(f.Drop({missing}));
  ASSERT_EQ(f.toolkit.Boxes.size(), 1u);
  EXPECT_EQ(f.toolkit.Boxes[0].Text,
            "Cannot open file " + missing + ": no such file or directory.");
  EXPECT_EQ(f.form.CurrentKind, TInputKind::kPackage);
  EXPECT_EQ(f.form.LogList.Items, std::vector<std::string>{"/g/a.dat"});
  EXPECT_TRUE(f.form.BProcess.Enabled);
}

// A drop that would throw the list away asks first, saying what goes and what comes; Cancel
// leaves the list as it was. A drop of the kind in force adds to the list and asks nothing, nor
// does a drop on an empty list.
TEST(DroppedFiles, ThatWouldReplaceTheListAskFirst) {
  Fixture f;
  ASSERT_TRUE(f.Drop({"/g/a.dat", "/g/b.dat"}));
  // Another .dat on a package list appends silently, and Boxes stays empty.
  ASSERT_TRUE(f.Drop({"/g/c.dat"}));
  EXPECT_TRUE(f.toolkit.Boxes.empty());

  f.toolkit.Replace = false;
  // Drop still returns true although Cancel was played. The question counts the three packages and
  // the one incoming log.
  ASSERT_TRUE(f.Drop({"/w/result.log"}));
  ASSERT_EQ(f.toolkit.Boxes.size(), 1u);
  EXPECT_EQ(f.toolkit.Boxes[0].Title, TMainForm::kReplaceListTitle);
  EXPECT_EQ(f.toolkit.Boxes[0].Text, "Replace the 3 packages in the list with 1 result log?");
  EXPECT_EQ(f.form.LogList.Items, (std::vector<std::string>{"/g/a.dat", "/g/b.dat", "/g/c.dat"}));
  EXPECT_EQ(f.form.CurrentKind, TInputKind::kPackage);
  EXPECT_EQ(f.form.SelectLog.FilterIndex, 1);
  EXPECT_TRUE(f.ListCommandsEnabled());

  f.toolkit.Replace = true;
  ASSERT_TRUE(f.Drop({"/w/result.log"}));
  EXPECT_EQ(f.form.LogList.Items, std::vector<std::string>{"/w/result.log"});
  EXPECT_EQ(f.form.CurrentKind, TInputKind::kLog);

  // Project lists put their logs in the list's place, even over logs of other lists.
  f.dir.Write(f.dir.File("mods.lst"), "a.log\r\nb.log\r\n");
  f.toolkit.Boxes.clear();
  // The same .lst dropped twice asks both times. The second question names the list's own file, by
  // name only, on both sides.
  ASSERT_TRUE(f.Drop({f.dir.File("mods.lst")}));
  ASSERT_TRUE(f.Drop({f.dir.File("mods.lst")}));
  ASSERT_EQ(f.toolkit.Boxes.size(), 2u);
  EXPECT_EQ(f.toolkit.Boxes[0].Text,
            "Replace the 1 result log in the list with 2 result logs from mods.lst?");
  EXPECT_EQ(f.toolkit.Boxes[1].Text,
            "Replace the 2 result logs from mods.lst in the list with 2 result logs from "
            "mods.lst?");

  // Nothing in the list means nothing to lose, so no question is asked.
  Fixture empty;
  ASSERT_TRUE(empty.Drop({"/w/result.log"}));
  EXPECT_TRUE(empty.toolkit.Boxes.empty());

  // The counts of a long list are written as people read them.
  Fixture many;
  std::vector<std::string> packages;
  for (int i = 0; i < 1000; ++i) packages.push_back("/g/p" + std::to_string(i) + ".dat");
  // 1000 packages, so the question shows "1,000" with a thousands separator.
  ASSERT_TRUE(many.Drop(packages));
  many.toolkit.Replace = false;
  ASSERT_TRUE(many.Drop({"/w/result.log"}));
  ASSERT_EQ(many.toolkit.Boxes.size(), 1u);
  EXPECT_EQ(many.toolkit.Boxes[0].Text,
            "Replace the 1,000 packages in the list with 1 result log?");
}

// Only the last drop's file is processed. With no-op handlers, result.log holds just the two
// header lines, whose format name follows the .trc drop.
TEST(DroppedFiles, SetTheFormatNameThatTheNextRunWrites) {
  Fixture f;
  f.toolkit.OutputFolder = f.dir.path();
  ASSERT_TRUE(f.Drop({"/g/a.dat"}));
  ASSERT_TRUE(f.Drop({"/g/menus.trc"}));
  ASSERT_TRUE(f.form.Invoke(&TMainForm::BProcessClick));
  EXPECT_EQ(f.handlers.Extracted, (std::vector<std::string>{"/g/menus.trc"}));
  EXPECT_EQ(f.dir.Read(f.dir.File("result.log")), "#Format: TRC\r\n#Source: /g/menus.trc\r\n");
}

// The first extraction triggers one .trc drop. The `dropped` flag keeps the second extraction from
// dropping again.
TEST(DroppedFiles, AreIgnoredDuringARun) {
  Fixture f;
  f.toolkit.OutputFolder = f.dir.path();
  ASSERT_TRUE(f.Drop({"/g/a.dat", "/g/b.dat"}));
  bool dropped = false;
  f.handlers.DuringRun = [&] {
    if (!dropped) dropped = f.Drop({"/g/menus.trc"});
  };
  ASSERT_TRUE(f.form.Invoke(&TMainForm::BProcessClick));
  // Drop reports success and shows no box, yet the run, the list and the kind go on as if nothing
  // was dropped.
  EXPECT_TRUE(dropped);  // no error shown for it either
  EXPECT_EQ(f.handlers.Extracted, (std::vector<std::string>{"/g/a.dat", "/g/b.dat"}));
  EXPECT_EQ(f.form.LogList.Items, (std::vector<std::string>{"/g/a.dat", "/g/b.dat"}));
  EXPECT_EQ(f.form.CurrentKind, TInputKind::kPackage);
}

}  // namespace
}  // namespace skerrow
