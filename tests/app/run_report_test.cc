// The run's report in the results pane: its lines for each kind of input file, for a file that
// failed or was stopped, and the closing line.
#include "app/run_report.h"

#include <gtest/gtest.h>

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
using End = TRunReport::End;
using Kind = TWork::Kind;

TWorkDone Work(std::initializer_list<TWork> records) {
  TWorkDone done;
  for (const TWork& w : records) {
    done.Record(w.What, w.Count, w.Where, w.Backup, w.OlderBackup);
  }
  return done;
}

TEST(RunReport, FileLineSaysWhatWasWrittenWhereAndHowTheFileEnded) {
  const struct {
    const char* path;
    TWorkDone done;
    End end;
    const char* reason;
    std::string line;
  } cases[] = {
      {"/g/menu.dat", Work({{Kind::kEntriesExtracted, 24, "/w", ""}}), End::kDone, "",
       "menu.dat: 24 entries into /w"},
      {"/g/one.dat", Work({{Kind::kEntriesExtracted, 1, "/w", ""}}), End::kDone, "",
       "one.dat: 1 entry into /w"},
      {"/t/menus.trc", Work({{Kind::kBlocksExtracted, 3, "/w/menus.txt", ""}}), End::kDone, "",
       "menus.trc: 3 blocks into /w/menus.txt"},
      // Records of one kind and place add up; a place given relative is shown in the folder.
      {"/w/result.log",
       Work({{Kind::kPackagesRebuilt, 1, "/out", ""}, {Kind::kPackagesRebuilt, 1, "/out", ""}}),
       End::kDone, "", "result.log: 2 packages rebuilt into /out"},
      {"/w/result.log",
       Work({{Kind::kPackagesRebuilt, 1, "/out", ""},
             {Kind::kBlocksInserted, 4, "game.exe", "/out/game.exe.bak"}}),
       End::kDone, "",
       // The place given relative is joined with the platform's separator.
       "result.log: 1 package rebuilt into /out; 4 blocks written into " +
           JoinPath("/out", "game.exe") + " (original kept as /out/game.exe.bak)"},
      // A game update: the copy of the earlier version was moved aside; it stays named when a
      // later insertion into the same executable moves nothing.
      {"/w/result.log",
       Work({{Kind::kBlocksInserted, 4, "/g/mudflap.exe", "/g/mudflap.exe.bak",
              "/g/mudflap.exe.1.bak"},
             {Kind::kBlocksInserted, 1, "/g/mudflap.exe", "/g/mudflap.exe.bak"}}),
       End::kDone, "",
       "result.log: 5 blocks written into /g/mudflap.exe (original kept as /g/mudflap.exe.bak; "
       "the older copy, of an earlier version, kept as /g/mudflap.exe.1.bak)"},
      {"/w/empty.log", Work({}), End::kDone, "", "empty.log: nothing written"},
      {"/w/result.log", Work({{Kind::kPackagesRebuilt, 1, "/out", ""}}), End::kStopped, "",
       "result.log: 1 package rebuilt into /out, then stopped before the rest of the file"},
      {"/g/b.dat", Work({}), End::kFailed, "Stream read error", "b.dat: failed: Stream read error"},
      {"/w/result.log", Work({{Kind::kPackagesRebuilt, 2, "/out", ""}}), End::kFailed,
       "Cannot open file /g/x.dat",
       "result.log: 2 packages rebuilt into /out, then failed: Cannot open file /g/x.dat"},
  };
  for (const auto& c : cases) {
    TMemoryFileSystem files;
    TRunReport report;
    report.Start(files, "/out");
    EXPECT_EQ(report.FileLine(c.path, c.done, c.end, c.reason), c.line);
  }
}

