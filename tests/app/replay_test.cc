// The replay of result logs and project lists: keyword lines, the format in force, the source
// stream and the lines each handler consumes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/main_form.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "support/memory_dir.h"
#include "support/recording_handlers.h"
#include "support/recording_observer.h"
#include "support/scripted_toolkit.h"

namespace skerrow {
namespace {

using testing::THandlerCall;
using testing::TMemoryDir;
using testing::TRecordingHandlers;
using testing::TRecordingObserver;
using testing::TScriptedToolkit;
using Items = std::vector<std::string>;

// Checks how result logs and project lists are replayed, using recording handlers in place of the
// real rebuild and insertion, all on an in-memory folder. The fixture builds an engine and a main
// form over the same memory folder and recording handlers, so tests that drive the engine directly
// and tests that press the window's buttons record into one list of calls. A test writes log lines
// with CR LF, plans and runs a log replay into "out", and then compares the handler calls,
// statuses and bar values that were recorded. Tests that go through the form first queue dialog
// and folder answers in the scripted toolkit, then invoke the button handlers.
class ReplayTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so dir and handlers exist before engine and form take
  // them; FormCreate runs here so each test starts with a created form.
  ReplayTest() : engine(dir.Files, handlers), form(toolkit, handlers, dir.Files) {
    form.FormCreate();
  }

  // Writes a log of these lines (CR LF).
  std::string WriteLog(const Items& lines, const std::string& name = "run.log") {
    // Every line, the last included, ends in CR LF: {"a", "b"} becomes "a\r\nb\r\n".
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    dir.Write(dir.File(name), text);
    return dir.File(name);
  }
  // Replays a log on the engine, into the folder "out".
  void ReplayFile(const std::string& log) {
    // Plan runs the run's check before anything is written, so errors about the log or its sources
    // come from here as well as from Run.
    engine.Run(engine.Plan({TInputKind::kLog, {log}, dir.File("out")}), observer);
  }
  void Replay(const Items& lines) { ReplayFile(WriteLog(lines)); }
  // The default bytes only make the source exist and be readable; the recording handlers do not
  // parse them.
  std::string Source(const std::string& name, const std::string& bytes = "data") {
    dir.Write(dir.File(name), bytes);
    return dir.File(name);
  }
  std::vector<std::string> Handlers() const {
    std::vector<std::string> names;
    // Only the handler names are kept, so a test can compare the order of calls in one
    // expectation.
    for (const auto& call : handlers.Calls) names.push_back(call.Handler);
    return names;
  }

