// The run engine without a window: planning writes nothing, a run tells its observer what it
// does in order, an error names the file it came from, and runs on one engine start afresh.
#include <gtest/gtest.h>

#include "app/run_engine.h"
#include "platform/error_reasons.h"
#include "platform/paths.h"
#include "support/memory_dir.h"
#include "support/package_builder.h"
#include "support/recording_handlers.h"
#include "support/recording_observer.h"

namespace skerrow {
namespace {

using testing::TMemoryDir;
using testing::TRecordingHandlers;
using testing::TRecordingObserver;
using Items = std::vector<std::string>;

class RunEngineTest : public ::testing::Test {
 protected:
  RunEngineTest() : engine(dir.Files, handlers) {}

  TRunResult Run(TInputKind kind, Items files, const std::string& out) {
    return engine.Run(engine.Plan({kind, std::move(files), out}), observer);
  }

  TMemoryDir dir;
  TRecordingHandlers handlers;
  TRecordingObserver observer;
  TRunEngine engine;
};

TEST_F(RunEngineTest, PlanningWritesNothingAndTheRunMakesTheFolder) {
  const std::string out = dir.File("new/deeper");
  const TRunPlan plan = engine.Plan({TInputKind::kPackage, {"a.dat"}, out});
  EXPECT_TRUE(plan.MakesOutputDir);
  EXPECT_EQ(plan.ResultLog, JoinPath(out, "result.log"));
  EXPECT_FALSE(dir.Exists(dir.File("new")));
  EXPECT_EQ(dir.Files.WorkingFolder(), dir.path());

  const TRunResult result = engine.Run(plan, observer);
  EXPECT_TRUE(dir.Files.IsFolder(out));
  EXPECT_EQ(result.FilesDone, 1);
  EXPECT_FALSE(result.Stopped);
  EXPECT_EQ(result.ResultLog, plan.ResultLog);
  EXPECT_EQ(dir.Read(plan.ResultLog), "#Format: DAT\r\n#Source: a.dat\r\n");
  EXPECT_FALSE(engine.Running());
}

TEST_F(RunEngineTest, ReplaysPlanNoResultLog) {
  const TRunPlan plan = engine.Plan({TInputKind::kLog, {dir.File("a.log")}, dir.path()});
  EXPECT_EQ(plan.ResultLog, "");
  EXPECT_FALSE(plan.MakesOutputDir);
}

TEST_F(RunEngineTest, TellsItsObserverEachFileInOrderAndClosesWithItsReport) {
  handlers.EntriesPerPackage = 2;
  std::vector<bool> runningDuring;
  handlers.During = [&](THandlerHost& host) {
    runningDuring.push_back(engine.Running());
    host.SetStatus("working");
  };
  Run(TInputKind::kPackage, {"a.dat", "b.dat"}, dir.path());
  EXPECT_EQ(observer.Started, (Items{"a.dat", "b.dat"}));
  EXPECT_EQ(observer.Finished, (Items{"a.dat", "b.dat"}));
  EXPECT_EQ(runningDuring, (std::vector<bool>{true, true}));
  ASSERT_EQ(observer.Lines.size(), 3u);
  EXPECT_EQ(observer.Lines[0], "a.dat: 2 entries into " + dir.path());
  EXPECT_EQ(observer.Lines[2].rfind("Done: 2 files, 4 entries, ", 0), 0u);
  // The status line is emptied and both bars are back at 0 once the run is over.
  EXPECT_EQ(observer.Statuses.back(), "");
  EXPECT_EQ(observer.FileBar.Position, 0);
  EXPECT_EQ(observer.TotalBar.Position, 0);
  EXPECT_EQ(engine.ResultLines().Lines(),
            (Items{"#Format: DAT", "#Source: a.dat", "entry 0 of a.dat", "entry 1 of a.dat",
                   "#Format: DAT", "#Source: b.dat", "entry 0 of b.dat", "entry 1 of b.dat"}));
}

// The run still writes the result log of the files it finished, as Stop does, and says so.
TEST_F(RunEngineTest, AnErrorNamesTheFileItCameFromAfterTheReportSaidSo) {
  handlers.FailOn["b.trc"] = "Stream read error";
  try {
    Run(TInputKind::kText, {"a.trc", "b.trc", "c.trc"}, dir.path());
    FAIL() << "no error";
  } catch (const TRunError& error) {
    EXPECT_EQ(std::string(error.what()), "Stream read error");
    EXPECT_EQ(error.File(), "b.trc");
    EXPECT_EQ(error.StatusText(),
              "Failed at b.trc: Stream read error; result log of 1 file written");
  }
  EXPECT_EQ(observer.Finished, Items{"a.trc"});
  ASSERT_EQ(observer.Lines.size(), 3u);
  EXPECT_EQ(observer.Lines[1], "b.trc: failed: Stream read error");
  EXPECT_EQ(observer.Lines[2].rfind("Failed: 1 of 3 files", 0), 0u);
  const std::string log = JoinPath(dir.path(), "result.log");
  EXPECT_TRUE(observer.Lines[2].ends_with("; result log " + log));
  EXPECT_EQ(dir.Read(log), "#Format: TRC\r\n#Source: a.trc\r\n");
  EXPECT_FALSE(engine.Running());

  // A failure at the first file leaves no log: there is nothing to replay.
  handlers.FailOn["a.trc"] = "Stream read error";
  EXPECT_TRUE(dir.Files.Remove(log));
  try {
    Run(TInputKind::kText, {"a.trc"}, dir.path());
    FAIL() << "no error";
  } catch (const TRunError& error) {
    EXPECT_EQ(error.StatusText(), "Failed at a.trc: Stream read error");
  }
  EXPECT_FALSE(dir.Exists(log));
}

// Problems the check finds in two inputs: the run hands nothing to a handler, writes no result
// log, reports every problem and says how many it found; the error is the first problem.
TEST_F(RunEngineTest, ARunWhoseCheckFindsProblemsWritesNothing) {
  handlers.CheckProblems["a.dat"] = "Stream read error";
  handlers.CheckProblems["c.dat"] = "Cannot open file c.dat";
  try {
    Run(TInputKind::kPackage, {"a.dat", "b.dat", "c.dat"}, dir.path());
    FAIL() << "no error";
  } catch (const TRunError& error) {
    EXPECT_EQ(std::string(error.what()),
              "a.dat: Stream read error (and 1 more problem; nothing was written)");
    EXPECT_EQ(error.File(), "");
    EXPECT_EQ(error.Problems().size(), 2u);
  }
  EXPECT_TRUE(handlers.Calls.empty());
  EXPECT_TRUE(observer.Started.empty());
  EXPECT_FALSE(dir.Exists(dir.File("result.log")));
  ASSERT_EQ(observer.Lines.size(), 3u);
  EXPECT_EQ(observer.Lines[0], "a.dat: Stream read error");
  EXPECT_EQ(observer.Lines[1], "c.dat: Cannot open file c.dat");
  EXPECT_EQ(observer.Lines[2].rfind("Failed: 0 of 3 files, nothing written, ", 0), 0u);
  EXPECT_NE(observer.Lines[2].find("; 2 problems found"), std::string::npos);
}

TEST_F(RunEngineTest, AResultLogThatCannotBeWrittenFailsOutsideAnyFile) {
  dir.MakeDirs(dir.File("result.log"));
  try {
    Run(TInputKind::kPackage, {"a.dat"}, dir.path());
    FAIL() << "no error";
  } catch (const TRunError& error) {
    EXPECT_EQ(error.File(), "");
    EXPECT_EQ(error.StatusText(), "Failed: Cannot create file " +
                                      JoinPath(dir.path(), "result.log") + ": is a directory");
  }
}

// The entry files an extraction wrote go on the disk before the result log that names them: a
// volume that cannot be flushed leaves no log, and says so.
TEST_F(RunEngineTest, EntryFilesThatCannotBeFlushedLeaveNoResultLog) {
  dir.Files.FailFolderSyncs(0);
  try {
    Run(TInputKind::kPackage, {"a.dat"}, dir.path());
    FAIL() << "no error";
  } catch (const TRunError& error) {
    EXPECT_EQ(error.File(), "");
    EXPECT_EQ(error.StatusText(),
              "Failed: Stream write error: " + JoinPath(dir.path(), "result.log") + ": " +
                  reasons::kInputOutput);
  }
  EXPECT_FALSE(dir.Files.Exists(JoinPath(dir.path(), "result.log")));
}

TEST_F(RunEngineTest, StopEndsTheRunAfterTheFileInHandAndTheNextRunStartsAfresh) {
  observer.OnProcessMessages = [&] { engine.RequestStop(); };
  TRunResult result = Run(TInputKind::kPackage, {"a.dat", "b.dat"}, dir.path());
  EXPECT_TRUE(result.Stopped);
  EXPECT_EQ(result.FilesDone, 1);
  EXPECT_EQ(observer.Lines.back().rfind("Stopped: 1 of 2 files", 0), 0u);
  // Stop pressed during the last file ends nothing early.
  result = Run(TInputKind::kPackage, {"c.dat"}, dir.path());
  EXPECT_FALSE(result.Stopped);
  EXPECT_EQ(engine.ResultLines().Lines(), (Items{"#Format: DAT", "#Source: c.dat"}));
}

TEST_F(RunEngineTest, ProjectListsGiveTheirLogsAndAListThatCannotBeReadGivesNone) {
  dir.Write(dir.File("a.lst"), "one.log\r\ntwo.log\r\n");
  dir.Write(dir.File("b.lst"), "three.log\n");
  EXPECT_EQ(
      TRunEngine::RunFilesOf(dir.Files, TInputKind::kList, {dir.File("a.lst"), dir.File("b.lst")}),
      (Items{"one.log", "two.log", "three.log"}));
  EXPECT_EQ(TRunEngine::RunFilesOf(dir.Files, TInputKind::kPackage, {"x.lst"}), Items{"x.lst"});
  EXPECT_THROW(TRunEngine::RunFilesOf(dir.Files, TInputKind::kList, {dir.File("gone.lst")}), Error);
}

// The engine with the real handlers: an extraction and the replay of its log give the
// package back byte for byte, and nothing is left open.
TEST(RunEngine, ExtractsAndRebuildsAPackageWithTheRealHandlers) {
  TMemoryDir dir;
  const std::string package = testing::BuildPackage({{"a.tga", "one"}, {"b.wav", "two"}});
  dir.Write(dir.File("game/p.dat"), package);
  TRunEngine engine(dir.Files);
  TRecordingObserver observer;
  engine.Run(engine.Plan({TInputKind::kPackage, {dir.File("game/p.dat")}, dir.File("work")}),
             observer);
  dir.Write(dir.File("work/tga/00000000.tga"), "edited");
  engine.Run(engine.Plan({TInputKind::kLog, {dir.File("work/result.log")}, dir.File("out")}),
             observer);
  EXPECT_EQ(dir.Read(dir.File("game/p.dat")), package);
  const std::string rebuilt = dir.Read(dir.File("out/p.dat"));
  EXPECT_NE(rebuilt.find("edited"), std::string::npos);
  EXPECT_EQ(rebuilt.find("one"), std::string::npos);
  EXPECT_EQ(dir.Files.OpenStreams(), 0);
  EXPECT_EQ(observer.Lines.back().rfind("Done: 1 file, 1 package rebuilt", 0), 0u);
}

}  // namespace
}  // namespace skerrow
