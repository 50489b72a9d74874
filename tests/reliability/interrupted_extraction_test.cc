// An extraction ended by a signal midway: a second Ctrl-C, SIGTERM or SIGHUP end the program at
// once, and whatever the moment, every entry file left under its name is whole (those being
// written are removed on the way out) and no other file stays. Written one after another, the
// entries left form a run from the first.
#include <gtest/gtest.h>

#ifdef _WIN32

TEST(InterruptedExtraction, EndingSignalsLeaveOnlyWholeEntryFiles) {
  GTEST_SKIP() << "ends an extraction with POSIX signals; Windows ends it by its console events";
}

#else

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/number_text.h"
#include "support/package_builder.h"
#include "support/temp_dir.h"

namespace skerrow {
namespace {

using testing::ReadFile;
using testing::TempDir;

// Entries large enough that the copy of one takes most of an extraction's time, so a signal
// lands in the middle of one far more often than between two.
constexpr int kEntries = 48;
constexpr size_t kEntrySize = 2u << 20;

std::string EntryData(int i) {
  return std::string(kEntrySize - 1, static_cast<char>('a' + i % 26)) + static_cast<char>(i);
}

TEST(InterruptedExtraction, EndingSignalsLeaveOnlyWholeEntryFiles) {
  TempDir dir;
  std::vector<testing::TPackageEntry> entries;
  for (int i = 0; i < kEntries; ++i) entries.push_back({"e.bin", EntryData(i)});
  const std::string package = dir.File("p.dat");
  testing::WriteFile(package, testing::BuildPackage(entries));

  int cut = 0;  // ends that caught the extraction before its last entry
  int run = 0;
  for (const char* jobs : {"1", "4"}) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(strsignal(signal)) + ", jobs " + jobs);
      const std::string out = dir.File("out" + std::to_string(++run));
      const std::string folder = out + "/bin";
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::freopen("/dev/null", "w", stdout);
        ::freopen("/dev/null", "w", stderr);
        ::execl(SKERROW_BATCH_PATH, "skerrow-batch", "--out", out.c_str(), "--jobs", jobs,
                package.c_str(), nullptr);
        ::_exit(127);
      }
      // Waits until a few entries are written, then ends the program. The first Ctrl-C only
      // asks to stop after the package: it is sent again until the program ends (two signals
      // sent at once may reach it as one).
      for (int i = 0; i < 5000; ++i) {
        std::error_code error;
        if (std::filesystem::exists(folder + "/" + Hex8(2) + ".bin", error)) break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      int status = 0;
      for (;;) {
        ::kill(pid, signal);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (::waitpid(pid, &status, WNOHANG) == pid) break;
      }
      ASSERT_TRUE(WIFEXITED(status));
      if (WEXITSTATUS(status) == 0) continue;  // it had finished: nothing to see
      EXPECT_EQ(WEXITSTATUS(status), 128 + signal);

      // Every file left is an entry file, whole; written one after another, the entries left
      // form a run from the first.
      std::set<std::string> names = testing::NamesIn(folder);
      EXPECT_FALSE(testing::Exists(out + "/result.log"));
      int whole = 0;
      int gaps = 0;
      for (int i = 0; i < kEntries; ++i) {
        const std::string name = Hex8(static_cast<uint32_t>(i)) + ".bin";
        if (names.erase(name) == 0) {
          ++gaps;
          continue;
        }
        EXPECT_EQ(ReadFile(folder + "/" + name) == EntryData(i), true) << name;
        if (gaps > 0 && std::string(jobs) == "1") ADD_FAILURE() << name << " after a gap";
        ++whole;
      }
      EXPECT_TRUE(names.empty()) << "left behind: " << *names.begin();
      if (whole < kEntries) ++cut;
    }
  }
  // At least one end came during the extraction, or the test proved nothing.
  EXPECT_GT(cut, 0);
}

}  // namespace
}  // namespace skerrow

#endif