  TMemoryDir dir;
  TRecordingHandlers handlers;
  TRecordingObserver observer;
  TRunEngine engine;
  TScriptedToolkit toolkit;
  TMainForm form;
};

TEST_F(ReplayTest, PackageLogCallsTheRebuildWithItsOutputPathAndResumesBehindItsEntries) {
  const std::string a = Source("a.dat"), b = Source("b b.dat");
  // Each package handler consumes two lines, so the replay resumes at index 4, the second
  // "#Format: DAT".
  handlers.EntriesPerPackage = 2;
  Replay(
      {"#Format: DAT", "#Source: " + a, "e0", "e1", "#Format: DAT", "#Source: " + b, "f0", "f1"});
  ASSERT_EQ(handlers.Calls.size(), 2u);
  const THandlerCall& first = handlers.Calls[0];
  EXPECT_EQ(first.Handler, "RebuildPackage");
  EXPECT_EQ(first.Path, JoinPath(dir.File("out"), "a.dat"));
  // FirstLine is the zero-based index of the line after "#Source:": "#Format" 0, "#Source" 1, "e0"
  // 2.
  EXPECT_EQ(first.FirstLine, 2);
  EXPECT_EQ(first.Source, a);
  // A path with blanks is the whole argument, and so is its file name part.
  EXPECT_EQ(handlers.Calls[1].Path, JoinPath(dir.File("out"), "b b.dat"));
  // The second source sits at index 5 after the resumed format line, so its entries start at 6.
  EXPECT_EQ(handlers.Calls[1].FirstLine, 6);
  EXPECT_EQ(handlers.Calls[1].Source, b);
  EXPECT_EQ(dir.Files.OpenStreams(), 0);  // each source closed after its line
}

TEST_F(ReplayTest, ResumesAtTheReturnedLineSoMixedLogsKeepTheirFormats) {
  const std::string pkg = Source("p.dat"), trc = Source("t.trc");
  handlers.EntriesPerPackage = 1;
  // Indices: DAT 0, source 1, entry 2, TRC 3, source 4, DAT 5, source 6, entry 7; the TRC call is
  // followed by the DAT format line, and the third call starts at 7.
  Replay({"#Format: DAT", "#Source: " + pkg, "entry", "#Format: TRC", "#Source: " + trc,
          "#Format: DAT", "#Source: " + pkg, "entry"});
  EXPECT_EQ(Handlers(), (Items{"RebuildPackage", "InsertExeText", "RebuildPackage"}));
  EXPECT_EQ(handlers.Calls[1].Source, trc);
  EXPECT_EQ(handlers.Calls[2].FirstLine, 7);
}

TEST_F(ReplayTest, OnlyExactKeywordsCount) {
  const std::string src = Source("x.trc");
  const struct {
    const char* name;
    Items lines;
    Items calls;
  } cases[] = {
      {"lower-case keyword", {"#format: TRC", "#Source: " + src}, {}},
      {"glued keyword", {"#Format: TRC", "#Source:" + src}, {}},
      {"lower-case format name", {"#Format: trc", "#Source: " + src}, {}},
      {"no format name", {"#Format: ", "#Source: " + src}, {}},
      {"source before any format", {"#Source: " + src}, {}},
      {"target line is accepted and ignored",
       {"#Format: TRC", "#Target x", "#Source: " + src},
       {"InsertExeText"}},
      {"format name is its first word",
       {"#Format: TRC  trailing", "#Source: " + src},
       {"InsertExeText"}},
      {"tab as separator", {"#Format:\tTRC", "#Source:\t" + src}, {"InsertExeText"}},
      {"indented keyword lines", {"  #Format: TRC", "\t#Source: " + src}, {"InsertExeText"}},
      {"blank lines and plain paths",
       {"", "   ", src, "#Format: TRC", "#Source: " + src},
       {"InsertExeText"}},
      {"a later format line switches off", {"#Format: TRC", "#Format: ZIP", "#Source: " + src}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Calls are cleared between cases because the fixture's handlers persist across the loop.
    handlers.Calls.clear();
    Replay(c.lines);
    EXPECT_EQ(Handlers(), c.calls);
    if (!c.calls.empty()) {
      EXPECT_EQ(handlers.Calls[0].Source, src);
    }
  }
}

TEST_F(ReplayTest, SourceWithoutAFormatIsShownAndPassedOver) {
  // A folder stands at the source path; with no format in force it is only reported once in the
  // status and never opened.
  dir.MakeDirs(dir.File("folder.dat"));  // not even something that could be read
  Replay({"#Source: " + dir.File("folder.dat")});
  EXPECT_TRUE(handlers.Calls.empty());
  EXPECT_EQ(
      std::count(observer.Statuses.begin(), observer.Statuses.end(), "Processing folder.dat..."),
      1);
}

TEST_F(ReplayTest, MissingPackageEndsTheReplayWithCannotOpen) {
  const std::string missing = dir.File("gone.dat");
  try {
    Replay({"#Format: DAT", "#Source: " + missing, "entry"});
    FAIL() << "no error";
  } catch (const Error& e) {
    // Found by the run's check, which names the log and the source it came through.
    EXPECT_EQ(std::string(e.what()),
              "run.log: gone.dat: Cannot open file " + missing + ": no such file or directory");
  }
  EXPECT_TRUE(handlers.Calls.empty());
}

// The insertion reads its description itself, and says so when it is missing.
TEST_F(ReplayTest, MissingDescriptionIsLeftToTheInsertion) {
  Replay({"#Format: TRC", "#Source: " + dir.File("gone.trc")});
  ASSERT_EQ(handlers.Calls.size(), 1u);
  EXPECT_EQ(handlers.Calls[0].Source, dir.File("gone.trc"));
}

// A file in which no line is a format or source line is no result log: replaying it would do
// nothing, so the run says so instead of reporting success.
TEST_F(ReplayTest, ALogWithNothingToReplayIsRefused) {
  // An empty log and one made only of near-miss keywords are both refused by the check, so no
  // handler is called.
  for (const Items& lines : {Items{}, Items{"x", "#format: DAT", "# Source: a.dat"}}) {
    SCOPED_TRACE(lines.size());
    try {
      Replay(lines);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()),
                "run.log: nothing to replay: no line is a #Format: or #Source: line");
    }
  }
  EXPECT_TRUE(handlers.Calls.empty());
}

