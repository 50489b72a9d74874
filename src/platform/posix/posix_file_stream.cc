#include "platform/posix/posix_file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/error.h"
#include "platform/error_reasons.h"
#include "platform/posix/system_reason.h"

namespace skerrow {

namespace {

int OpenFlags(TFileStream::Mode mode) {
  switch (mode) {
    case TFileStream::Mode::kRead:
      return O_RDONLY;
    case TFileStream::Mode::kReadWrite:
      return O_RDWR;
    case TFileStream::Mode::kCreate:
      return O_RDWR | O_CREAT | O_TRUNC;
    case TFileStream::Mode::kCreateKeep:
      return O_RDWR | O_CREAT;
    case TFileStream::Mode::kCreateNew:
      return O_RDWR | O_CREAT | O_EXCL;
  }
  return O_RDONLY;
}

bool Creates(TFileStream::Mode mode) {
  return mode == TFileStream::Mode::kCreate || mode == TFileStream::Mode::kCreateKeep ||
         mode == TFileStream::Mode::kCreateNew;
}

// The error of the mode for a failure of the system (an errno value).
[[noreturn]] void ThrowModeError(const std::string& path, TFileStream::Mode mode, int error) {
  if (Creates(mode)) ThrowCannotCreate(path, SystemReason(error));
  ThrowCannotOpen(path, SystemReason(error));
}

}  // namespace

TPosixFileStream::TPosixFileStream(const std::string& path, int fd, int64_t size, uint64_t device,
                                   uint64_t inode)
    : TFileStream(path, size), fd_(fd), device_(device), inode_(inode) {}

std::unique_ptr<TPosixFileStream> TPosixFileStream::Adopt(const std::string& path, int fd,
                                                          int& error) {
  struct stat st;
  // A folder opened read-only would succeed on POSIX; it is no file to stream.
  error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  if (error != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<TPosixFileStream>(
      new TPosixFileStream(path, fd, static_cast<int64_t>(st.st_size),
                           static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)));
}

std::unique_ptr<TFileStream> TPosixFileStream::Open(const std::string& path, Mode mode) {
  if (path.empty()) ThrowModeError(path, mode, ENOENT);
  const int fd = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC, 0666);
  if (fd < 0) ThrowModeError(path, mode, errno);
  if (mode == Mode::kCreateNew) {
    // Just made by this very call: an empty file, no folder. An extraction makes one per entry,
    // so it is not looked up again unless asked which file it is.
    std::unique_ptr<TPosixFileStream> made(new TPosixFileStream(path, fd, 0, 0, 0));
    made->identified_ = false;
    return made;
  }
  int error = 0;
  std::unique_ptr<TPosixFileStream> stream = Adopt(path, fd, error);
  if (!stream) ThrowModeError(path, mode, error);
  return stream;
}

std::unique_ptr<TFileStream> TPosixFileStream::OpenIfExists(const std::string& path) {
  if (path.empty()) return nullptr;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    int error = 0;
    std::unique_ptr<TPosixFileStream> stream = Adopt(path, fd, error);
    if (!stream) ThrowCannotOpen(path, SystemReason(error));
    return stream;
  }
  // These two say for certain that nothing is there; for any other failure (no access, say)
  // a look-up tells whether something exists that cannot be opened.
  const int error = errno;
  if (error == ENOENT || error == ENOTDIR) return nullptr;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return nullptr;
  ThrowCannotOpen(path, SystemReason(error));
}

TPosixFileStream::~TPosixFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

size_t TPosixFileStream::Read(void* buffer, size_t count) {
  char* out = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::pread(fd_, out + done, count - done, position_ + static_cast<int64_t>(done));
    // A pipe has no positions (a log handed over through a named pipe): read it in order.
    if (n < 0 && errno == ESPIPE) n = ::read(fd_, out + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    // A failing disk is not the end of the file: taking it so would turn the bytes that could
    // not be read into none at all.
    if (n < 0) FailRead(SystemReason(errno));
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  position_ += static_cast<int64_t>(done);
  return done;
}

void TPosixFileStream::WriteBuffer(const void* buffer, size_t count) {
  const char* in = static_cast<const char*>(buffer);
  size_t done = 0;
  int error = 0;
  written_ = written_ || count > 0;
  while (done < count) {
    const ssize_t n =
        ::pwrite(fd_, in + done, count - done, position_ + static_cast<int64_t>(done));
    if (n < 0 && errno == EINTR) continue;
    // A full disk (or a file at its size limit) takes what fits, then refuses the rest.
    if (n < 0) error = errno;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  position_ += static_cast<int64_t>(done);
  if (done != count) FailWrite(error != 0 ? SystemReason(error) : std::string());
}

int64_t TPosixFileStream::Size() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) FailRead(SystemReason(errno));
  return static_cast<int64_t>(st.st_size);
}

