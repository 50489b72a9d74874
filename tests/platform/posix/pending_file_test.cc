// A file written beside the one it replaces, on the disk.
#include "platform/pending_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/caught_error.h"
#include "platform/error_reasons.h"
#include "platform/replace_file.h"
#include "support/temp_dir.h"

namespace skerrow {
namespace {

using testing::CaughtError;
using testing::ReadFile;
using testing::TCaughtError;
using testing::TempDir;
using testing::WriteFile;
using Names = std::vector<std::string>;

Names NamesIn(const std::string& folder) {
  Names names = SystemFileSystem().FolderEntries(folder);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PendingFile, CommitReplacesTheFileAndKeepsItsPermissions) {
  TempDir dir;
  const std::string path = dir.File("p.dat");
  WriteFile(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  {
    TPendingFile pending(SystemFileSystem(), path);
    pending.Stream().WriteBuffer("new", 3);
    EXPECT_EQ(ReadFile(path), "old");  // untouched until the commit
    EXPECT_EQ(NamesIn(dir.path()).size(), 2u);
    pending.Commit();
  }
  EXPECT_EQ(ReadFile(path), "new");
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(NamesIn(dir.path()), Names{"p.dat"});
}

TEST(PendingFile, WithoutACommitNothingChangesAndNothingStays) {
  TempDir dir;
  const std::string path = dir.File("p.dat");
  WriteFile(path, "old");
  {
    TPendingFile pending(SystemFileSystem(), path);
    pending.Stream().WriteBuffer("new", 3);
  }
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_EQ(NamesIn(dir.path()), Names{"p.dat"});
}

TEST(PendingFile, AFailedRenameLeavesWhatStoodThere) {
  TempDir dir;
  // A folder that holds something can never be renamed over.
  const std::string path = dir.File("p.dat");
  testing::MakeDirs(path);
  WriteFile(path + "/inside", "x");
  EXPECT_EQ(CaughtError([&] {
              TPendingFile pending(SystemFileSystem(), path);
              pending.Stream().WriteBuffer("new", 3);
              pending.Commit();
            }),
            (TCaughtError{"Cannot create file " + path, path, reasons::kIsAFolder}));
  EXPECT_EQ(NamesIn(dir.path()), Names{"p.dat"});
  EXPECT_EQ(ReadFile(path + "/inside"), "x");

  // No file can be made beside a path whose folder is missing.
  const std::string nowhere = dir.File("missing/p.dat");
  EXPECT_EQ(CaughtError([&] { TPendingFile pending(SystemFileSystem(), nowhere); }),
            (TCaughtError{"Cannot create file " + nowhere, nowhere, reasons::kNoSuchFile}));
}

// A link is written through, not replaced by a file of its own: the file it names changes.
TEST(PendingFile, ReplacingWritesThroughALink) {
  TempDir dir;
  WriteFile(dir.File("real.lst"), "old");
  ASSERT_EQ(::symlink("real.lst", dir.File("link.lst").c_str()), 0);
  WriteFileReplacing(SystemFileSystem(), dir.File("link.lst"), "new text");
  EXPECT_TRUE(SystemFileSystem().IsLink(dir.File("link.lst")));
  EXPECT_EQ(ReadFile(dir.File("real.lst")), "new text");
  EXPECT_EQ(NamesIn(dir.path()), (Names{"link.lst", "real.lst"}));
}

}  // namespace
}  // namespace skerrow
