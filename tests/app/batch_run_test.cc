// The batch run: the output folder, the dispatch, the result log, the bars and the closing box.
#include <gtest/gtest.h>

#include <functional>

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

class BatchRunTest : public ::testing::Test {
 protected:
  BatchRunTest() : form(toolkit, handlers, dir.Files) { form.FormCreate(); }

  void Add(Items files, int filter) {
    toolkit.DialogAnswers.push_back(TScriptedToolkit::TDialogAnswer{std::move(files), filter});
    form.Invoke(&TMainForm::BAddLogClick);
  }
  bool Process(std::optional<std::string> folder) {
    toolkit.FolderAnswers.push_back(folder);
    return form.Invoke(&TMainForm::BProcessClick);
  }
  std::string Log() { return dir.Read(dir.File("out/result.log")); }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : toolkit.Messages) texts.push_back(m.Text);
    return texts;
  }

  TMemoryDir dir;
  TScriptedToolkit toolkit;
  TRecordingHandlers handlers;
  TMainForm form;
};

TEST_F(BatchRunTest, DispatchesEveryFileAndWritesTheLogOnlyAfterExtraction) {
  const struct {
    int filter;
    const char* handler;
    const char* formatLine;
    bool writesLog;
  } cases[] = {
      {1, "ExtractPackage", "#Format: DAT", true},
      {2, "ExtractExeText", "#Format: TRC", true},
      {4, nullptr, "#Format: ", false},  // result logs: the replay
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formatLine);
    const std::string out = dir.File("out");
    dir.MakeDirs(out);
    // An earlier log of the same sources, which the run's own takes the place of.
    const std::string earlier = "#Format: DAT\r\n#Source: " + dir.File("b.log") + "\r\n";
    dir.Write(out + "/result.log", earlier);
    dir.Write(dir.File("a.log"), "#Format: DAT\r\n");
    dir.Write(dir.File("b.log"), "#Format: DAT\r\n");
    handlers.Calls.clear();
    toolkit.Messages.clear();
    form.Invoke(&TMainForm::BClearAllClick);
    Add({dir.File("a.log"), dir.File("b.log")}, c.filter);
    ASSERT_TRUE(Process(out));
    const std::string expected = std::string(c.formatLine) + "\r\n#Source: " + dir.File("a.log") +
                                 "\r\n" + c.formatLine + "\r\n#Source: " + dir.File("b.log") +
                                 "\r\n";
    EXPECT_EQ(Log(), c.writesLog ? expected : earlier);
    if (c.handler) {
      ASSERT_EQ(handlers.Calls.size(), 2u);
      EXPECT_EQ(handlers.Calls[0].Handler, c.handler);
      EXPECT_EQ(handlers.Calls[1].Path, dir.File("b.log"));
      EXPECT_EQ(handlers.Calls[0].OutputDir, out);
      EXPECT_TRUE(dir.Files.SameFile(handlers.Calls[0].WorkingDir, out));
    } else {
      EXPECT_TRUE(handlers.Calls.empty());
    }
    EXPECT_EQ(MessageTexts(), Items{"Operation complete!"});
    EXPECT_EQ(toolkit.Messages[0].Title, "Process status:");
    EXPECT_TRUE(dir.Files.SameFile(dir.Files.WorkingFolder(), out));
  }
}

TEST_F(BatchRunTest, OverallBarShowsTheShareFinishedBeforeEachFile) {
  Add({"a.dat", "b.dat", "c.dat", "d.dat"}, 1);
  std::vector<int> seen;
  toolkit.OnProcessMessages = [&] { seen.push_back(form.Total.Position); };
  std::vector<bool> stopDuring;
  handlers.During = [&](THandlerHost&) { stopDuring.push_back(form.Stop.Enabled); };
  ASSERT_TRUE(Process(dir.path()));
  EXPECT_EQ(seen, (std::vector<int>{0, 25, 50, 75}));
  EXPECT_EQ(stopDuring, (std::vector<bool>(4, true)));
  EXPECT_EQ(form.Total.Position, 0);
  EXPECT_EQ(form.Progress.Position, 0);
  EXPECT_FALSE(form.Stop.Enabled);
  EXPECT_EQ(form.Extracted.Caption, "");
  EXPECT_EQ(form.CurrentMessage.Caption, "");
}