void TPosixFileStream::Truncate(int64_t size) {
  written_ = true;
  if (::ftruncate(fd_, size) != 0) FailWrite(SystemReason(errno));
}

void TPosixFileStream::Sync() {
  if (::fsync(fd_) != 0) FailWrite(SystemReason(errno));
}

void TPosixFileStream::Close() {
  if (fd_ < 0) return;
  const int result = ::close(fd_);
  const int error = errno;
  fd_ = -1;
  // The system may report only now that written data did not reach the file (a full disk on
  // a network volume, say); for a file only read that cannot matter.
  if (result != 0 && written_) FailWrite(SystemReason(error));
}

void TPosixFileStream::Identify() const {
  if (identified_) return;
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) FailRead(SystemReason(fd_ < 0 ? EBADF : errno));
  device_ = static_cast<uint64_t>(st.st_dev);
  inode_ = static_cast<uint64_t>(st.st_ino);
  identified_ = true;
}

bool TPosixFileStream::SameFileAs(const TFileStream& other) const {
  const auto* posix = dynamic_cast<const TPosixFileStream*>(&other);
  if (posix == nullptr) return false;
  Identify();
  posix->Identify();
  return device_ == posix->device_ && inode_ == posix->inode_;
}

void TPosixFileStream::CopyFrom(TFileStream& source, uint64_t count) {
  if (count == 0) return;
  written_ = true;
  auto* posix = dynamic_cast<TPosixFileStream*>(&source);
  if (posix && KernelCopy(*posix, count)) return;
  TFileStream::CopyFrom(source, count);
}

// copy_file_range lets the kernel move the bytes (or share extents) without a trip through
// user memory. Returns true when all bytes were copied; false with count holding what is left
// when the kernel refused, so the caller falls back to copying through memory.
//
// An entry's data rarely start on a page boundary of its package, so source and target pages
// do not line up, and the kernel puts every target page together from two source pages: on
// ext4 that takes about 40 % more time than the copy of a whole file (cp's). Copying a short
// head first to line up the source only moves the misalignment to the target. A copy through
// a block of memory whose reads start on page boundaries came out faster on its own, but not
// in a whole extraction or rebuild (within the noise of a shared machine), and costs a block
// of memory more; so the kernel copy stays. Neither did a large copy split between two
// threads at explicit offsets pay: with copy_file_range the two take turns (ext4 writes one
// file under one lock), about as fast as one; through pread/pwrite, or pwrite from a mapping
// of the source, a gigabyte took two to three times as long as the kernel copy.
bool TPosixFileStream::KernelCopy(TPosixFileStream& source, uint64_t& count) {
#ifdef __linux__
  while (count > 0) {
    loff_t in = source.position_;
    loff_t out = position_;
    const size_t chunk = static_cast<size_t>(std::min<uint64_t>(count, 1u << 30));
    const ssize_t n = ::copy_file_range(source.fd_, &in, fd_, &out, chunk, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == ENOSPC || errno == EFBIG || errno == EDQUOT) FailWrite(SystemReason(errno));
      // EXDEV, EINVAL, ENOSYS, EOPNOTSUPP, EIO...: copy by hand, which tells a failed read
      // from a failed write
      return false;
    }
    if (n == 0) source.FailRead(reasons::kEndOfFile);
    source.position_ += n;
    position_ += n;
    count -= static_cast<uint64_t>(n);
  }
  return true;
#else
  (void)source;
  (void)count;
  return false;
#endif
}

}  // namespace skerrow
