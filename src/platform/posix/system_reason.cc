#include "platform/posix/system_reason.h"

#include <string.h>

#include "platform/error.h"

namespace skerrow {

namespace {

// strerror_r comes in two kinds: glibc's returns the text (which may lie outside the buffer),
// POSIX's fills the buffer and returns 0. Whichever the C library declares is called.
[[maybe_unused]] const char* TextOf(int result, const char* buffer) {
  return result == 0 ? buffer : nullptr;
}
[[maybe_unused]] const char* TextOf(const char* result, const char*) {
  return result;
}

}  // namespace

std::string SystemReason(int error) {
  char buffer[256] = {};
  const char* text = TextOf(::strerror_r(error, buffer, sizeof buffer), buffer);
  if (text == nullptr || *text == '\0') return "error " + std::to_string(error);
  return ReasonFromSystemText(text);
}

}  // namespace skerrow
