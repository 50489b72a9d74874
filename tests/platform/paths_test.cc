/*
 * Checks the path helpers on plain strings and ForceDirectories on the real disk. The string
 * helpers take the name to start after the last '/', '\\' or ':', and the extension to start at
 * the last dot within that name. JoinPath puts one kPathSeparator between its parts and tidies
 * neither side. ForceDirectories reports the first folder the system refused, together with the
 * system's reason, and throws for an empty path.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "support/temp_dir.h"

namespace skerrow {
namespace {

using testing::TempDir;

// One row of the table: a path and what FileNamePart, ExtractExt and ChangeExt with ".txt" must
// give for it.
struct NameCase {
  const char* path;
  const char* name;
  const char* ext;
  const char* txt;  // ChangeExt(path, ".txt")
};

TEST(Paths, NameExtensionAndChangeTreatEverySeparatorAlike) {
  // A dot before the last separator starts no extension, so "maps.old\\track" gets ".txt"
  // appended. ".hidden" is all extension, so its change leaves only ".txt". "track.tar.gz" loses
  // only ".gz", and an empty path becomes ".txt" alone.
  const NameCase cases[] = {
      {"C:\\notes\\run1.txt", "run1.txt", ".txt", "C:\\notes\\run1.txt"},
      {"/home/u/menu.trc", "menu.trc", ".trc", "/home/u/menu.txt"},
      {"menu.old.trc", "menu.old.trc", ".trc", "menu.old.txt"},
      {"README", "README", "", "README.txt"},
      {"maps.old\\track", "track", "", "maps.old\\track.txt"},
      {"maps.old/track", "track", "", "maps.old/track.txt"},
      {"C:x.dat", "x.dat", ".dat", "C:x.txt"},
      {"drive.d:name", "name", "", "drive.d:name.txt"},
      {"ROAD.TGA", "ROAD.TGA", ".TGA", "ROAD.txt"},
      {"track.tar.gz", "track.tar.gz", ".gz", "track.tar.txt"},
      {"", "", "", ".txt"},
      {"dir\\", "", "", "dir\\.txt"},
      {".hidden", ".hidden", ".hidden", ".txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileNamePart(c.path), c.name);
    EXPECT_EQ(ExtractExt(c.path), c.ext);
    EXPECT_EQ(ChangeExt(c.path, ".txt"), c.txt);
  }
}

TEST(Paths, JoinIsPlainConcatenation) {
  EXPECT_EQ(JoinPath("/out", "tga"), std::string("/out") + kPathSeparator + "tga");
  // Even a root of "/" gets a second separator, and an empty name leaves a trailing one.
  EXPECT_EQ(JoinPath("/", "result.log"), std::string("/") + kPathSeparator + "result.log");
  EXPECT_EQ(JoinPath("/out", ""), std::string("/out") + kPathSeparator);
}

TEST(Paths, ForceDirectoriesMakesEveryMissingParent) {
  TempDir dir;
  TFileSystem& files = SystemFileSystem();
  const std::string deep = dir.File("b/c/d");
  // One call makes b, c and d, each missing before it.
  EXPECT_TRUE(ForceDirectories(files, deep));
  EXPECT_TRUE(files.IsFolder(deep));
  EXPECT_TRUE(ForceDirectories(files, deep));               // nothing to do
  EXPECT_TRUE(ForceDirectories(files, dir.File("e//f/")));  // doubled and trailing separators
  EXPECT_TRUE(files.IsFolder(dir.File("e/f")));

  testing::WriteFile(dir.File("f"), "x");
  // The file f stands where the folder f must go, so nothing below it can be made.
  const TFileResult blocked = ForceDirectories(files, dir.File("f/g"));
  EXPECT_FALSE(blocked);  // a file stands in the way
  // The folder that could not be made is named with the system's reason, rather than the
  // folders below it that failed for want of it.
  EXPECT_EQ(blocked.Reason().rfind(dir.File("f") + ": ", 0), 0u) << blocked.Reason();
  EXPECT_GT(blocked.Reason().size(), dir.File("f").size() + 2);
  // Deeper paths fail on the same f, and the reason still names f and not g, h or i.
  const TFileResult below = ForceDirectories(files, dir.File("f/g/h/i"));
  EXPECT_FALSE(below);
  EXPECT_EQ(below.Reason(), blocked.Reason());
}

// An empty path throws an Error rather than returning a failed TFileResult.
TEST(Paths, ForceDirectoriesRefusesAnEmptyPath) {
  try {
    (void)ForceDirectories(SystemFileSystem(), "");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Unable to create directory");
  }
}

}  // namespace
}  // namespace skerrow
