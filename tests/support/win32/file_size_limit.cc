#include "support/file_size_limit.h"

namespace skerrow::testing {

// Windows has no limit on a process's file sizes.
bool FileSizeLimit::Available() {
  return false;
}

FileSizeLimit::FileSizeLimit(uint64_t) {}
FileSizeLimit::~FileSizeLimit() = default;

}  // namespace skerrow::testing
