// The README's walkthrough of the demo game, run as a user runs it: skerrow-make-demo, then
// skerrow-batch for both round trips.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support/run_batch.h"
#include "support/temp_dir.h"

#ifndef SKERROW_MAKE_DEMO_PATH
#define SKERROW_MAKE_DEMO_PATH "skerrow-make-demo"
#endif

namespace skerrow {
namespace {

using testing::Native;
using testing::ReadFile;
using testing::RunBatch;
using testing::TempDir;
using testing::WriteFile;

std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

std::string BlockText(const std::vector<std::string>& values) {
  std::vector<std::string> lines;
  for (size_t n = 0; n < values.size(); ++n) {
    const std::string section = "Block#" + std::to_string(n);
    lines.insert(lines.end(),
                 {"[" + section + "]", "Value=" + values[n], "[End of " + section + "]"});
  }
  return CrLfLines(lines);
}

class DemoWalkthrough : public ::testing::Test {
 protected:
  DemoWalkthrough() {
    const auto made = testing::RunProgram(SKERROW_MAKE_DEMO_PATH, {Demo("")});
    EXPECT_EQ(made.ExitCode, 0) << made.Err;
  }

  // Runs skerrow-batch in the scratch folder and expects it to complete.
  void Run(const std::vector<std::string>& args) {
    const auto result = RunBatch(args, dir_.path());
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, "Operation complete!\n");
  }

  std::string Demo(const std::string& name) const { return dir_.File("demo/" + name); }
  std::string File(const std::string& name) const { return dir_.File(name); }

  TempDir dir_;
};

TEST_F(DemoWalkthrough, PackagesComeBackWithTheEditedEntry) {
  Run({"--out", "work", "demo/game/data/menu.dat", "demo/game/data/sounds.dat"});
  ASSERT_EQ(ReadFile(File("work/txt/00000001.txt")),
            "Welcome to Mudflap Moto!\r\nMind the puddles.\r\n");
  EXPECT_TRUE(testing::Exists(File("work/wav/00000001.wav")));
  WriteFile(File("work/txt/00000001.txt"), "Willkommen bei Mudflap Moto!\r\n");

  Run({"--out", "out", "work/result.log"});
  EXPECT_EQ(ReadFile(File("out/sounds.dat")), ReadFile(Demo("game/data/sounds.dat")));
  EXPECT_NE(ReadFile(File("out/menu.dat")), ReadFile(Demo("game/data/menu.dat")));

  Run({"--out", "check", "out/menu.dat"});
  EXPECT_EQ(ReadFile(File("check/txt/00000001.txt")), "Willkommen bei Mudflap Moto!\r\n");
  EXPECT_EQ(ReadFile(File("check/tga/00000000.tga")), ReadFile(File("work/tga/00000000.tga")));
}

TEST_F(DemoWalkthrough, TextGoesIntoTheExecutableAndComesBack) {
  const std::string exe_path = Demo("game/mudflap.exe");
  const std::string original = ReadFile(exe_path);

  Run({"--out", "work", "demo/text/menus.trc"});
  EXPECT_EQ(ReadFile(File("work/menus.txt")),
            BlockText({"START RACE", "OPTIONS", "QUIT", "PRESS START", ""}));
  const std::string vals = ReadFile(File("work/Vals.txt"));
  EXPECT_EQ(vals.rfind("[Block#3]\r\nValue 0.0=-0.225000\r\nValue 0.1=0.800000\r\n", 0), 0u)
      << vals;
  EXPECT_NE(vals.find("Value 9.5=0.000000\r\n[End of Block#3]\r\n"), std::string::npos);

  // (Written rather than copied: mingw's copy_file refuses to overwrite.)
  WriteFile(File("work/menus.txt"), ReadFile(Demo("text/menus-edited.txt")));
  Run({"--out", "work", "work/result.log"});
  const std::string patched = ReadFile(exe_path);
  ASSERT_EQ(patched.size(), original.size());
  EXPECT_NE(patched, original);
  // Only the blocks and the glyph positions before them changed.
  EXPECT_EQ(patched.substr(0, 0x200), original.substr(0, 0x200));
  EXPECT_EQ(patched.substr(0x250, 0x2E0 - 0x250), original.substr(0x250, 0x2E0 - 0x250));
  EXPECT_EQ(patched.substr(0x300 + 10 * 0x1C), original.substr(0x300 + 10 * 0x1C));

  // Text blocks come back exactly; in the glyph block the underscore, a blank through the code
  // table, was stored as a wider step and comes back as the blank that stands for one.
  Run({"--out", "check", "demo/text/menus.trc"});
  EXPECT_EQ(ReadFile(File("check/menus.txt")),
            BlockText({"GO RACING", "SETTINGS", "EXIT", "PUSH BUTTON", ""}));
}

TEST_F(DemoWalkthrough, Utf8EditGoesThroughTheTableFile) {
  const std::string exe_path = Demo("game/mudflap.exe");
  const std::string original = ReadFile(exe_path);

  // Through menus.tbl the blank, and the wider step of a glyph block, show as "_".
  Run({"--out", "work", "demo/text/menus-utf8.trc"});
  EXPECT_EQ(ReadFile(File("work/menus-utf8.txt")),
            BlockText({"START_RACE", "OPTIONS", "QUIT", "PRESS_START", ""}));

  // Saved as UTF-8 with a byte order mark, as some editors do.
  WriteFile(File("work/menus-utf8.txt"),
            "\xEF\xBB\xBF" + BlockText({"CAFé_RACE", "RéGLAGES", "FIN", "APPUYEZ_SUR", ""}));
  Run({"--out", "work", "work/result.log"});
  EXPECT_EQ(ReadFile(exe_path).substr(0x200, 0x20), "CAF\x80 RACE" + std::string(0x20 - 9, '\0'));
  EXPECT_EQ(ReadFile(exe_path + ".bak"), original);

  Run({"--out", "check", "demo/text/menus-utf8.trc"});
  EXPECT_EQ(ReadFile(File("check/menus-utf8.txt")),
            BlockText({"CAFé_RACE", "RéGLAGES", "FIN", "APPUYEZ_SUR", ""}));

  // Another insertion leaves the copy as the original.
  WriteFile(File("work/menus-utf8.txt"), BlockText({"GO", "SET", "END", "GO", ""}));
  Run({"--out", "work", "work/result.log"});
  EXPECT_EQ(ReadFile(exe_path).substr(0x200, 3), std::string("GO\0", 3));
  EXPECT_EQ(ReadFile(exe_path + ".bak"), original);

  // The demo's table is what --make-table makes of its binary table.
  const auto made = RunBatch({"--make-table", "demo/text/codes.bin"}, dir_.path());
  EXPECT_EQ(made.ExitCode, 0);
  EXPECT_EQ(made.Out, ReadFile(Demo("text/menus.tbl")));
}

// Every file below folder, by its path, with its bytes.
std::map<std::string, std::string> Tree(const std::string& folder) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    tree[entry.path().string()] = entry.is_regular_file() ? ReadFile(entry.path().string()) : "/";
  }
  return tree;
}

