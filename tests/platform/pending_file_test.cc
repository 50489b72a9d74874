#include "platform/pending_file.h"

#include <gtest/gtest.h>

#include <functional>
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

}  // namespace
}  // namespace skerrow