TEST(RunReport, ClosingLineCountsFilesAndTotalsAndNamesTheResultLog) {
  TMemoryFileSystem files;
  TRunReport report;
  report.Start(files, "/w");
  report.FileLine("a.dat", Work({{Kind::kEntriesExtracted, 24, "/w", ""}}), End::kDone);
  report.FileLine("b.dat", Work({{Kind::kEntriesExtracted, 3, "/w", ""}}), End::kDone);
  EXPECT_EQ(report.ClosingLine(End::kDone, 2, 2, 1.25, "/w/result.log", ""),
            "Done: 2 files, 27 entries, 1.2 s; result log /w/result.log");
  EXPECT_EQ(report.ClosingLine(End::kStopped, 2, 5, 0.04, "/w/result.log", ""),
            "Stopped: 2 of 5 files, 27 entries, 0.0 s; result log /w/result.log");
  EXPECT_EQ(report.ClosingLine(End::kFailed, 2, 2, 3, "", "Cannot create file /w/result.log"),
            "Failed: 2 of 2 files, 27 entries, 3.0 s; Cannot create file /w/result.log");

  report.Start(files, "/w");  // a new run counts afresh
  EXPECT_EQ(report.ClosingLine(End::kDone, 1, 1, 0, "", ""),
            "Done: 1 file, nothing written, 0.0 s");
  report.FileLine(
      "r.log", Work({{Kind::kPackagesRebuilt, 2, "/o", ""}, {Kind::kBlocksInserted, 1, "/x", ""}}),
      End::kDone);
  EXPECT_EQ(report.ClosingLine(End::kDone, 1, 1, 0, "", ""),
            "Done: 1 file, 2 packages rebuilt, 1 block written, 0.0 s");
}

// The report of whole runs in the window, with handlers that tell what they did.
class WindowReportTest : public ::testing::Test {
 protected:
  WindowReportTest() : form(toolkit, handlers, dir.Files) {
    form.FormCreate();
    // Every reading of the clock is half a second after the one before.
    form.Engine().Clock = [this] {
      ticks_ += 1;
      return TRunEngine::TClock::time_point(std::chrono::milliseconds(500 * ticks_));
    };
    handlers.EntriesPerPackage = 2;
    handlers.BlocksPerDescription = 3;
  }

  void Add(Items files, int filter) {
    toolkit.DialogAnswers.push_back(TScriptedToolkit::TDialogAnswer{std::move(files), filter});
    form.Invoke(&TMainForm::BAddLogClick);
  }
  bool Process() {
    toolkit.FolderAnswers.push_back(dir.path());
    return form.Invoke(&TMainForm::BProcessClick);
  }
  Items PaneLines() const {
    Items lines;
    std::string line;
    for (char c : form.Results.Text) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    EXPECT_TRUE(line.empty()) << "the pane ends with a line break";
    return lines;
  }

  TMemoryDir dir;
  TScriptedToolkit toolkit;
  TRecordingHandlers handlers;
  TMainForm form;

 private:
  int ticks_ = 0;
};

TEST_F(WindowReportTest, ExtractionRunsReportEveryFileThenTheTotals) {
  Add({"/g/menu.dat", "/g/sounds.dat"}, 1);
  ASSERT_TRUE(Process());
  const Items expected = {
      "menu.dat: 2 entries into " + dir.path(), "sounds.dat: 2 entries into " + dir.path(),
      "Done: 2 files, 4 entries, 0.5 s; result log " + JoinPath(dir.path(), "result.log")};
  EXPECT_EQ(PaneLines(), expected);
  EXPECT_EQ(toolkit.ReportLines, expected);  // told to the toolkit line by line as well

  toolkit.ReplaceAnswers = {true};  // the packages in the list go
  Add({"/t/menus.trc"}, 2);
  ASSERT_TRUE(Process());
  EXPECT_EQ(PaneLines(), (Items{"menus.trc: 3 blocks into " + JoinPath(dir.path(), "menus.txt"),
                                "Done: 1 file, 3 blocks, 0.5 s; result log " +
                                    JoinPath(dir.path(), "result.log")}));
}

