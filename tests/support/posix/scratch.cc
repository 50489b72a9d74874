/*
 * POSIX helpers: a fresh, uniquely named folder under the system temporary folder, and the count
 * of this process's open descriptors.
 */
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "support/temp_dir.h"

namespace skerrow::testing {

namespace fs = std::filesystem;

std::string MakeScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "skerrow-test-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in place, so pattern then holds the created folder's
  // path.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

int OpenFileCount() {
  int count = 0;
  // The count includes the descriptor the iterator holds open on /proc/self/fd.
  for ([[maybe_unused]] const auto& fd : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

}  // namespace skerrow::testing