// The keyboard is left alone while a run goes on, and is back on the list when it ends, however
// it ends, before the box that closes it; a cancelled chooser runs nothing and moves nothing.
TEST_F(BatchRunTest, TheKeyboardGoesBackToTheListWhenARunEnds) {
  Add({"a.dat", "b.dat", "c.dat"}, 1);
  std::vector<int> during;
  toolkit.OnProcessMessages = [&] { during.push_back(toolkit.FocusCalls); };
  ASSERT_TRUE(Process(dir.path()));
  EXPECT_EQ(during, (std::vector<int>(3, 0)));
  EXPECT_EQ(toolkit.FocusCalls, 1);
  ASSERT_EQ(toolkit.Messages.size(), 1u);
  EXPECT_EQ(toolkit.Messages[0].FocusCallsBefore, 1);

  handlers.FailOn["b.dat"] = "Stream read error";
  EXPECT_FALSE(Process(dir.path()));
  EXPECT_EQ(toolkit.FocusCalls, 2);
  ASSERT_EQ(toolkit.Messages.size(), 2u);
  EXPECT_EQ(toolkit.Messages[1].Text, "Stream read error.");
  EXPECT_EQ(toolkit.Messages[1].FocusCallsBefore, 2);

  ASSERT_TRUE(Process(std::nullopt));
  EXPECT_EQ(toolkit.FocusCalls, 2);
}

TEST_F(BatchRunTest, CancelledChooserHandlesNothingButStillCompletes) {
  Add({"a.dat"}, 1);
  form.Results.Text = "typed";
  form.CurrentMessage.Caption = "kept";
  form.Total.SetPosition(40);
  ASSERT_TRUE(Process(std::nullopt));
  EXPECT_TRUE(handlers.Calls.empty());
  EXPECT_EQ(form.Results.Text, "typed");  // no run, so no report replaces it
  EXPECT_EQ(form.Engine().ResultLines().Count(), 0);
  EXPECT_EQ(form.CurrentMessage.Caption, "kept");
  EXPECT_EQ(form.Extracted.Caption, "Extracted: 0");
  EXPECT_EQ(form.Total.Position, 40);
  EXPECT_EQ(MessageTexts(), Items{"Operation complete!"});
  EXPECT_FALSE(dir.Exists(dir.File("result.log")));
  // The chooser opened at the working folder.
  EXPECT_EQ(toolkit.FoldersOffered, Items{dir.Files.WorkingFolder()});
}

// The result log of the two files finished is written, as Stop would write it.
TEST_F(BatchRunTest, AnErrorInTheThirdFileEndsTheRunWithTheLogOfTheFilesBefore) {
  Add({"a.dat", "b.dat", "c.dat", "d.dat"}, 1);
  handlers.FailOn["c.dat"] = "Stream read error";
  handlers.During = [&](THandlerHost& host) { host.SetProgressPosition(60); };
  EXPECT_FALSE(Process(dir.path()));
  ASSERT_EQ(handlers.Calls.size(), 3u);
  EXPECT_EQ(MessageTexts(), Items{"Stream read error."});
  EXPECT_EQ(dir.Read(dir.File("result.log")),
            "#Format: DAT\r\n#Source: a.dat\r\n#Format: DAT\r\n#Source: b.dat\r\n");
  // The window shows that the run has ended: nothing to stop, and the status line says where
  // and why; the bars stay where the run stopped; the report can be saved.
  EXPECT_FALSE(form.Stop.Enabled);
  EXPECT_EQ(form.CurrentMessage.Caption,
            "Failed at c.dat: Stream read error; result log of 2 files written");
  EXPECT_EQ(form.Progress.Position, 60);
  EXPECT_EQ(form.Total.Position, 25);  // the share of the files finished before it
  EXPECT_TRUE(form.SaveLog.Enabled);
  EXPECT_FALSE(form.Running());
  EXPECT_EQ(form.Engine().ResultLines().Count(), 4);
  // The commands came back.
  EXPECT_TRUE(form.BAddLog.Enabled);
  EXPECT_TRUE(form.BProcess.Enabled);
}

