// A stream that writes nothing and tells whether what a writer hands it equals the bytes of a
// file: a writer run into it finds out, without writing, whether its output would change that
// file. Writes are compared as they come, with the same little memory however long the output.
#pragma once

#include "platform/file_system.h"

namespace skerrow {

class TCompareStream : public TFileStream {
 public:
  // Compares against file (open for reading), from its start; nullptr compares against no file
  // at all, which only counts what is written.
  explicit TCompareStream(TFileStream* file);

  // Everything written so far equals the file's bytes from its start, and the file holds no
  // more than that: a file holding it would not change.
  bool Same() const;

  size_t Read(void* buffer, size_t count) override;
  void WriteBuffer(const void* buffer, size_t count) override;
  int64_t Size() const override { return written_; }
  void Truncate(int64_t size) override;
  void Sync() override {}
  bool SameFileAs(const TFileStream&) const override { return false; }

 private:
  TFileStream* file_;
  int64_t file_size_ = 0;
  int64_t written_ = 0;
  bool differs_ = false;
};

// The file holds exactly count bytes, those of source from its position on (which it reads
// past). Sizes are compared first, so a file of another size costs no read.
bool HoldsBytes(TFileStream& file, TFileStream& source, uint64_t count);

}  // namespace skerrow
