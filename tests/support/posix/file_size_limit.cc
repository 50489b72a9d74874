/*
 * Lowers the soft RLIMIT_FSIZE to the given bytes, keeping the hard limit, and ignores SIGXFSZ so
 * oversized writes fail instead; the destructor puts back both limits and the earlier handler.
 */
#include "support/file_size_limit.h"

#include <sys/resource.h>

#include <csignal>

namespace skerrow::testing {

bool FileSizeLimit::Available() {
  return true;
}

FileSizeLimit::FileSizeLimit(uint64_t bytes) {
  rlimit saved;
  ::getrlimit(RLIMIT_FSIZE, &saved);
  saved_current_ = saved.rlim_cur;
  saved_maximum_ = saved.rlim_max;
  // Ignored before the limit is lowered, so no write past it can stop the process.
  previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = saved;
  limit.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit saved;
  saved.rlim_cur = saved_current_;
  saved.rlim_max = saved_maximum_;
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous_handler_);
}

}  // namespace skerrow::testing