TEST_F(BatchRunTest, MissingFolderIsCreatedWithItsParentsOnlyAfterYes) {
  Add({"a.trc"}, 2);
  const std::string deep = dir.File("new/deeper");
  toolkit.FolderAnswers = {deep, deep};
  toolkit.YesNoAnswers = {false, true};  // No returns to the chooser
  ASSERT_TRUE(form.Invoke(&TMainForm::BProcessClick));
  // The question names the folder the run will make, parents and all.
  EXPECT_EQ(toolkit.Questions,
            Items(2, "The specified directory does not exist. Create it?\n\n" + deep));
  EXPECT_TRUE(dir.Files.IsFolder(deep));
  EXPECT_EQ(form.OutputDir(), deep);
  EXPECT_EQ(dir.Read(deep + "/result.log"), "#Format: TRC\r\n#Source: a.trc\r\n");
}

TEST_F(BatchRunTest, EmptyFolderFieldCannotBeCreated) {
  Add({"a.trc"}, 2);
  toolkit.FolderAnswers = {std::string()};
  EXPECT_FALSE(form.Invoke(&TMainForm::BProcessClick));
  EXPECT_EQ(MessageTexts(), Items{"Unable to create directory."});
  EXPECT_TRUE(handlers.Calls.empty());
  EXPECT_EQ(form.OutputDir(), "");
}

TEST_F(BatchRunTest, FolderEndingInASeparatorJoinsAsItIs) {
  Add({"a.dat"}, 1);
  ASSERT_TRUE(Process(dir.path() + "/"));
  EXPECT_EQ(dir.Read(dir.File("result.log")), "#Format: DAT\r\n#Source: a.dat\r\n");
}

TEST_F(BatchRunTest, UnwritableResultLogIsReportedWithoutTheClosingBox) {
  Add({"a.dat"}, 1);
  dir.MakeDirs(dir.File("result.log"));  // a folder where the log should go
  EXPECT_FALSE(Process(dir.path()));
  EXPECT_EQ(MessageTexts(), Items{"Cannot create file " + JoinPath(dir.path(), "result.log") +
                                  ": is a directory."});
}

// A disk that fails while the result log is written leaves the earlier log as it was, and
// the error is shown in place of the closing box.
TEST_F(BatchRunTest, DiskFailuresWritingTheResultLogLeaveTheEarlierLog) {
  struct Case {
    const char* what;
    std::function<void(TMemoryFileSystem&)> fault;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"full disk", [](TMemoryFileSystem& f) { f.LimitSpace(10); },
       "Stream write error: " + JoinPath("/scratch", "result.log") + ": no space left on device."},
      {"failed flush", [](TMemoryFileSystem& f) { f.FailSyncs(); },
       "Stream write error: " + JoinPath("/scratch", "result.log") + ": input/output error."},
      {"failed rename", [](TMemoryFileSystem& f) { f.FailReplaces(); },
       "Cannot create file " + JoinPath("/scratch", "result.log") + ": input/output error."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Files.Heal();
    toolkit.Messages.clear();
    form.Invoke(&TMainForm::BClearAllClick);
    const std::string earlier = "#Format: DAT\r\n#Source: /g/a.dat\r\n";
    dir.Write(dir.File("result.log"), earlier);
    Add({"a.dat"}, 1);
    c.fault(dir.Files);
    EXPECT_FALSE(Process(dir.path()));
    EXPECT_EQ(MessageTexts(), Items{c.message});
    EXPECT_EQ(dir.Read(dir.File("result.log")), earlier);
    EXPECT_EQ(dir.Files.FolderEntries(dir.path()), Items{"result.log"});
    EXPECT_EQ(dir.Files.OpenStreams(), 0);
  }
}