TEST_F(ReplayTest, PackageThatCannotBeReadIsRefused) {
  dir.MakeDirs(dir.File("folder.dat"));
  try {
    Replay({"#Format: DAT", "#Source: " + dir.File("folder.dat")});
    FAIL() << "no error";
  } catch (const Error& e) {
    // A folder in place of a package is refused the same way as a missing file, with the reason
    // reported by the file system.
    EXPECT_EQ(std::string(e.what()), "run.log: folder.dat: Cannot open file " +
                                         dir.File("folder.dat") + ": is a directory");
  }
}

TEST_F(ReplayTest, LongPathsAndWordsAreTakenWhole) {
  // Two 200-character folder names test that the source path is taken whole and not cut off at
  // some fixed length.
  const std::string folder = std::string(200, 'd') + "/" + std::string(200, 'e');
  dir.MakeDirs(dir.File(folder));
  const std::string src = Source(folder + "/x.trc");
  Replay({"#Format: TRC", "#Source: " + src});
  ASSERT_EQ(handlers.Calls.size(), 1u);
  EXPECT_EQ(handlers.Calls[0].Source, src);
}

TEST_F(ReplayTest, BarsFollowTheLines) {
  const struct {
    const char* name;
    Items lines;
    std::vector<int> total;  // Total after each line
  } cases[] = {
      {"one line", {"#Format: ZIP"}, {100}},
      {"two lines", {"#Format: TRC", "#Source: none"}, {0, 100}},
      {"five lines", {"#Format: ZIP", "b", "c", "d", "e"}, {0, 25, 50, 75, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    observer = TRecordingObserver();
    Replay(c.lines);
    // Pending messages run after every line, and once more when the log is done.
    std::vector<int> total = observer.TotalBarAtMessages;
    ASSERT_FALSE(total.empty());
    // The last recorded value comes from the message pass that runs once more when the log is
    // done, so it is dropped before comparing.
    total.pop_back();
    EXPECT_EQ(total, c.total);
    std::vector<int> perLine(c.lines.size());
    // The per-file bar holds the count of lines done: 1 after the first line, 2 after the second,
    // and so on.
    for (size_t i = 0; i < perLine.size(); ++i) perLine[i] = static_cast<int>(i + 1);
    std::vector<int> file = observer.FileBarAtMessages;
    file.pop_back();
    EXPECT_EQ(file, perLine);
    EXPECT_EQ(observer.Statuses.front(), "Processing run.log...");
  }
  // The per-file bar stops at its maximum.
  observer = TRecordingObserver();
  Items lines(102, "x");
  lines[0] = "#Format: ZIP";
  Replay(lines);
  EXPECT_EQ(observer.FileBarAtMessages[99], 100);
  EXPECT_EQ(observer.FileBarAtMessages[101], 100);
}

TEST_F(ReplayTest, HandlerErrorsAndTooFewLinesEndTheReplay) {
  const std::string src = Source("x.dat");
  // The handler throws on this source, which ends the replay before the second "#Source:" line is
  // reached, so exactly one call is recorded.
  handlers.FailOn[src] = "List index out of bounds (3)";
  EXPECT_THROW(Replay({"#Format: DAT", "#Source: " + src, "e0", "#Source: " + src}), Error);
  EXPECT_EQ(handlers.Calls.size(), 1u);
  // A log path that does not exist also ends the run with an Error.
  EXPECT_THROW(ReplayFile(dir.File("missing.log")), Error);
}

TEST_F(ReplayTest, ProjectListRunReplaysEveryNamedLogIntoTheOneFolder) {
  const std::string a = Source("a.dat"), b = Source("b.dat");
  handlers.EntriesPerPackage = 1;
  const std::string log1 = WriteLog({"#Format: DAT", "#Source: " + a, "x"}, "one.log");
  const std::string log2 = WriteLog({"#Format: DAT", "#Source: " + b, "y"}, "two.log");
  // The project list names one log per CR LF line; filter index 3 in the Add dialog marks it as a
  // list.
  dir.Write(dir.File("p.lst"), log1 + "\r\n" + log2 + "\r\n");
  toolkit.DialogAnswers.push_back(TScriptedToolkit::TDialogAnswer{{dir.File("p.lst")}, 3});
  form.Invoke(&TMainForm::BAddLogClick);
  dir.MakeDirs(dir.File("out"));
  toolkit.FolderAnswers.push_back(dir.File("out"));
  ASSERT_TRUE(form.Invoke(&TMainForm::BProcessClick));
  ASSERT_EQ(handlers.Calls.size(), 2u);
  EXPECT_EQ(handlers.Calls[0].Path, JoinPath(dir.File("out"), "a.dat"));
  EXPECT_EQ(handlers.Calls[1].Path, JoinPath(dir.File("out"), "b.dat"));
  // A replay writes no result log of its own into the output folder.
  EXPECT_FALSE(dir.Exists(dir.File("out/result.log")));
}

TEST_F(ReplayTest, StopEndsTheReplayAfterTheSourceLineInHand) {
  const std::string a = Source("a.trc");
  // Stop is pressed from inside the first handler call, so the replay ends once that source line
  // is done and the second one is never handled.
  handlers.During = [&](THandlerHost&) { form.Invoke(&TMainForm::StopClick); };
  WriteLog({"#Format: TRC", "#Source: " + a, "#Format: TRC", "#Source: " + a}, "s.log");
  toolkit.DialogAnswers.push_back(TScriptedToolkit::TDialogAnswer{{dir.File("s.log")}, 4});
  form.Invoke(&TMainForm::BAddLogClick);
  toolkit.FolderAnswers.push_back(dir.path());
  ASSERT_TRUE(form.Invoke(&TMainForm::BProcessClick));
  EXPECT_EQ(handlers.Calls.size(), 1u);
  EXPECT_TRUE(form.WasStopped());
}

// The lines a run checked are the lines it replays: a log changed after its check (here as
// its replay begins) does not change what the run does, and a long log is read only once.
TEST_F(ReplayTest, ReplaysTheLinesItsCheckRead) {
  struct TRewritingObserver : TRecordingObserver {
    std::function<void()> OnStart;
    void FileStarted(const std::string& path) override {
      TRecordingObserver::FileStarted(path);
      // Rewrites run.log at the moment the run starts the file, after its check has read it.
      OnStart();
    }
  } rewriting;
  const std::string a = Source("a.dat"), b = Source("b.dat");
  handlers.EntriesPerPackage = 1;
  const std::string log =
      WriteLog({"#Format: DAT", "#Source: " + a, "e0", "#Format: DAT", "#Source: " + b, "f0"});
  rewriting.OnStart = [&] { WriteLog({"#Format: DAT", "#Source: " + b, "g0"}); };
  engine.Run(engine.Plan({TInputKind::kLog, {log}, dir.File("out")}), rewriting);
  ASSERT_EQ(handlers.Calls.size(), 2u);
  EXPECT_EQ(handlers.Calls[0].Source, a);
  EXPECT_EQ(handlers.Calls[1].Source, b);
  // The second call still comes from the original lines, with b's entries at index 5, so the
  // rewritten content was never read.
  EXPECT_EQ(handlers.Calls[1].FirstLine, 5);
}

}  // namespace
}  // namespace skerrow
