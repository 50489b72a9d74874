// UTF-16 text as a file holds it, for the tests of the readers that convert it.
#pragma once

#include <string>
#include <string_view>

namespace skerrow::testing {

enum class TByteOrder { kLittle, kBig };

// The bytes of units in byte order, with nothing before them; a mark is the unit u'\xFEFF'.
inline std::string Utf16Bytes(std::u16string_view units, TByteOrder order) {
  std::string bytes;
  for (const char16_t unit : units) {
    const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    bytes += order == TByteOrder::kLittle ? low : high;
    bytes += order == TByteOrder::kLittle ? high : low;
  }
  return bytes;
}

}  // namespace skerrow::testing
