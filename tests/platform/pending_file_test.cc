#include "platform/pending_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/caught_error.h"
#include "platform/error_reasons.h"
#include "support/memory_dir.h"

namespace skerrow {
namespace {

// A pending file whose finish failed never replaces anything afterwards, not even once the disk
// works again: a flush that failed once and then succeeds may have lost the data in between.
// Both errors name the file it was to replace and say why the finish failed.
TEST(PendingFile, AFailedFinishFailsTheCommitAndReplacesNothing) {
  struct Case {
    const char* what;
    std::function<void(TMemoryFileSystem&)> fault;
  } cases[] = {
      {"failed flush", [](TMemoryFileSystem& f) { f.FailSyncs(); }},
      {"failed close", [](TMemoryFileSystem& f) { f.FailCloses(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TMemoryDir dir;
    const std::string path = dir.File("a.txt");
    dir.Write(path, "old");
    {
      TPendingFile pending(dir.Files, path);
      pending.Stream().WriteBuffer("new", 3);
      c.fault(dir.Files);
      const testing::TCaughtError failed{"Stream write error", path, reasons::kInputOutput};
      EXPECT_EQ(testing::CaughtError([&] { pending.Finish(); }), failed);
      dir.Files.Heal();
      EXPECT_EQ(testing::CaughtError([&] { pending.Commit(); }), failed);
      EXPECT_EQ(dir.Files.OpenStreams(), 0);
    }
    EXPECT_EQ(dir.Read(path), "old");
    EXPECT_EQ(dir.Files.FolderEntries(dir.path()), std::vector<std::string>{"a.txt"});
  }
}

// A committed file survives a power cut that loses everything not flushed: its data go on the
// disk before the rename, its folder after it. A new file left unflushed survives whole or not
// at all; a file it replaces is always flushed.
TEST(PendingFile, ACommittedFileIsOnTheDiskFileAndFolder) {
  using TNewFile = TPendingFile::TNewFile;
  const struct {
    const char* what;
    bool existing;
    TNewFile newFile;
    const char* afterCut;  // nullptr: no file
  } cases[] = {
      {"new, flushed", false, TNewFile::kFlushed, "new"},
      {"new, left unflushed", false, TNewFile::kUnflushed, nullptr},
      {"replacing, flushed", true, TNewFile::kFlushed, "new"},
      {"replacing, told to leave a new file unflushed", true, TNewFile::kUnflushed, "new"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TMemoryDir dir;
    const std::string path = dir.File("a.txt");
    if (c.existing) dir.Write(path, "old");
    dir.Files.CutPowerAfter(-1);
    {
      TPendingFile pending(dir.Files, path, c.newFile);
      pending.Stream().WriteBuffer("new", 3);
      pending.Commit();
    }
    EXPECT_EQ(dir.Read(path), "new");
    dir.Files.RestorePower(TMemoryFileSystem::TPowerLoss::kLost);
    EXPECT_EQ(dir.Files.Contents(path),
              c.afterCut ? std::optional<std::string>(c.afterCut) : std::nullopt);
  }
}

// A folder that cannot be flushed fails the commit after the rename: the file is in place,
// and the error names it.
TEST(PendingFile, AFailedFlushOfTheFolderIsAWriteError) {
  testing::TMemoryDir dir;
  const std::string path = dir.File("a.txt");
  dir.Write(path, "old");
  dir.Files.FailFolderSyncs();
  {
    TPendingFile pending(dir.Files, path);
    pending.Stream().WriteBuffer("new", 3);
    EXPECT_EQ(testing::CaughtError([&] { pending.Commit(); }),
              (testing::TCaughtError{"Stream write error", path, reasons::kInputOutput}));
  }
  EXPECT_EQ(dir.Read(path), "new");
  EXPECT_EQ(dir.Files.FolderEntries(dir.path()), std::vector<std::string>{"a.txt"});
}

}  // namespace
}  // namespace skerrow
