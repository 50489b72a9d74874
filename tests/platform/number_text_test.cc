/*
 * Checks the number text helpers: ParseHex0x and ParseDecimal return a TParsedNumber, and
 * FormatFloat, Hex8 and GroupedDigits turn numbers into text. Each table case is compared with the
 * exact result expected for its input.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace skerrow {
namespace {

// What a case expects: no number, a value, or a number too large for 32 bits.
constexpr int64_t kNone = INT64_MIN;
// The two extremes mark cases rather than values, since no tested number comes near them.
constexpr int64_t kTooLarge = INT64_MAX;

template <typename T>
TParsedNumber<T> Expected(int64_t value) {
  // A default TParsedNumber stands for text with no number at all.
  if (value == kNone) return {};
  // Digits were found but do not fit, so the value slot is 0 rather than a wrapped value.
  if (value == kTooLarge) return {true, false, 0};
  return {true, true, static_cast<T>(value)};
}

// Only a lower-case "0x" counts as a prefix. Parsing stops at the first non-hex character, and at
// least one hex digit must follow.
TEST(NumberText, HexNeedsALowerCaseZeroXPrefixAndFitsIn32Bits) {
  struct Case {
    const char* text;
    int64_t value;
  } cases[] = {
      {"0x1F", 0x1F},
      {"0x1f00", 0x1F00},
      {"0xABCDEF12", 0xABCDEF12},
      {"0x10 rest", 0x10},
      {"0x7g", 7},
      {"0x0", 0},
      {"0X1F", kNone},
      {"1F", kNone},
      {" 0x1F", kNone},
      {"0x", kNone},
      {"", kNone},
      {"0xg", kNone},
      {"0xFFFFFFFF", 0xFFFFFFFF},
      {"0x0000000000000010", 0x10},  // leading zeros are no excess
      {"0x100000000", kTooLarge},
      {"0x100000010", kTooLarge},  // never wrapped to 0x10
      {"0x123456789", kTooLarge},
      {"0xFFFFFFFFFFFFFFFFFFFF1", kTooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Each text is checked against the expected 32-bit unsigned result.
    EXPECT_EQ(ParseHex0x(c.text), Expected<uint32_t>(c.value));
  }
}

// Leading blanks and one sign are accepted. Digits end at the first non-digit, and the value must
// fit in signed 32 bits.
TEST(NumberText, DecimalTakesBlanksSignAndDigitsAndFitsInSigned32Bits) {
  struct Case {
    const char* text;
    int64_t value;
  } cases[] = {
      {"1", 1},
      {"  2", 2},
      {"-3", -3},
      {"+4", 4},
      {"7x", 7},
      {"12 34", 12},
      {"", kNone},
      {"x1", kNone},
      {"-", kNone},
      {" ", kNone},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"000000000000000000002", 2},
      {"2147483648", kTooLarge},
      {"-2147483649", kTooLarge},
      {"4294967297", kTooLarge},  // never wrapped to 1
      {"99999999999999999999999", kTooLarge},
  };
  // "-2147483648" fits while "2147483648" does not, since the negative range is one larger.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseDecimal(c.text), Expected<int32_t>(c.value));
  }
}

// FormatFloat always prints six decimals, rounding the float's exact value, and writes infinities
// and NaNs as signed words.
TEST(NumberText, FloatPrintsSixDigitsAndSpecialValues) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {1.5f, "1.500000"},
      {0.025f, "0.025000"},
      {std::bit_cast<float>(0x3D19999Au), "0.037500"},
      {-0.0f, "-0.000000"},
      {0.0f, "0.000000"},
      {-2.25f, "-2.250000"},
      {0.0000005f, "0.000000"},  // 4.99999987e-07 rounds down
      {0.0000015f, "0.000002"},  // 1.50000005e-06 rounds up
      {16777216.0f, "16777216.000000"},
      {std::numeric_limits<float>::infinity(), "+INF"},
      {-std::numeric_limits<float>::infinity(), "-INF"},
      {std::bit_cast<float>(0x7FC00000u), "+NAN"},
      {std::bit_cast<float>(0xFFC00000u), "-NAN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatFloat(c.value), c.text);
  }
}

// Always eight upper-case digits: 26 is 0x1A, so it gives "0000001A".
TEST(NumberText, Hex8IsUpperCaseAndZeroPadded) {
  EXPECT_EQ(Hex8(0), "00000000");
  EXPECT_EQ(Hex8(26), "0000001A");
  EXPECT_EQ(Hex8(0xFFFFFFFFu), "FFFFFFFF");
}

// Commas go every three digits from the right, so 1000 gives "1,000" and values under 1000 get
// none.
TEST(NumberText, GroupedDigitsInThrees) {
  const struct {
    uint64_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {100000, "100,000"},
      {1213159812, "1,213,159,812"},
      {UINT64_MAX, "18,446,744,073,709,551,615"},
  };
  for (const auto& c : cases) EXPECT_EQ(GroupedDigits(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace skerrow
