// Little-endian 32-bit numbers in a byte buffer, as the game's files store them.
#pragma once

#include <cstdint>

namespace skerrow {

inline uint32_t GetU32(const void* bytes) {
  const auto* b = static_cast<const unsigned char*>(bytes);
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

inline void PutU32(void* bytes, uint32_t value) {
  auto* b = static_cast<unsigned char*>(bytes);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace skerrow