// A translator's log that puts the text of both descriptions back, both with texts too long for
// their blocks: the check lists the problems of both, and neither it nor the run changes a file.
TEST_F(DemoWalkthrough, ProblemsInTwoDescriptionsAreAllListedAndNothingIsWritten) {
  Run({"--out", "work", "demo/text/menus.trc"});
  Run({"--out", "work", "demo/text/menus-utf8.trc"});
  WriteFile(File("work/menus.txt"), BlockText({"START A VERY LONG RACE ACROSS THE MUD", "OPTIONS",
                                               "QUIT", "PRESS START NOW", ""}));
  WriteFile(File("work/menus-utf8.txt"),
            BlockText({"START_RACE", "OPTIONS_AND_MORE_OPTIONS_THAN_FIT", "QUIT", "PRESS", ""}));
  WriteFile(File("work/both.log"),
            CrLfLines({"#Format: TRC", "#Source: " + Demo("text/menus.trc"), "#Format: TRC",
                       "#Source: " + Demo("text/menus-utf8.trc")}));
  const auto before = Tree(dir_.path());

  const auto check = RunBatch({"--check", "--out", "work", "work/both.log"}, dir_.path());
  EXPECT_EQ(check.ExitCode, 1);
  EXPECT_EQ(check.Err, "");
  EXPECT_NE(check.Out.find("both.log: menus.trc: menus.txt:2: Block#0: 37 bytes, the block holds "
                           "32 (5 over)\n"),
            std::string::npos)
      << check.Out;
  EXPECT_NE(check.Out.find("both.log: menus.trc: menus.txt:11: Block#3: 13 letters, the block "
                           "holds 10 (3 over)\n"),
            std::string::npos)
      << check.Out;
  EXPECT_NE(check.Out.find("both.log: menus-utf8.trc: menus-utf8.txt:5: Block#1: 33 bytes, the "
                           "block holds 32 (1 over)\n"),
            std::string::npos)
      << check.Out;
  EXPECT_NE(check.Out.find("Check: 1 file; 3 problems found; a run would write nothing\n"),
            std::string::npos)
      << check.Out;
  EXPECT_EQ(Tree(dir_.path()), before);

  // The run finds the same before it writes, and writes nothing anywhere.
  const auto run = RunBatch({"--out", "work", "work/both.log"}, dir_.path());
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Out, "");
  EXPECT_NE(run.Err.find("skerrow-batch: both.log: menus-utf8.trc: menus-utf8.txt:5: Block#1: "),
            std::string::npos)
      << run.Err;
  EXPECT_EQ(Tree(dir_.path()), before);
}

