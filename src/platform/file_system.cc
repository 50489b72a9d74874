#include "platform/file_system.h"

#include <algorithm>

#include "platform/error.h"
#include "platform/error_reasons.h"

namespace skerrow {

void TFileStream::ReadBuffer(void* buffer, size_t count) {
  if (Read(buffer, count) != count) FailRead(reasons::kEndOfFile);
}

void TFileStream::FailRead(const std::string& reason) const {
  ThrowReadError(ErrorPath(), reason);
}

void TFileStream::FailWrite(const std::string& reason) const {
  ThrowWriteError(ErrorPath(), reason);
}

void TFileStream::CopyFrom(TFileStream& source, uint64_t count) {
  // One block for the whole program: an extraction opens a stream per entry, and a block of
  // its own for each would be allocated and freed again thousands of times.
  thread_local std::unique_ptr<char[]> block;
  if (!block) block.reset(new char[kCopyBlockSize]);
  while (count > 0) {
    const size_t chunk = static_cast<size_t>(std::min<uint64_t>(count, kCopyBlockSize));
    source.ReadBuffer(block.get(), chunk);
    WriteBuffer(block.get(), chunk);
    count -= chunk;
  }
}

}  // namespace skerrow
