/*
 * Implements a stream that writes nothing but compares each write with the file's bytes as it
 * arrives. HoldsBytes copies a source through such a stream to test what a file holds.
 */
#include "platform/compare_stream.h"

#include <algorithm>
#include <cstring>

#include "platform/error_reasons.h"

namespace skerrow {

// With no file, differs_ starts true, so writes are only counted and Same() stays false.
TCompareStream::TCompareStream(TFileStream* file)
    : TFileStream(file != nullptr ? file->Path() : std::string(), 0),
      file_(file),
      file_size_(file != nullptr ? file->Size() : 0),
      differs_(file == nullptr) {}

bool TCompareStream::Same() const {
  return !differs_ && written_ == file_size_;
}

size_t TCompareStream::Read(void*, size_t) {
  FailRead(reasons::kEndOfFile);
}

// Writers here write from start to end: a write anywhere else, or past the file's end, is a
// difference.
void TCompareStream::WriteBuffer(const void* buffer, size_t count) {
  const int64_t at = position_;
  position_ += static_cast<int64_t>(count);
  written_ = std::max(written_, position_);
  // Once a difference is found, later writes only move the counters.
  if (differs_ || count == 0) return;
  if (position_ > file_size_) {
    differs_ = true;
    return;
  }
  char block[16 * 1024];
  const char* bytes = static_cast<const char*>(buffer);
  // The file is sought to each write's own offset, so a writer that seeks back is compared where
  // it writes.
  file_->Seek(at);
  for (size_t done = 0; done < count && !differs_;) {
    const size_t chunk = std::min(count - done, sizeof block);
    file_->ReadBuffer(block, chunk);
    differs_ = std::memcmp(block, bytes + done, chunk) != 0;
    done += chunk;
  }
}

void TCompareStream::Truncate(int64_t size) {
  written_ = size;
}

bool HoldsBytes(TFileStream& file, TFileStream& source, uint64_t count) {
  // The size check comes first, so a file of another size is never read.
  if (file.Size() != static_cast<int64_t>(count)) return false;
  TCompareStream compare(&file);
  compare.CopyFrom(source, count);
  return compare.Same();
}

}  // namespace skerrow
