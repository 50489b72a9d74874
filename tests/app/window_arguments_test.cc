// The window programs' command line: files to add as a drop adds them, --help and --version.
#include "app/window_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_dir.h"

namespace skerrow {
namespace {

using TAction = TWindowArguments::TAction;

// Relative names come back joined to /scratch, the working folder TMemoryDir's file system
// reports, and absolute names stay as given, in argument order.
TEST(WindowArguments, FilesAreMadeAbsoluteInTheirOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> files;
  };
  // After "--" nothing is read as an option, a lone "-" is a file name, and an empty argument is
  // dropped rather than made into a folder path.
  const Case cases[] = {
      {"nothing given", {}, {}},
      {"relative and absolute", {"b.dat", "/g/a.dat"}, {"/scratch/b.dat", "/g/a.dat"}},
      {"after -- every argument is a file",
       {"--", "--help", "-x.dat"},
       {"/scratch/--help", "/scratch/-x.dat"}},
      {"a lone dash is a file", {"-"}, {"/scratch/-"}},
      {"an empty argument names nothing", {"", "a.trc"}, {"/scratch/a.trc"}},
  };
  testing::TMemoryDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TWindowArguments parsed = ParseWindowArguments(c.args, "skerrow", dir.Files);
    EXPECT_EQ(parsed.Action, TAction::kOpen);
    EXPECT_EQ(parsed.Files, c.files);
    // Opening the window prints nothing, so Text stays empty.
    EXPECT_EQ(parsed.Text, "");
  }
}

TEST(WindowArguments, HelpVersionAndUnknownOptionsEndBeforeTheWindow) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    TAction action;
    std::string begins;
    std::string holds;
  };
  const std::string version = std::string("skerrow.exe ") + SKERROW_VERSION + "\n";
  // Help, version and unknown options win even after file names, and every case leaves Files
  // empty; "-h" is the short form of "--help".
  const Case cases[] = {
      {"help", {"--help"}, TAction::kHelp, "Usage: skerrow.exe [FILE...]\n", "--version"},
      {"short help", {"a.dat", "-h"}, TAction::kHelp, "Usage: skerrow.exe", ".lst"},
      {"version after a file", {"a.dat", "--version"}, TAction::kVersion, version, version},
      {"unknown option",
       {"--verbose", "a.dat"},
       TAction::kUsageError,
       "skerrow.exe: unknown option --verbose\nUsage: skerrow.exe [FILE...]\n",
       "Try 'skerrow.exe --help' for more.\n"},
  };
  testing::TMemoryDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each message uses the program name exactly as passed, so "skerrow.exe" appears in the usage,
    // version and error texts.
    const TWindowArguments parsed = ParseWindowArguments(c.args, "skerrow.exe", dir.Files);
    EXPECT_EQ(parsed.Action, c.action);
    EXPECT_TRUE(parsed.Files.empty());
    // rfind at position 0 returns 0 only when Text begins with the expected prefix.
    EXPECT_EQ(parsed.Text.rfind(c.begins, 0), 0u) << parsed.Text;
    EXPECT_NE(parsed.Text.find(c.holds), std::string::npos) << parsed.Text;
  }
}

}  // namespace
}  // namespace skerrow
