#include "formats/utf8.h"

#include <gtest/gtest.h>

namespace skerrow {
namespace {

TEST(Utf8, DecodesWholeCharactersAndRefusesTheRest) {
  const struct {
    std::string bytes;
    uint32_t codePoint;
    size_t length;  // 0: not UTF-8
  } cases[] = {
      {"A", 0x41, 1},
      {"\xC3\xA9", 0xE9, 2},
      {"\xD0\xB6", 0x436, 2},
      {"\xE2\x82\xAC", 0x20AC, 3},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"\xE9", 0, 0},              // Latin-1 é: a lead byte with nothing after it
      {"\xE9t", 0, 0},             // ... or followed by no continuation byte
      {"\xA9", 0, 0},              // a continuation byte alone
      {"\xC0\xAE", 0, 0},          // overlong "."
      {"\xE0\x80\xAE", 0, 0},      // overlong "."
      {"\xED\xA0\x80", 0, 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0, 0},  // past U+10FFFF
      {"\xF8\x88\x80\x80\x80", 0, 0},
  };
  for (const auto& c : cases) {
    const TUtf8Char decoded = DecodeUtf8(c.bytes, 0);
    EXPECT_EQ(decoded.Length, c.length) << c.bytes;
    if (c.length != 0) {
      EXPECT_EQ(decoded.CodePoint, c.codePoint) << c.bytes;
      EXPECT_EQ(EncodeUtf8(c.codePoint), c.bytes);
    }
  }
  EXPECT_TRUE(IsUtf8("CAF\xC3\xA9 RACE"));
  EXPECT_FALSE(IsUtf8("CAF\xE9 RACE"));
  EXPECT_EQ(CodePointText(0x9), "U+0009");
  EXPECT_EQ(CodePointText(0x1F3CD), "U+1F3CD");
}

}  // namespace
}  // namespace skerrow