TEST_F(BatchRunTest, CommandsStayDisabledDuringARunAndComeBackAfterIt) {
  Add({"a.dat", "b.dat"}, 1);
  std::vector<bool> during;
  handlers.During = [&](THandlerHost&) {
    during = {form.BAddLog.Enabled, form.BRemLog.Enabled, form.BClearAll.Enabled,
              form.BSaveList.Enabled, form.BProcess.Enabled};
    // Clicks that reach the window anyway change nothing.
    form.Invoke(&TMainForm::BClearAllClick);
    form.Invoke(&TMainForm::BProcessClick);
    form.Invoke(&TMainForm::BAddLogClick);
  };
  ASSERT_TRUE(Process(dir.path()));
  EXPECT_EQ(during, std::vector<bool>(5, false));
  EXPECT_EQ(handlers.Calls.size(), 2u);
  EXPECT_EQ(form.LogList.Count(), 2);
  EXPECT_TRUE(form.BAddLog.Enabled && form.BRemLog.Enabled && form.BClearAll.Enabled &&
              form.BSaveList.Enabled && form.BProcess.Enabled);
}

TEST_F(BatchRunTest, StopEndsTheRunAfterTheFileInHandAndLogsOnlyFinishedFiles) {
  Add({"a.dat", "b.dat", "c.dat"}, 1);
  std::string statusAfterStop;
  handlers.EntriesPerPackage = 1;
  handlers.During = [&](THandlerHost& host) {
    host.SetStatus("Processing a.dat...");
    if (handlers.Calls.size() == 1) form.Invoke(&TMainForm::StopClick);
    statusAfterStop = form.CurrentMessage.Caption;
  };
  ASSERT_TRUE(Process(dir.path()));
  EXPECT_EQ(handlers.Calls.size(), 1u);
  EXPECT_EQ(statusAfterStop, "Processing a.dat... (stopping after this file)");
  EXPECT_TRUE(form.WasStopped());
  EXPECT_EQ(dir.Read(dir.File("result.log")),
            "#Format: DAT\r\n#Source: a.dat\r\nentry 0 of a.dat\r\n");
  EXPECT_EQ(MessageTexts(), Items{TMainForm::kStoppedText});

  // The next run starts afresh.
  handlers.During = nullptr;
  ASSERT_TRUE(Process(dir.path()));
  EXPECT_EQ(handlers.Calls.size(), 4u);
  EXPECT_FALSE(form.WasStopped());
}

TEST_F(BatchRunTest, ClosingDuringARunStopsItAndClosesAfterTheClosingBox) {
  // Exit and the frame's close box both ask CloseQuery.
  for (const bool byExit : {true, false}) {
    SCOPED_TRACE(byExit ? "Exit" : "close box");
    handlers.Calls.clear();
    toolkit.Messages.clear();
    toolkit.CloseCalls = 0;
    form.Invoke(&TMainForm::BClearAllClick);
    Add({"a.dat", "b.dat"}, 1);
    std::string statusAfterClose;
    handlers.During = [&](THandlerHost& host) {
      host.SetStatus("Processing a.dat...");
      if (byExit) {
        form.Invoke(&TMainForm::BExitClick);
      } else {
        EXPECT_FALSE(form.CloseQuery());
      }
      EXPECT_EQ(toolkit.CloseCalls, 0);
      EXPECT_FALSE(form.Stop.Enabled);  // Stop is pressed
      statusAfterClose = form.CurrentMessage.Caption;
    };
    ASSERT_TRUE(Process(dir.path()));
    EXPECT_EQ(handlers.Calls.size(), 1u);  // the run ended after the file in hand
    EXPECT_EQ(statusAfterClose,
              "Processing a.dat... (stopping after this file; then Skerrow closes)");
    EXPECT_EQ(MessageTexts(), Items{TMainForm::kStoppedText});
    EXPECT_EQ(toolkit.CloseCalls, 1);
    // The close box's own close follows once the run is over: the window now may close.
    EXPECT_TRUE(form.CloseQuery());
  }
}

TEST_F(BatchRunTest, EachRunReplacesThePaneWithItsReportAndOffersToSaveIt) {
  Add({"a.dat"}, 1);
  form.Results.Text = "an earlier report";
  std::vector<bool> saveDuring;
  handlers.During = [&](THandlerHost&) { saveDuring.push_back(form.SaveLog.Enabled); };
  ASSERT_TRUE(Process(dir.path()));
  EXPECT_EQ(saveDuring, std::vector<bool>{false});
  EXPECT_EQ(form.Results.Text.find("an earlier report"), std::string::npos);
  EXPECT_EQ(form.Results.Text.rfind("a.dat: ", 0), 0u);
  EXPECT_TRUE(form.SaveLog.Enabled);
}

