/*
 * Reads hexadecimal and decimal numbers from the start of a text into a TParsedNumber, and prints
 * floats, fixed-width and "0x" hexadecimal, and comma-grouped decimals. Both readers clamp the
 * running value just past the largest one that fits, so an overlong number is reported as not
 * fitting rather than wrapped.
 */
#include "platform/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace skerrow {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

TParsedNumber<uint32_t> ParseHex0x(const std::string& text) {
  if (text.size() < 3 || text[0] != '0' || text[1] != 'x') return {};
  // The value, held at 2^32 at most: past that nothing fits, and no shift can lose a digit.
  constexpr uint64_t kBeyond = uint64_t{1} << 32;
  uint64_t value = 0;
  size_t i = 2;
  for (; i < text.size(); ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) break;
    // Clamping keeps the shift from ever losing bits. Leading zeros keep the value at 0, so
    // "0x00000000FF" still fits. "0x100000000" reaches 2^32 and does not fit.
    value = std::min((value << 4) | static_cast<uint64_t>(digit), kBeyond);
  }
  // i is still 2 when no hexadecimal digit follows "0x".
  if (i == 2) return {};
  if (value == kBeyond) return {true, false, 0};
  return {true, true, static_cast<uint32_t>(value)};
}

TParsedNumber<int32_t> ParseDecimal(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t first_digit = i;
  // The magnitude, held at 2^31 + 1 at most: past that nothing fits either way.
  constexpr uint64_t kBeyond = uint64_t{1} << 31 | 1;
  uint64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // "2147483648" gives 2^31, which fits only after a minus sign. Anything larger stops at 2^31 +
    // 1, which fits neither way.
    magnitude = std::min(magnitude * 10u + static_cast<uint64_t>(text[i] - '0'), kBeyond);
  }
  if (i == first_digit) return {};
  const uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
  if (magnitude > limit) return {true, false, 0};
  const int64_t value =
      negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  return {true, true, static_cast<int32_t>(value)};
}

std::string FormatFloat(float value) {
  if (std::isinf(value)) return value < 0 ? "-INF" : "+INF";
  if (std::isnan(value)) return std::signbit(value) ? "-NAN" : "+NAN";
  // The C library prints doubles exactly rounded, "-0.000000" included.
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", static_cast<double>(value));
  return text;
}

std::string Hex8(uint32_t value) {
  char text[9];
  // The buffer holds the eight digits and the terminating NUL.
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

std::string HexText(uint64_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string digits;
  // A do-while, so that 0 still gives one digit: "0x0".
  do {
    digits.insert(digits.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return "0x" + digits;
}

std::string GroupedDigits(uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that has a multiple of three digits after it. For "1234", at
    // i = 1, 4 - 1 = 3 gives "1,234".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace skerrow
