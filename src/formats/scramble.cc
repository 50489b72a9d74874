#include "formats/scramble.h"

#include <cstring>

namespace skerrow {

void Scramble(void* buffer, uint32_t length) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  // Eight bytes at a time: a package directory is read one short field after another, and a
  // walk over a big one spends much of its time here.
  constexpr uint64_t kKeys = 0x0101010101010101u * ScrambleKey;
  uint32_t i = 0;
  for (; length - i >= sizeof kKeys; i += sizeof kKeys) {
    uint64_t word;
    std::memcpy(&word, bytes + i, sizeof word);
    word ^= kKeys;
    std::memcpy(bytes + i, &word, sizeof word);
  }
  for (; i < length; ++i) bytes[i] ^= ScrambleKey;
}

}  // namespace skerrow
