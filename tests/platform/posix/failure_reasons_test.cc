// The failures of the POSIX file system on the real disk, each provoked the way the system
// gives it (as root no permission is ever refused, so none of these needs one): the message
// stays the system's own text, and beside it are the path and errno's reason.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/caught_error.h"
#include "platform/error_reasons.h"
#include "platform/file_system.h"
#include "platform/pending_file.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace skerrow {
namespace {

using Mode = TFileStream::Mode;
using testing::CaughtError;
using testing::TCaughtError;
using namespace reasons;

constexpr char kFileTooLarge[] = "file too large";  // EFBIG

std::unique_ptr<TFileStream> Open(const std::string& path, Mode mode) {
  return SystemFileSystem().Open(path, mode);
}

void Write(TFileStream& stream, const std::string& bytes) {
  stream.WriteBuffer(bytes.data(), bytes.size());
}

void ReadExactly(TFileStream& stream, size_t count) {
  std::string bytes(count, '\0');
  stream.ReadBuffer(bytes.data(), count);
}

struct Case {
  const char* name;
  std::function<void()> action;
  TCaughtError error;
};

template <size_t N>
void CheckAll(const Case (&cases)[N]) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CaughtError(c.action), c.error);
  }
}

// A scratch folder holding the file f ("abc") and the folder sub.
class FailureReasons : public ::testing::Test {
 protected:
  FailureReasons() {
    testing::WriteFile(dir_.File("f"), "abc");
    testing::MakeDirs(dir_.File("sub"));
  }
  std::string File(const std::string& name) const { return dir_.File(name); }

 private:
  testing::TempDir dir_;
};

TEST_F(FailureReasons, OpensThatFail) {
  const std::string missing = File("missing"), under = File("missing/new"), sub = File("sub");
  const std::string f = File("f"), past = File("f/x");
  const Case cases[] = {
      {"a missing file",
       [&] { (void)Open(missing, Mode::kRead); },
       {"Cannot open file " + missing, missing, kNoSuchFile}},
      {"a missing folder on the way",
       [&] { (void)Open(under, Mode::kCreate); },
       {"Cannot create file " + under, under, kNoSuchFile}},
      {"a file on the way",
       [&] { (void)Open(past, Mode::kRead); },
       {"Cannot open file " + past, past, kNotAFolder}},
      // A folder opens for reading on POSIX; the stream refuses it all the same.
      {"a folder opened to read",
       [&] { (void)Open(sub, Mode::kRead); },
       {"Cannot open file " + sub, sub, kIsAFolder}},
      {"a folder opened to write",
       [&] { (void)Open(sub, Mode::kReadWrite); },
       {"Cannot open file " + sub, sub, kIsAFolder}},
      {"a folder to be created",
       [&] { (void)Open(sub, Mode::kCreate); },
       {"Cannot create file " + sub, sub, kIsAFolder}},
      {"a new file where one exists",
       [&] { (void)Open(f, Mode::kCreateNew); },
       {"Cannot create file " + f, f, kExists}},
      {"a folder where a file is looked for",
       [&] { (void)SystemFileSystem().OpenIfExists(sub); },
       {"Cannot open file " + sub, sub, kIsAFolder}},
  };
  CheckAll(cases);
}

TEST_F(FailureReasons, StreamsThatFail) {
  const std::string f = File("f");
  const Case cases[] = {
      {"an exact read past the end",
       [&] { ReadExactly(*Open(f, Mode::kRead), 4); },
       {"Stream read error", f, kEndOfFile}},
      {"a copy from a source that ends early",
       [&] { Open(File("copy"), Mode::kCreate)->CopyFrom(*Open(f, Mode::kRead), 4); },
       {"Stream read error", f, kEndOfFile}},
      {"a write to a file opened to read",
       [&] { Write(*Open(f, Mode::kRead), "x"); },
       {"Stream write error", f, kBadFile}},
      {"a file cut to a negative size",
       [&] { Open(f, Mode::kReadWrite)->Truncate(-1); },
       {"Stream write error", f, kInvalidArgument}},
  };
  CheckAll(cases);
}

// RLIMIT_FSIZE makes the disk full for this process: past the limit a write fails with EFBIG.
TEST_F(FailureReasons, AFilePastItsSizeLimit) {
  const std::string grown = File("grown"), cut = File("cut"), copied = File("copied");
  const std::string pending = File("pending.dat");
  testing::WriteFile(File("source"), "0123456789");
  testing::WriteFile(pending, "old");
  testing::FileSizeLimit limit(4);
  const Case cases[] = {
      {"a write",
       [&] { Write(*Open(grown, Mode::kCreate), "0123456789"); },
       {"Stream write error", grown, kFileTooLarge}},
      {"a file grown",
       [&] { Open(cut, Mode::kCreate)->Truncate(10); },
       {"Stream write error", cut, kFileTooLarge}},
      // The kernel's own copy fails the same way as a write.
      {"a copy",
       [&] { Open(copied, Mode::kCreate)->CopyFrom(*Open(File("source"), Mode::kRead), 10); },
       {"Stream write error", copied, kFileTooLarge}},
      // A pending file names the file it is to replace, never its own temporary name.
      {"a file written beside the one it replaces",
       [&] {
         TPendingFile file(SystemFileSystem(), pending);
         Write(file.Stream(), "0123456789");
       },
       {"Stream write error", pending, kFileTooLarge}},
  };
  CheckAll(cases);
  EXPECT_EQ(testing::ReadFile(pending), "old");
}

#ifdef __linux__
// Devices that fail as a disk can: a full one, one that cannot be flushed, memory that cannot
// be read where nothing is mapped.
TEST(FailureReasonsOfDevices, FullUnflushableAndUnreadable) {
  const Case cases[] = {
      {"a write to a full disk",
       [] { Write(*Open("/dev/full", Mode::kReadWrite), "x"); },
       {"Stream write error", "/dev/full", kNoSpace}},
      {"a copy to a full disk",
       [] {
         Open("/dev/full", Mode::kReadWrite)->CopyFrom(*Open("/proc/self/exe", Mode::kRead), 10);
       },
       {"Stream write error", "/dev/full", kNoSpace}},
      {"a flush with no disk behind it",
       [] { Open("/dev/null", Mode::kReadWrite)->Sync(); },
       {"Stream write error", "/dev/null", kInvalidArgument}},
      {"a read of unmapped memory",
       [] { ReadExactly(*Open("/proc/self/mem", Mode::kRead), 1); },
       {"Stream read error", "/proc/self/mem", kInputOutput}},
  };
  CheckAll(cases);
}
#endif

}  // namespace
}  // namespace skerrow
