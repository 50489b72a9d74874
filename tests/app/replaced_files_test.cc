// An extraction never replaces what the user may have made: the files it would replace with
// other bytes are found before it writes, and it goes on only when allowed; the result log of a
// folder that serves several runs keeps the other sources' sections; and a run that fails while
// writing still leaves the result log of what it finished. The real handlers, in memory.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "app/main_form.h"
#include "app/replace_question.h"
#include "app/run_engine.h"
#include "platform/paths.h"
#include "support/exe_builder.h"
#include "support/memory_dir.h"
#include "support/package_builder.h"
#include "support/recording_observer.h"
#include "support/scripted_toolkit.h"
#include "support/section_file_writer.h"

namespace skerrow {
namespace {

using testing::BuildPackage;
using Items = std::vector<std::string>;

// An observer that answers the Replace question as told, and records each time it was asked.
class TAnsweringObserver : public testing::TRecordingObserver {
 public:
  bool Replace = false;
  std::vector<std::pair<std::string, Items>> Asked;
  std::function<void()> WhileAsked;  // what happens while the question waits for its answer
  bool ConfirmReplace(const std::string& folder, const Items& files) override {
    Asked.emplace_back(folder, files);
    if (WhileAsked) WhileAsked();
    return Replace;
  }
};

class ReplacedFiles : public ::testing::Test {
 protected:
  ReplacedFiles() {
    dir.Write(A(), kA);
    dir.Write(B(), kB);
    // A description whose one text block reads "HELLO" out of the executable.
    // Its Target is the block text file the extraction writes, for the replay.
    testing::SectionFileWriter description;
    description
        .Init({{"Source", dir.File("game/game.exe")},
               {"Target", W("menus.txt")},
               {"CodeTable", dir.File("game/codes.bin")}})
        .Block(0, 0x10, 8, 1);
    dir.Write(Trc(), description.Text());
    dir.Write(dir.File("game/codes.bin"), testing::IdentityCodeTable());
    dir.Write(dir.File("game/game.exe"),
              testing::ExeBuilder(0x40).Bytes(0x10, std::string("HELLO\0\0\0", 8)).Data());
  }

  TRunResult Run(TInputKind kind, Items files, bool overwrite = false) {
    TRunRequest request{kind, std::move(files), Work(), overwrite};
    return engine.Run(engine.Plan(request), observer);
  }
  // The files the run was refused for, or none when it ran.
  Items Refused(TInputKind kind, Items files) {
    try {
      Run(kind, std::move(files));
    } catch (const TRunError& error) {
      return error.Replaced();
    }
    return {};
  }

  std::string A() const { return dir.File("game/a.dat"); }
  std::string B() const { return dir.File("game/b.dat"); }
  std::string Trc() const { return dir.File("game/menus.trc"); }
  std::string Work() const { return dir.File("work"); }
  std::string W(const std::string& place) const { return JoinPath(Work(), Native(place)); }
  static std::string Native(std::string path) {
    for (char& c : path) c = c == '/' ? kPathSeparator : c;
    return path;
  }

