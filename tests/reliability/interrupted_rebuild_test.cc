// A rebuild ended midway. SIGKILL cannot be caught: the package at the output path stays the
// earlier one, and the dead process's hidden temporary file stays until a later rebuild of the
// same package removes it. A second Ctrl-C, SIGTERM or SIGHUP end the program at once and
// leave only the earlier package.
#include <gtest/gtest.h>

#ifdef _WIN32

// The rebuild is held midway by a FIFO and ended by signals: Windows has neither.
TEST(InterruptedRebuild, SigkillLeavesTheEarlierPackageAndALeftoverTheNextRebuildRemoves) {
  GTEST_SKIP() << "holds a rebuild on a FIFO and ends it with SIGKILL: POSIX only";
}
TEST(InterruptedRebuild, EndingSignalsLeaveOnlyTheEarlierPackage) {
  GTEST_SKIP() << "holds a rebuild on a FIFO and ends it with signals: POSIX only";
}
TEST(InterruptedRebuild, EndingSignalsLeaveNoPackageWhereNoneWas) {
  GTEST_SKIP() << "holds a rebuild on a FIFO and ends it with signals: POSIX only";
}

#else

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

#include "support/package_builder.h"
#include "support/run_batch.h"
#include "support/temp_dir.h"

namespace skerrow {
namespace {

using testing::BuildPackage;
using testing::NamesIn;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The first file in folder other than except, with its size; empty when there is none.
std::pair<std::string, uintmax_t> OtherFile(const std::string& folder, const std::string& except) {
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    const std::string name = item.path().filename().string();
    std::error_code error;
    if (name != except) return {name, std::filesystem::file_size(item.path(), error)};
  }
  return {};
}

class InterruptedRebuild : public ::testing::Test {
 protected:
  InterruptedRebuild()
      : source_(dir_.File("src/p.dat")), out_(dir_.File("out")), log_(dir_.File("run.log")) {
    testing::MakeDirs(dir_.File("src"));
    testing::MakeDirs(out_);
    source_bytes_ = BuildPackage({{"a.tga", "one"}, {"b.tga", "two"}});
    WriteFile(source_, source_bytes_);
    WriteFile(big_, std::string(kBigSize, 'b'));
    // Entry 0 takes a big file, entry 1 a FIFO nobody writes to: the rebuild stops in the
    // open of the FIFO with the big entry written into its temporary file.
    ::mkfifo(held_.c_str(), 0600);
    WriteFile(log_,
              "#Format: DAT\r\n#Source: " + source_ + "\r\n" + big_ + "\r\n" + held_ + "\r\n");
    WriteFile(out_ + "/p.dat", "an earlier package");
  }

  // Starts the rebuild and waits (at most 30 s) until it is held with the big entry written;
  // returns its process and the name of its temporary file.
  std::pair<pid_t, std::string> StartHeldRebuild() {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::freopen("/dev/null", "w", stdout);
      ::freopen("/dev/null", "w", stderr);
      ::execl(SKERROW_BATCH_PATH, "skerrow-batch", "--out", out_.c_str(), log_.c_str(), nullptr);
      ::_exit(127);
    }
    std::pair<std::string, uintmax_t> pending;
    for (int i = 0; i < 3000 && pending.second < kBigSize; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      pending = OtherFile(out_, "p.dat");
    }
    if (pending.second < kBigSize) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      return {-1, ""};
    }
    return {pid, pending.first};
  }

  // Sends signal every 100 ms until the process ends (a second Ctrl-C must reach it as a
  // second signal, not merge with the first); gives up after 10 s. Returns the wait status.
  static int SignalUntilEnded(pid_t pid, int signal) {
    int status = 0;
    for (int i = 0; i < 100; ++i) {
      ::kill(pid, signal);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return status;
  }

  static constexpr uintmax_t kBigSize = 4u << 20;
  TempDir dir_;
  std::string source_;
  std::string out_;
  std::string log_;
  std::string big_ = dir_.File("big.tga");
  std::string held_ = dir_.File("held.tga");
  std::string source_bytes_;
};

TEST_F(InterruptedRebuild, SigkillLeavesTheEarlierPackageAndALeftoverTheNextRebuildRemoves) {
  const auto [pid, pending] = StartHeldRebuild();
  ASSERT_GT(pid, 0) << "the rebuild never reached its second entry";
  ::kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  EXPECT_EQ(ReadFile(out_ + "/p.dat"), "an earlier package");
  EXPECT_EQ(ReadFile(source_), source_bytes_);
  // The leftover is hidden and names the package it was for and the process that left it.
  EXPECT_EQ(pending, ".p.dat.skerrow-" + std::to_string(pid) + "-1");

  // A file of the same pattern whose process still runs (this one) is not a leftover, nor is
  // a name that only looks alike; both stay.
  const std::string live = ".p.dat.skerrow-" + std::to_string(::getpid()) + "-1";
  const std::string other = ".p.dat.skerrow-" + std::to_string(pid) + "-1x";
  WriteFile(out_ + "/" + live, "");
  WriteFile(out_ + "/" + other, "");
  std::filesystem::remove(held_);
  WriteFile(held_, "new b");
  const auto again = testing::RunBatch({"--out", out_, log_});
  EXPECT_EQ(again.ExitCode, 0) << again.Err;
  EXPECT_EQ(NamesIn(out_), (std::set<std::string>{"p.dat", live, other}));
}

TEST_F(InterruptedRebuild, EndingSignalsLeaveOnlyTheEarlierPackage) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const pid_t pid = StartHeldRebuild().first;
    ASSERT_GT(pid, 0) << "the rebuild never reached its second entry";
    const int status = SignalUntilEnded(pid, signal);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    EXPECT_EQ(NamesIn(out_), std::set<std::string>{"p.dat"});
    EXPECT_EQ(ReadFile(out_ + "/p.dat"), "an earlier package");
    EXPECT_EQ(ReadFile(source_), source_bytes_);
  }
}

TEST_F(InterruptedRebuild, EndingSignalsLeaveNoPackageWhereNoneWas) {
  std::filesystem::remove(out_ + "/p.dat");
  const pid_t pid = StartHeldRebuild().first;
  ASSERT_GT(pid, 0) << "the rebuild never reached its second entry";
  const int status = SignalUntilEnded(pid, SIGTERM);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  EXPECT_EQ(NamesIn(out_), std::set<std::string>{});
}

}  // namespace
}  // namespace skerrow

#endif
