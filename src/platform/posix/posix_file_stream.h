// A stream over a POSIX file descriptor: positioned reads and writes (pread/pwrite), the
// kernel's own copy between two such streams, and the file's identity as device and inode.
#pragma once

#include <memory>
#include <string>

#include "platform/file_system.h"

namespace skerrow {

class TPosixFileStream : public TFileStream {
 public:
  // The file at path opened in mode, or the error of the mode.
  [[nodiscard]] static std::unique_ptr<TFileStream> Open(const std::string& path, Mode mode);
  // The file at path open for reading; none when nothing exists there.
  [[nodiscard]] static std::unique_ptr<TFileStream> OpenIfExists(const std::string& path);
  ~TPosixFileStream() override;

  [[nodiscard]] size_t Read(void* buffer, size_t count) override;
  void WriteBuffer(const void* buffer, size_t count) override;
  int64_t Size() const override;
  void Truncate(int64_t size) override;
  void CopyFrom(TFileStream& source, uint64_t count) override;
  void Sync() override;
  void Close() override;
  bool SameFileAs(const TFileStream& other) const override;

 private:
  // Takes over fd, which open() gave for path; a folder is no file to stream. None, fd closed
  // and error set to the errno value, when it cannot be streamed.
  [[nodiscard]] static std::unique_ptr<TPosixFileStream> Adopt(const std::string& path, int fd,
                                                               int& error);
  TPosixFileStream(const std::string& path, int fd, int64_t size, uint64_t device, uint64_t inode);

  [[nodiscard]] bool KernelCopy(TPosixFileStream& source, uint64_t& count);
  // The volume and number of the file, looked up when first asked for.
  void Identify() const;

  int fd_;
  mutable uint64_t device_;
  mutable uint64_t inode_;
  mutable bool identified_ = true;
  bool written_ = false;  // something was written, so a failed close loses data
};

}  // namespace skerrow