// Refused runs write nothing: no folder is made, no handler runs, no result log replaces
// anything, and the error says why.
TEST_F(BatchRunTest, PathsThatALogCannotHoldAreRefusedBeforeAnythingIsWritten) {
  const std::string out = dir.File("out");
  dir.MakeDirs(out);
  dir.Write(out + "/result.log", "a package named like the log");
  dir.MakeDirs(dir.File("log"));
  const std::string otherName = dir.File("log/../out/result.log");
  const struct {
    const char* name;
    Items files;
    int filter;
    std::string folder;
    std::string says;
  } cases[] = {
      {"LF in the folder",
       {"a.dat"},
       1,
       dir.File("new\nfolder"),
       "The output folder " + dir.File("new\\x0Afolder") +
           " holds a line break, which a result log cannot carry."},
      {"CR in the folder",
       {"a.trc"},
       2,
       dir.File("new\rfolder"),
       "The output folder " + dir.File("new\\x0Dfolder") +
           " holds a line break, which a result log cannot carry."},
      {"LF in an input file",
       {"a.dat", "b\n.dat"},
       1,
       out,
       "The input file b\\x0A.dat holds a line break, which a result log cannot carry."},
      {"the result log itself",
       {"a.dat", out + "/result.log"},
       1,
       out,
       "The result log " + JoinPath(out, "result.log") + " would replace the input file " + out +
           "/result.log."},
      {"the result log by another name",
       {otherName},
       1,
       out + "/",
       "The result log " + JoinPath(out + "/", "result.log") + " would replace the input file " +
           otherName + "."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    handlers.Calls.clear();
    toolkit.Messages.clear();
    form.Invoke(&TMainForm::BClearAllClick);
    Add(c.files, c.filter);
    EXPECT_FALSE(Process(c.folder));
    EXPECT_TRUE(handlers.Calls.empty());
    EXPECT_EQ(MessageTexts(), Items{c.says});
    EXPECT_FALSE(dir.Exists(dir.File("new\nfolder")));
    EXPECT_FALSE(dir.Exists(dir.File("new\rfolder")));
    EXPECT_EQ(Log(), "a package named like the log");
  }
  // A replay writes no result log, so a log of that name is a fine input there.
  dir.Write(out + "/result.log", "#Format: DAT\r\n");
  toolkit.ReplaceAnswers = {true};  // the packages in the list go
  Add({out + "/result.log"}, 4);
  EXPECT_TRUE(Process(out));
}

// Check lists what a run would find, in the pane and a box; it asks for no folder, hands
// nothing to a handler and writes nothing.
TEST_F(BatchRunTest, CheckReportsEveryProblemAndWritesNothing) {
  Add({"a.dat", "b.dat"}, 1);
  form.Results.Text = "an earlier report";
  handlers.CheckProblems["b.dat"] = "Stream read error";
  ASSERT_TRUE(form.Invoke(&TMainForm::BCheckClick));
  EXPECT_EQ(form.Results.Text,
            "b.dat: Stream read error\nCheck: 2 files; 1 problem found; a run would write "
            "nothing\n");
  ASSERT_EQ(toolkit.Messages.size(), 1u);
  EXPECT_EQ(toolkit.Messages[0].Title, TMainForm::kCheckTitle);
  EXPECT_EQ(toolkit.Messages[0].Text, "1 problem found; a run would write nothing.");
  EXPECT_EQ(toolkit.Messages[0].Icon, TMessageIcon::kError);
  EXPECT_TRUE(toolkit.FoldersOffered.empty());
  EXPECT_TRUE(handlers.Calls.empty());
  EXPECT_FALSE(dir.Exists(dir.File("result.log")));
  EXPECT_TRUE(form.SaveLog.Enabled);

  handlers.CheckProblems.clear();
  toolkit.Messages.clear();
  ASSERT_TRUE(form.Invoke(&TMainForm::BCheckClick));
  EXPECT_EQ(form.Results.Text, "Check: 2 files; no problems found\n");
  EXPECT_EQ(toolkit.Messages[0].Text, "No problems found.");
  EXPECT_EQ(toolkit.Messages[0].Icon, TMessageIcon::kInformation);
}

}  // namespace
}  // namespace skerrow
