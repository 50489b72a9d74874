// Copies between POSIX streams where the kernel cannot copy by itself (copy_file_range fails):
// a named pipe or a device (EINVAL), a file on another file system (EXDEV) go through memory;
// a file past its size limit (EFBIG) and a full device end in the write error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/file_system.h"
#include "support/error_of.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace skerrow {
namespace {

using Mode = TFileStream::Mode;
using testing::ErrorOf;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

std::unique_ptr<TFileStream> Open(const std::string& path, Mode mode) {
  return SystemFileSystem().Open(path, mode);
}

// Bytes that show where each came from, over more than one copy block.
std::string Data(size_t size) {
  std::string data(size, '\0');
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 13 + i / 509);
  return data;
}

// A log handed over through a named pipe: the kernel copies only between regular files.
TEST(StreamCopy, FromANamedPipeGoesThroughMemory) {
  TempDir dir;
  const std::string fifo = dir.File("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opened for reading and writing, a pipe opens at once; what is written into it by another
  // opener waits there.
  const auto source = Open(fifo, Mode::kReadWrite);
  const std::string data = "what the pipe holds";
  const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, data.data(), data.size()), static_cast<ssize_t>(data.size()));
  ::close(writer);

  const auto target = Open(dir.File("copy"), Mode::kCreate);
  target->WriteBuffer(">", 1);
  target->CopyFrom(*source, data.size());
  EXPECT_EQ(source->Position(), static_cast<int64_t>(data.size()));
  EXPECT_EQ(target->Position(), static_cast<int64_t>(data.size() + 1));
  target->Close();
  EXPECT_EQ(ReadFile(dir.File("copy")), ">" + data);
}

// tmpfs and the disk's own file system share no copy routine, so the kernel refuses to copy
// from one to the other.
TEST(StreamCopy, ToAnotherFileSystemGoesThroughMemory) {
  TempDir dir;
  struct stat disk, shared;
  if (::stat(dir.path().c_str(), &disk) != 0 || ::stat("/dev/shm", &shared) != 0 ||
      disk.st_dev == shared.st_dev) {
    GTEST_SKIP() << "no second file system at /dev/shm to copy to";
  }
  const std::string data = Data(2 * TFileStream::kCopyBlockSize + 77);
  WriteFile(dir.File("source"), data);
  const std::string other = "/dev/shm/skerrow-copy-test-" + std::to_string(::getpid());
  {
    const auto source = Open(dir.File("source"), Mode::kRead);
    const auto target = Open(other, Mode::kCreate);
    source->Seek(5);
    target->CopyFrom(*source, data.size() - 10);
    EXPECT_EQ(source->Position(), static_cast<int64_t>(data.size() - 5));
    EXPECT_EQ(target->Position(), static_cast<int64_t>(data.size() - 10));
    EXPECT_EQ(ErrorOf([&] { target->CopyFrom(*source, 6); }), "Stream read error");
  }
  const std::string copied = ReadFile(other);
  ::unlink(other.c_str());
  EXPECT_EQ(copied.substr(0, data.size() - 10), data.substr(5, data.size() - 10));
}

TEST(StreamCopy, AFullDeviceIsTheWriteError) {
  TempDir dir;
  WriteFile(dir.File("source"), Data(1000));
  const auto source = Open(dir.File("source"), Mode::kRead);
  const auto full = Open("/dev/full", Mode::kReadWrite);
  EXPECT_EQ(ErrorOf([&] { full->CopyFrom(*source, 1000); }), "Stream write error");
}

// The file-size limit stands in for a full disk: the copy takes what fits, then refuses; so
// does the kernel's copy of positions lined up within their pages and the copy through memory
// of positions that are not.
TEST(StreamCopy, AFileThatCannotGrowIsTheWriteError) {
  const std::string data = Data(3 * 4096);
  for (const std::string& head : {std::string(), std::string("h"), std::string(4095, 'h')}) {
    TempDir dir;
    WriteFile(dir.File("source"), data);
    const auto source = Open(dir.File("source"), Mode::kRead);
    const auto target = Open(dir.File("target"), Mode::kCreate);
    target->WriteBuffer(head.data(), head.size());
    {
      testing::FileSizeLimit limit(4096);
      EXPECT_EQ(ErrorOf([&] { target->CopyFrom(*source, data.size()); }), "Stream write error")
          << head.size();
    }
    target->Close();
    EXPECT_EQ(ReadFile(dir.File("target")), head + data.substr(0, 4096 - head.size()))
        << head.size();
  }
}

}  // namespace
}  // namespace skerrow
