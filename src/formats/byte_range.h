// A run of bytes in a file: length bytes from position.
#pragma once

#include <cstdint>

namespace skerrow {

struct TByteRange {
  int64_t Position;
  int64_t Length;
};

}  // namespace skerrow
