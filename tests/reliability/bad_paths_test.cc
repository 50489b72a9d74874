// Paths from files the system did not write: entry names that look like paths never steer a
// write outside the output folder, and a log naming paths elsewhere is only ever read there.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "formats/format_handlers.h"
#include "reliability/own_errors.h"
#include "support/exe_builder.h"
#include "support/package_builder.h"
#include "support/recording_host.h"
#include "support/replay_run.h"
#include "support/section_file_writer.h"
#include "support/temp_dir.h"

namespace skerrow {
namespace {

namespace fs = std::filesystem;
using testing::BuildPackage;
using testing::OutcomeOf;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Every file below root with its bytes, by path relative to root.
std::map<std::string, std::string> FilesBelow(const std::string& root) {
  // Keys are relative paths with '/' separators on every system, which is what lets Outside match
  // the "out/" prefix.
  std::map<std::string, std::string> files;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (item.is_regular_file()) {
      files[fs::relative(item.path(), root).generic_string()] = ReadFile(item.path().string());
    }
  }
  return files;
}

// Takes its own copy and drops what a run may write, the output folder and the log, so what is
// left must equal the earlier snapshot. For example, "out/a.tga" is dropped and "p.dat" is kept.
std::map<std::string, std::string> Outside(std::map<std::string, std::string> files) {
  std::erase_if(files, [](const auto& file) {
    return file.first.starts_with("out/") || file.first == "run.log";
  });
  return files;
}

// The check is purely lexical. "folder/out/../up.tga" becomes "folder/up.tga", which is
// "../up.tga" relative to out, so it is outside. An empty result means the two paths share no
// base, and "." means the folder itself; both count as outside.
bool Inside(const std::string& path, const std::string& folder) {
  const fs::path relative = fs::path(path).lexically_normal().lexically_relative(folder);
  return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

TEST(BadPaths, EntryNamesNeverLeaveTheOutputFolder) {
  TempDir dir;
  testing::MakeDirs(dir.File("out"));
  // The last name is 14 bytes with a NUL after "ok.tga", so any code that stops at the NUL sees a
  // different name from code that keeps the full length.
  const std::vector<std::string> names = {"../up.tga",
                                          "..\\up.tga",
                                          "../../../../tmp/x.wav",
                                          "/etc/abs.tga",
                                          "\\abs.tga",
                                          "C:\\boot.ini",
                                          "C:rel.tga",
                                          "D:",
                                          "..",
                                          ".",
                                          "a/../../b.tga",
                                          "\\\\server\\share\\x.tga",
                                          "x.",
                                          "x..",
                                          "tga/../../y.tga",
                                          "a.b/c",
                                          "a.b\\c",
                                          "a.b:c",
                                          "a.../b",
                                          "..tga",
                                          "a.tga/..",
                                          std::string("ok.tga\0../../z", 14)};
  std::vector<testing::TPackageEntry> entries;
  for (const std::string& name : names) entries.push_back({name, "data of " + name});
  const std::string package = dir.File("p.dat");
  WriteFile(package, BuildPackage(entries));
  // The snapshot is taken after the package is written, so the package is among the files that
  // must come through untouched.
  const auto before = FilesBelow(dir.path());

  testing::THostedRun state(SystemFileSystem(), dir.File("out"));
  state.ExtractPackage(package);

  // Line i is paired with names[i], so exactly one result line is expected per entry, in package
  // order.
  ASSERT_EQ(state.ResultLines.Count(), static_cast<int>(names.size()));
  for (int i = 0; i < state.ResultLines.Count(); ++i) {
    const std::string& path = state.ResultLines.At(i);
    SCOPED_TRACE(names[i]);
    EXPECT_TRUE(Inside(path, dir.File("out"))) << path;
    // Each file holds its own entry's data. If two names had landed on one path, the earlier entry
    // would read as the later one's.
    EXPECT_EQ(ReadFile(path), "data of " + names[i]);
  }
  EXPECT_EQ(Outside(FilesBelow(dir.path())), before);
}

class LogNamingOtherFolders : public ::testing::Test {
 protected:
  LogNamingOtherFolders() {
    for (const char* folder : {"src", "elsewhere", "out"}) testing::MakeDirs(dir.File(folder));
  }
  // An empty outcome means the replay succeeded; otherwise it is the error message, as the tests
  // below compare it.
  std::string Replay(const std::string& lines) {
    WriteFile(dir.File("run.log"), lines);
    return OutcomeOf(
        [&] { testing::ReplayLogInto(SystemFileSystem(), dir.File("run.log"), dir.File("out")); });
  }

  // It is declared before dir, so it is constructed first and destroyed after dir.
  testing::CwdGuard cwd;
  TempDir dir;
};

TEST_F(LogNamingOtherFolders, ReplacementFilesAreReadNeverWritten) {
  const std::string source = dir.File("src/p.dat");
  WriteFile(source, BuildPackage({{"a.tga", "one"}, {"b.tga", "two"}, {"c.tga", "three"}}));
  const std::string edited = dir.File("elsewhere/a.tga");
  WriteFile(edited, "edited");
  // One line names an edited file in another folder, one a file that does not exist there,
  // one the source package itself.
  const std::string missing = dir.File("elsewhere/missing.tga");
  // This snapshot is taken before the replay and before any output exists. Comparing both sides
  // through Outside checks that the edited file, the missing one and the source are neither
  // written nor created.
  const auto before = FilesBelow(dir.path());
  const std::string log = "#Format: DAT\r\n#Source: " + source + "\r\n" + edited + "\r\n" +
                          missing + "\r\n" + source + "\r\n";
  // The source is held open for reading only, so a line may name it as a replacement on every
  // system.
  EXPECT_EQ(Replay(log), "");
  EXPECT_EQ(Outside(FilesBelow(dir.path())), Outside(before));
  // Entry 0 takes the edited file. Entry 1 keeps its data, because its replacement does not exist
  // and that is not an error. Entry 2 takes the bytes of the source package itself.
  const auto entries = testing::DecodePackage(ReadFile(dir.File("out/p.dat")));
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Data, "edited");
  EXPECT_EQ(entries[1].Data, "two");
  EXPECT_EQ(entries[2].Data, ReadFile(source));
}

TEST_F(LogNamingOtherFolders, MissingDescriptionIsNeverCreated) {
  // A text insertion whose description is gone fails; no later run may create that file.
  const std::string gone = dir.File("elsewhere/gone.trc");
  // The message names the log and the description file in turn, then the path that could not be
  // opened.
  EXPECT_EQ(Replay("#Format: TRC\r\n#Source: " + gone + "\r\n"),
            "run.log: gone.trc: Cannot open file " + gone);

  const std::string exe = dir.File("src/game.exe");
  WriteFile(exe, testing::ExeBuilder(0x100).Data());
  WriteFile(dir.File("src/menu.txt"), "[Block#0]\r\nValue=HI\r\n");
  WriteFile(dir.File("src/codes.bin"), testing::IdentityCodeTable());
  const std::string description = dir.File("src/menu.trc");
  testing::SectionFileWriter()
      .Init({{"Source", exe},
             {"Target", dir.File("src/menu.txt")},
             {"CodeTable", dir.File("src/codes.bin")}})
      .Block(0, 0x20, 0x8, 1)
      .Save(description);
  // Only a replay with no outcome text writes the block.
  EXPECT_EQ(Replay("#Format: TRC\r\n#Source: " + description + "\r\n"), "");
  // "HI" lands at offset 0x20, and the remaining six of the eight bytes read there are zero.
  EXPECT_EQ(ReadFile(exe).substr(0x20, 8), std::string("HI\0\0\0\0\0\0", 8));
  // A later successful run still leaves the missing description uncreated.
  EXPECT_FALSE(testing::Exists(gone));
}

}  // namespace
}  // namespace skerrow