// Extracting the text and putting it back unedited changes no byte of the executable, through
// the binary code table and through the table file alike.
TEST_F(DemoWalkthrough, AnUneditedRoundTripChangesNoByte) {
  const std::string exe_path = Demo("game/mudflap.exe");
  const std::string original = ReadFile(exe_path);
  for (const std::string description : {"menus", "menus-utf8"}) {
    SCOPED_TRACE(description);
    const std::string work = "work-" + description;
    Run({"--out", work, "demo/text/" + description + ".trc"});
    Run({"--out", work, work + "/result.log"});
    EXPECT_EQ(ReadFile(exe_path), original);
  }
}

TEST_F(DemoWalkthrough, BadBlockLeavesTheExecutableAlone) {
  const std::string exe_path = Demo("game/mudflap.exe");
  const std::string original = ReadFile(exe_path);
  Run({"--out", "bad", "demo/text/broken.trc"});  // reading the misplaced block does no harm

  const auto result = RunBatch({"--out", "bad", "bad/result.log"}, dir_.path());
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.Err.find("Block#3: the letter positions before the block would lie before "
                            "the start of the executable"),
            std::string::npos)
      << result.Err;
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(ReadFile(exe_path), original);
}

// --verbose prints the run's report to stderr: what every handler wrote, and where.
TEST_F(DemoWalkthrough, VerboseReportsWhatEachFileGaveAndWhere) {
  // The report's lines, its closing line's time left out.
  const auto report = [&](const std::vector<std::string>& args) {
    const auto result = RunBatch(args, dir_.path());
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Out, "Operation complete!\n");  // stdout is unchanged
    std::string lines = result.Err;
    const size_t time =
        lines.find(" s; ") != std::string::npos ? lines.find(" s; ") : lines.rfind(" s\n");
    const size_t comma = lines.rfind(", ", time);
    return lines.erase(comma, time + 2 - comma);
  };
  const std::string work = File("work"), out = File("out");
  EXPECT_EQ(report({"--verbose", "--out", "work", "demo/game/data/menu.dat",
                    "demo/game/data/sounds.dat"}),
            "menu.dat: 3 entries into " + work + "\nsounds.dat: 2 entries into " + work +
                "\nDone: 2 files, 5 entries; result log " + work + Native("/result.log") + "\n");
  EXPECT_EQ(report({"--out", "out", "-v", "work/result.log"}),
            "result.log: 2 packages rebuilt into " + out + "\nDone: 1 file, 2 packages rebuilt\n");
  EXPECT_EQ(report({"--verbose", "--out", "work", "demo/text/menus.trc"}),
            "menus.trc: 4 blocks into " + work + Native("/menus.txt") +
                "\nDone: 1 file, 4 blocks; result log " + work + Native("/result.log") + "\n");
  // Before the insertion, how full its blocks are: the totals, then the blocks 90 % full. The
  // log of work names the packages and the text alike: its replay rebuilds the one and puts
  // the other back.
  EXPECT_EQ(report({"--verbose", "--out", "work", "work/result.log"}),
            "menus.trc: room: text blocks 21 of 80 bytes (26 %); glyph blocks 10 of 10 letters "
            "(100 %); 90 % full or over: Block#3 10/10 letters\n"
            "result.log: 2 packages rebuilt into " +
                work + "; 4 blocks written into " + Demo("") + Native("/game/mudflap.exe") +
                " (original kept as " + Demo("") + Native("/game/mudflap.exe.bak") +
                ")\nDone: 1 file, 2 packages rebuilt, 4 blocks written\n");
  // Without --verbose nothing but the closing message.
  EXPECT_EQ(RunBatch({"--out", "work", "demo/text/menus.trc"}, dir_.path()).Err, "");
}

}  // namespace
}  // namespace skerrow
