// Numbers in text: the "0x%X" and "%d" readings of description values, the "%f" printing of
// glyph values, and eight-digit upper-case hexadecimal entry numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace skerrow {

// A number read from the start of a text. Found: digits stand where the number must begin
// (else the text holds no number, and Value is 0). Fits: their value fits the 32 bits it is
// read into; a value that does not is never wrapped into Value (which is 0 then).
template <typename T>
struct TParsedNumber {
  bool Found = false;
  bool Fits = false;
  T Value = 0;

  bool operator==(const TParsedNumber&) const = default;
};

// The value of one hexadecimal digit of either case, or -1 for any other character.
int HexDigit(char c);

// "0x" (zero, lower-case x) then hexadecimal digits of either case, up to the first other
// character. Anything else is no number: "0X1F", "1F", " 0x1F", "0x". A value above
// 0xFFFFFFFF does not fit, however many leading zeros it has.
TParsedNumber<uint32_t> ParseHex0x(const std::string& text);

// Optional blanks, an optional sign, decimal digits, up to the first other character. A value
// outside -2147483648 to 2147483647 does not fit. No digits is no number.
TParsedNumber<int32_t> ParseDecimal(const std::string& text);

// Fixed notation with six digits after the point and correct rounding; "-0.000000" for
// negative zero; "+INF", "-INF", "+NAN", "-NAN".
std::string FormatFloat(float value);

// Exactly eight upper-case hexadecimal digits, zero-padded: 26 gives "0000001A".
std::string Hex8(uint32_t value);

// "0x" + upper-case hexadecimal digits, as a description writes its numbers.
std::string HexText(uint64_t value);

// Decimal digits in groups of three, as a message shows a count or a size: "1,213,159,812".
std::string GroupedDigits(uint64_t value);

}  // namespace skerrow
