#include "formats/glyph_record.h"

namespace skerrow {

float AddSingle(float a, float b) {
  // Stored through a volatile float, the sum cannot stay in a wider register. Where the sum is
  // first formed in extended precision (x87), the store rounds it again; for an addition that
  // equals one rounding, as 64 bits of mantissa exceed 2 * 24 + 2.
  volatile float sum = a + b;
  return sum;
}

}  // namespace skerrow
