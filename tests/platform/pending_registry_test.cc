// The table of pending files that a signal handler removes: what it does when every slot is
// taken, and what ending the program by a signal removes.
#include "platform/pending_registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_system.h"
#include "platform/pending_file.h"
#include "support/temp_dir.h"

namespace skerrow {
namespace {

using testing::Exists;
using testing::ReadFile;
using testing::WriteFile;

class PendingRegistry : public ::testing::Test {
 protected:
  // Gives back every slot the test took: the next test finds the table as this one did.
  ~PendingRegistry() override {
    for (int slot : slots_) UnregisterPendingPath(slot);
  }

  // A file in the scratch folder, made, and its path kept alive for the table.
  const char* File(const std::string& name) {
    paths_.push_back(std::make_unique<std::string>(dir_.File(name)));
    WriteFile(*paths_.back(), name);
    return paths_.back()->c_str();
  }
  int Register(const char* path) {
    const int slot = RegisterPendingPath(path);
    if (slot >= 0) slots_.push_back(slot);
    return slot;
  }
  // Takes every slot still free with files of its own; returns those files.
  std::vector<const char*> FillTable() {
    std::vector<const char*> taken;
    for (size_t i = 0; i < kPendingRegistrySlots; ++i) {
      const char* path = File("filler-" + std::to_string(i));
      if (Register(path) < 0) break;
      taken.push_back(path);
    }
    return taken;
  }

  testing::TempDir dir_;
  std::vector<std::unique_ptr<std::string>> paths_;
  std::vector<int> slots_;
};

TEST_F(PendingRegistry, AFullTableRefusesOnePathMoreAndRemovesOnlyWhatItHolds) {
  const std::vector<const char*> taken = FillTable();
  ASSERT_EQ(taken.size(), kPendingRegistrySlots);  // no slot was left taken by another test
  const char* extra = File("extra");
  EXPECT_EQ(Register(extra), -1);

  // A slot given back is taken again; slots that were never given out change nothing.
  const int freed = slots_[3];
  UnregisterPendingPath(freed);
  slots_.erase(slots_.begin() + 3);
  UnregisterPendingPath(-1);
  UnregisterPendingPath(static_cast<int>(kPendingRegistrySlots));
  EXPECT_EQ(Register(extra), freed);
  EXPECT_EQ(Register(File("one-more")), -1);

  RemoveRegisteredPaths();
  for (size_t i = 0; i < taken.size(); ++i) {
    EXPECT_EQ(Exists(taken[i]), i == 3) << taken[i];
  }
  EXPECT_FALSE(Exists(extra));
  EXPECT_TRUE(Exists(dir_.File("one-more")));
}

// A removal that does not end the program lets helper threads create files again once it is
// done: they wait for its end only.
TEST_F(PendingRegistry, HelperThreadsCreateAgainAfterARemoval) {
  RemoveRegisteredPaths();
  std::atomic<bool> created = false;
  std::thread helper([&] {
    MarkHelperThread();
    const TRegisteredCreation creation;
    created = true;
  });
  helper.join();
  EXPECT_TRUE(created);
}

// With every slot taken a pending file is written and renamed all the same, and leaves nothing
// behind; only a signal would no longer remove it.
TEST_F(PendingRegistry, APendingFileWorksWithTheTableFull) {
  FillTable();
  const std::string path = dir_.File("list.lst");
  WriteFile(path, "old");
  {
    TPendingFile uncommitted(SystemFileSystem(), path);
    uncommitted.Stream().WriteBuffer("lost", 4);
  }
  EXPECT_EQ(ReadFile(path), "old");
  {
    TPendingFile pending(SystemFileSystem(), path);
    pending.Stream().WriteBuffer("new", 3);
    pending.Commit();
  }
  EXPECT_EQ(ReadFile(path), "new");
  EXPECT_EQ(testing::NamesIn(dir_.path()).size(), kPendingRegistrySlots + 1);  // the fillers
  EXPECT_EQ(Register(path.c_str()), -1);  // the pending files gave back no slot of others
}

// (Only where a death test forks: on Windows it runs the test again in a new process, which
// registers files of its own.)
#ifndef _WIN32
TEST_F(PendingRegistry, EndingBySignalRemovesTheRegisteredFilesAndExitsWithTheShellsCode) {
  const char* pending = File("pending");
  const char* kept = File("kept");
  ASSERT_GE(Register(pending), 0);
  EXPECT_EXIT(EndBySignal(SIGTERM), ::testing::ExitedWithCode(128 + SIGTERM), "");
  EXPECT_FALSE(Exists(pending));
  EXPECT_TRUE(Exists(kept));
}
#endif

}  // namespace
}  // namespace skerrow