// The packages lie in a folder of their own: rebuilt into the output folder, none replaces its
// source.
TEST_F(WindowReportTest, ReplayReportsWhatEachLogRebuiltAndWrote) {
  dir.Write(dir.File("src/a.dat"), "");
  dir.Write(dir.File("src/b.dat"), "");
  dir.Write(dir.File("result.log"), "#Format: DAT\r\n#Source: " + dir.File("src/a.dat") +
                                        "\r\n#Format: DAT\r\n#Source: " + dir.File("src/b.dat") +
                                        "\r\n#Format: TRC\r\n#Source: " + dir.File("m.trc") +
                                        "\r\n");
  handlers.EntriesPerPackage = 0;
  Add({dir.File("result.log")}, 4);
  ASSERT_TRUE(Process());
  EXPECT_EQ(PaneLines(), (Items{"result.log: 2 packages rebuilt into " + dir.path() +
                                    "; 3 blocks written into /game/game.exe",
                                "Done: 1 file, 2 packages rebuilt, 3 blocks written, 0.5 s"}));
}

TEST_F(WindowReportTest, StopAndErrorsAreReportedWithTheFileTheyEndedAt) {
  // Stop in the middle of a replay: the log's line says it was cut short.
  dir.Write(dir.File("src/a.dat"), "");
  dir.Write(dir.File("result.log"), "#Format: DAT\r\n#Source: " + dir.File("src/a.dat") +
                                        "\r\n#Source: " + dir.File("src/a.dat") + "\r\n");
  handlers.EntriesPerPackage = 0;
  handlers.During = [&](THandlerHost&) { form.Invoke(&TMainForm::StopClick); };
  Add({dir.File("result.log")}, 4);
  ASSERT_TRUE(Process());
  EXPECT_EQ(PaneLines(), (Items{"result.log: 1 package rebuilt into " + dir.path() +
                                    ", then stopped before the rest of the file",
                                "Stopped: 1 of 1 file, 1 package rebuilt, 0.5 s"}));
  EXPECT_EQ(toolkit.Messages.back().Text, TMainForm::kStoppedText);

  // Stop during the first of three packages: the two others are not handled.
  handlers.EntriesPerPackage = 2;
  toolkit.ReplaceAnswers = {true};  // the result log in the list goes
  Add({"/g/a.dat", "/g/b.dat", "/g/c.dat"}, 1);
  ASSERT_TRUE(Process());
  EXPECT_EQ(PaneLines(), (Items{"a.dat: 2 entries into " + dir.path(),
                                "Stopped: 1 of 3 files, 2 entries, 0.5 s; result log " +
                                    JoinPath(dir.path(), "result.log")}));

  // An error in the second file: the result log of the first is written all the same.
  handlers.During = nullptr;
  handlers.FailOn["/g/b.dat"] = "Stream read error";
  EXPECT_FALSE(Process());
  EXPECT_EQ(PaneLines(),
            (Items{"a.dat: 2 entries into " + dir.path(), "b.dat: failed: Stream read error",
                   "Failed: 1 of 3 files, 2 entries, 0.5 s; result log " +
                       JoinPath(dir.path(), "result.log")}));

  // The result log cannot be written.
  handlers.FailOn.clear();
  form.Invoke(&TMainForm::BClearAllClick);
  Add({"/g/a.dat"}, 1);
  EXPECT_TRUE(dir.Files.Remove(dir.File("result.log")));
  dir.MakeDirs(dir.File("result.log"));
  EXPECT_FALSE(Process());
  EXPECT_EQ(PaneLines(), (Items{"a.dat: 2 entries into " + dir.path(),
                                "Failed: 1 of 1 file, 2 entries, 0.5 s; Cannot create file " +
                                    JoinPath(dir.path(), "result.log") + ": is a directory"}));
  EXPECT_EQ(
      form.CurrentMessage.Caption,
      "Failed: Cannot create file " + JoinPath(dir.path(), "result.log") + ": is a directory");
}

TEST_F(WindowReportTest, TheReportStartsOnALineOfItsOwnAfterTextTypedDuringTheRun) {
  handlers.During = [&](THandlerHost&) { form.Results.Text += "a note"; };
  Add({"/g/a.dat"}, 1);
  ASSERT_TRUE(Process());
  EXPECT_EQ(PaneLines(), (Items{"a note", "a.dat: 2 entries into " + dir.path(),
                                "Done: 1 file, 2 entries, 0.5 s; result log " +
                                    JoinPath(dir.path(), "result.log")}));
}

}  // namespace
}  // namespace skerrow
