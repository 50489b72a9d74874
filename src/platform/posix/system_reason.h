// The system's reason for a failed call, from errno, as errors carry it (error.h).
#pragma once

#include <string>

namespace skerrow {

// strerror's text of error as a reason: "no space left on device", "permission denied".
std::string SystemReason(int error);

}  // namespace skerrow
