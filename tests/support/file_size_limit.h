// Makes the disk look full: while it lives, no file of this process can grow past the given
// size (writes beyond it fail with EFBIG instead of raising SIGXFSZ). Only POSIX systems can
// do this; elsewhere Available() is false and the limit does nothing.
#pragma once

#include <cstdint>

namespace skerrow::testing {

class FileSizeLimit {
 public:
  static bool Available();

  explicit FileSizeLimit(uint64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  uint64_t saved_current_ = 0;
  uint64_t saved_maximum_ = 0;
  void (*previous_handler_)(int) = nullptr;
};

}  // namespace skerrow::testing
