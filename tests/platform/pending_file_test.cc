#include "platform/pending_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/error_of.h"
#include "support/memory_dir.h"

namespace skerrow {
namespace {

// A pending file whose finish failed never replaces anything afterwards, not even once the disk
// works again: a flush that failed once and then succeeds may have lost the data in between.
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
      EXPECT_EQ(testing::ErrorOf([&] { pending.Finish(); }), "Stream write error");
      dir.Files.Heal();
      EXPECT_EQ(testing::ErrorOf([&] { pending.Commit(); }), "Stream write error");
      EXPECT_EQ(dir.Files.OpenStreams(), 0);
    }
    EXPECT_EQ(dir.Read(path), "old");
    EXPECT_EQ(dir.Files.FolderEntries(dir.path()), std::vector<std::string>{"a.txt"});
  }
}

}  // namespace
}  // namespace skerrow