  const std::string kA = BuildPackage({{"grass.tga", "green"}, {"menu.txt", "Start"}});
  const std::string kB = BuildPackage({{"sky.tga", "blue"}});
  testing::TMemoryDir dir;
  TRunEngine engine{dir.Files};
  TAnsweringObserver observer;
};

// Edited entry files are found (a change of size or of bytes alike), files that would get the
// bytes they hold are not, and the run writes nothing until it is allowed.
TEST_F(ReplacedFiles, AnExtractionAsksBeforeItReplacesEditedEntryFiles) {
  Run(TInputKind::kPackage, {A()});
  EXPECT_TRUE(observer.Asked.empty());
  // Extracting again over unchanged files asks nothing.
  Run(TInputKind::kPackage, {A()});
  EXPECT_TRUE(observer.Asked.empty());

  dir.Write(W("tga/00000000.tga"), "GREEN");       // same size, other bytes
  dir.Write(W("txt/00000001.txt"), "Start game");  // another size
  const std::string log = dir.Read(W("result.log"));
  EXPECT_EQ(Refused(TInputKind::kPackage, {A()}),
            (Items{W("tga/00000000.tga"), W("txt/00000001.txt")}));
  ASSERT_EQ(observer.Asked.size(), 1u);
  EXPECT_EQ(observer.Asked[0].first, Work());
  EXPECT_EQ(dir.Read(W("tga/00000000.tga")), "GREEN");
  EXPECT_EQ(dir.Read(W("txt/00000001.txt")), "Start game");
  EXPECT_EQ(dir.Read(W("result.log")), log);
  EXPECT_EQ(observer.Lines.back().rfind("Failed: 0 of 1 file, nothing written, ", 0), 0u);
  EXPECT_NE(
      observer.Lines.back().find("; 2 files in " + Work() + " would be replaced with other bytes"),
      std::string::npos);

  // Allowed by the question, or by the request: the entries are written again.
  observer.Replace = true;
  Run(TInputKind::kPackage, {A()});
  EXPECT_EQ(dir.Read(W("tga/00000000.tga")), "green");
  dir.Write(W("tga/00000000.tga"), "GREEN");
  observer.Asked.clear();
  Run(TInputKind::kPackage, {A()}, /*overwrite=*/true);
  EXPECT_TRUE(observer.Asked.empty());
  EXPECT_EQ(dir.Read(W("tga/00000000.tga")), "green");
}

// The time the question waits for its answer is no part of the run's time, whatever the answer.
TEST_F(ReplacedFiles, TheTimeTheQuestionWaitsIsNoPartOfTheRun) {
  TRunEngine::TClock::time_point now{};
  engine.Clock = [&] { return now; };
  Run(TInputKind::kPackage, {A()});
  dir.Write(W("tga/00000000.tga"), "GREEN");
  observer.WhileAsked = [&] { now += std::chrono::seconds(10); };
  EXPECT_EQ(Refused(TInputKind::kPackage, {A()}), Items{W("tga/00000000.tga")});
  EXPECT_EQ(observer.Lines.back().rfind("Failed: 0 of 1 file, nothing written, 0.0 s;", 0), 0u)
      << observer.Lines.back();
  observer.Replace = true;
  Run(TInputKind::kPackage, {A()});
  EXPECT_EQ(observer.Lines.back().rfind("Done: 1 file, 2 entries, 0.0 s;", 0), 0u)
      << observer.Lines.back();
}

// The check predicts the very paths the run writes: the second package of a run takes the
// clash name, so it is the clash name's file that counts.
TEST_F(ReplacedFiles, TheCheckComparesTheClashNamesThatTheRunWrites) {
  Run(TInputKind::kPackage, {A(), B()});
  EXPECT_EQ(dir.Read(W("tga/00000000_2.tga")), "blue");
  dir.Write(W("tga/00000000_2.tga"), "grey");
  EXPECT_EQ(Refused(TInputKind::kPackage, {A(), B()}), Items{W("tga/00000000_2.tga")});
  // a.dat's own entry 0 is unchanged and is not named.
}

// A block text file the translator edited is found; one that extraction would write again
// byte for byte is not. Vals.txt, which nothing reads back, never counts.
TEST_F(ReplacedFiles, ATextExtractionAsksBeforeItReplacesAnEditedBlockTextFile) {
  Run(TInputKind::kText, {Trc()});
  EXPECT_EQ(dir.Read(W("menus.txt")), "[Block#0]\r\nValue=HELLO\r\n[End of Block#0]\r\n");
  dir.Write(W("Vals.txt"), "notes");
  Run(TInputKind::kText, {Trc()});
  EXPECT_TRUE(observer.Asked.empty());

  dir.Write(W("menus.txt"), "[Block#0]\r\nValue=HALLO\r\n[End of Block#0]\r\n");
  EXPECT_EQ(Refused(TInputKind::kText, {Trc()}), Items{W("menus.txt")});
  EXPECT_EQ(dir.Read(W("menus.txt")), "[Block#0]\r\nValue=HALLO\r\n[End of Block#0]\r\n");
  // A longer file, whose start is what extraction writes, is edited too.
  dir.Write(W("menus.txt"), "[Block#0]\r\nValue=HELLO\r\n[End of Block#0]\r\nmore");
  EXPECT_EQ(Refused(TInputKind::kText, {Trc()}), Items{W("menus.txt")});
}

// One folder for the packages and the text, as the README's own examples use it: the text
// extraction keeps the packages' section of the log, and the packages extracted again keep the
// text's, so one replay of the log rebuilds the packages and puts the text back.
TEST_F(ReplacedFiles, OneFolderForSeveralRunsKeepsOneLogOfThemAll) {
  Run(TInputKind::kPackage, {A()});
  Run(TInputKind::kText, {Trc()});
  EXPECT_TRUE(observer.Asked.empty());
  const Items both = {"#Format: DAT",        "#Source: " + A(), W("tga/00000000.tga"),
                      W("txt/00000001.txt"), "#Format: TRC",    "#Source: " + Trc()};
  TStringList log;
  log.LoadFromFile(dir.Files, W("result.log"));
  EXPECT_EQ(log.Lines(), both);

  // The packages again: their section is the run's own, written after the kept one.
  Run(TInputKind::kPackage, {A()});
  log.LoadFromFile(dir.Files, W("result.log"));
  EXPECT_EQ(log.Lines(), (Items{both[4], both[5], both[0], both[1], both[2], both[3]}));

  // The replay rebuilds the package and writes the edited text into the executable.
  dir.Write(W("tga/00000000.tga"), "olive");
  dir.Write(W("menus.txt"), "[Block#0]\r\nValue=HOWDY\r\n[End of Block#0]\r\n");
  engine.Run(engine.Plan({TInputKind::kLog, {W("result.log")}, dir.File("out")}), observer);
  EXPECT_NE(dir.Read(dir.File("out/a.dat")).find("olive"), std::string::npos);
  EXPECT_NE(dir.Read(dir.File("game/game.exe")).find("HOWDY"), std::string::npos);
}

// A package extracted into a folder whose log names another package: the entry files of that
// package stay, the new package's clashing entries take the clash names beside them, and the
// log names both, as one run with both packages would have written.
TEST_F(ReplacedFiles, AnotherPackageLaterTakesClashNamesBesideTheKeptEntries) {
  Run(TInputKind::kPackage, {A()});
  dir.Write(W("tga/00000000.tga"), "edited green");
  Run(TInputKind::kPackage, {B()});
  EXPECT_TRUE(observer.Asked.empty());
  EXPECT_EQ(dir.Read(W("tga/00000000.tga")), "edited green");
  EXPECT_EQ(dir.Read(W("tga/00000000_2.tga")), "blue");
  TStringList log;
  log.LoadFromFile(dir.Files, W("result.log"));
  EXPECT_EQ(log.Lines(),
            (Items{"#Format: DAT", "#Source: " + A(), W("tga/00000000.tga"), W("txt/00000001.txt"),
                   "#Format: DAT", "#Source: " + B(), W("tga/00000000_2.tga")}));

  // A package of the same name from elsewhere (the game updated into another folder) takes the
  // place of the one the log names: the same files, the same section, and the edit is asked for.
  dir.Write(dir.File("update/a.dat"), BuildPackage({{"grass.tga", "lime"}}));
  EXPECT_EQ(Refused(TInputKind::kPackage, {dir.File("update/a.dat")}),
            Items{W("tga/00000000.tga")});
  Run(TInputKind::kPackage, {dir.File("update/a.dat")}, /*overwrite=*/true);
  log.LoadFromFile(dir.Files, W("result.log"));
  EXPECT_EQ(log.Lines(),
            (Items{"#Format: DAT", "#Source: " + B(), W("tga/00000000_2.tga"), "#Format: DAT",
                   "#Source: " + dir.File("update/a.dat"), W("tga/00000000.tga")}));
}

// A file at the result log's place that is no result log is the user's too; an empty one is
// nothing to lose.
TEST_F(ReplacedFiles, AResultLogPlaceHoldingSomethingElseIsAsked) {
  dir.Write(W("result.log"), "my notes\r\n");
  EXPECT_EQ(Refused(TInputKind::kPackage, {A()}), Items{W("result.log")});
  EXPECT_EQ(dir.Read(W("result.log")), "my notes\r\n");
  dir.Write(W("result.log"), "");
  EXPECT_EQ(Refused(TInputKind::kPackage, {A()}), Items{});
}

// A full disk on the second package: the first package's entries and a log naming them stay,
// the second's cut entry goes (which gives the log its room), the report says so, and the
// log's replay gives the first package back.
TEST_F(ReplacedFiles, ARunThatFailsWhileWritingLeavesTheLogOfWhatItFinished) {
  dir.Write(B(), BuildPackage({{"sky.tga", std::string(10000, 's')}}));
  dir.MakeDirs(Work());
  // a.dat's 10 bytes, 4096 bytes of b.dat's entry, and room for a small log once it is gone.
  dir.Files.LimitSpace(10 + 4096);
  try {
    Run(TInputKind::kPackage, {A(), B()});
    FAIL() << "no error";
  } catch (const TRunError& error) {
    EXPECT_EQ(error.File(), B());
    EXPECT_EQ(error.LoggedFiles(), 1);
    EXPECT_EQ(error.StatusText().rfind("Failed at b.dat: Stream write error", 0), 0u);
    EXPECT_TRUE(error.StatusText().ends_with("; result log of 1 file written"))
        << error.StatusText();
  }
  EXPECT_FALSE(dir.Exists(W("tga/00000000_2.tga")));
  EXPECT_EQ(dir.Read(W("tga/00000000.tga")), "green");
  TStringList log;
  log.LoadFromFile(dir.Files, W("result.log"));
  EXPECT_EQ(log.Lines(), (Items{"#Format: DAT", "#Source: " + A(), W("tga/00000000.tga"),
                                W("txt/00000001.txt")}));
  EXPECT_EQ(observer.Lines.back().rfind("Failed: 1 of 2 files, 2 entries, ", 0), 0u);
  EXPECT_NE(observer.Lines.back().find("; result log " + W("result.log")), std::string::npos);

  dir.Files.Heal();
  engine.Run(engine.Plan({TInputKind::kLog, {W("result.log")}, dir.File("out")}), observer);
  EXPECT_EQ(dir.Read(dir.File("out/a.dat")), kA);
  EXPECT_EQ(dir.Files.OpenStreams(), 0);
}

// The window asks, naming the folder, how many files and the first few. Cancel writes nothing
// and closes with no "complete" box; Replace runs the extraction.
TEST_F(ReplacedFiles, TheWindowAsksAndCancelWritesNothing) {
  testing::TScriptedToolkit toolkit;
  TMainForm form(toolkit, DefaultHandlers(), dir.Files);
  toolkit.DialogAnswers.push_back(testing::TScriptedToolkit::TDialogAnswer{{A()}, 1});
  ASSERT_TRUE(form.Invoke(&TMainForm::BAddLogClick));
  toolkit.FolderAnswers = {Work(), Work(), Work()};
  toolkit.YesNoAnswers = {true};  // create the folder
  ASSERT_TRUE(form.Invoke(&TMainForm::BProcessClick));
  EXPECT_EQ(toolkit.Questions.size(), 1u);  // only whether to create the folder

  dir.Write(W("tga/00000000.tga"), "GREEN");
  toolkit.ReplaceAnswers = {false};
  toolkit.Messages.clear();
  ASSERT_TRUE(form.Invoke(&TMainForm::BProcessClick));
  ASSERT_EQ(toolkit.Questions.size(), 2u);
  EXPECT_EQ(toolkit.Questions[1],
            "The folder " + Work() +
                " holds 1 file that this extraction would replace with other bytes:\n\n" +
                Native("tga/00000000.tga") + "\n\nReplace it? Cancel writes nothing.");
  EXPECT_TRUE(toolkit.Messages.empty());
  EXPECT_EQ(form.CurrentMessage.Caption, "Cancelled: nothing was written");
  EXPECT_EQ(dir.Read(W("tga/00000000.tga")), "GREEN");

  toolkit.ReplaceAnswers = {true};
  ASSERT_TRUE(form.Invoke(&TMainForm::BProcessClick));
  EXPECT_EQ(dir.Read(W("tga/00000000.tga")), "green");
  ASSERT_EQ(toolkit.Messages.size(), 1u);
  EXPECT_EQ(toolkit.Messages[0].Text, TMainForm::kCompleteText);
}

// The question names the first few files by their place in the folder and counts the rest.
TEST(ReplaceQuestion, NamesTheFirstFewAndCountsTheRest) {
  const std::string folder = JoinPath("/w", "gw");
  std::vector<std::string> files;
  for (int i = 0; i < 7; ++i) files.push_back(JoinPath(JoinPath(folder, "txt"), std::to_string(i)));
  files.push_back(JoinPath("/elsewhere", "menus.txt"));
  const std::string text = ReplaceQuestionText(folder, files);
  const std::string txt = std::string("txt") + kPathSeparator;
  EXPECT_EQ(text, "The folder " + folder +
                      " holds 8 files that this extraction would replace with other bytes:\n\n" +
                      txt + "0\n" + txt + "1\n" + txt + "2\n" + txt + "3\n" + txt +
                      "4\n... and 3 more\n\nReplace them? Cancel writes nothing.");
  EXPECT_EQ(ReplaceQuestionText(folder, {JoinPath("/elsewhere", "menus.txt")}),
            "The folder " + folder +
                " holds 1 file that this extraction would replace with other bytes:\n\n" +
                JoinPath("/elsewhere", "menus.txt") + "\n\nReplace it? Cancel writes nothing.");
}

}  // namespace
}  // namespace skerrow
