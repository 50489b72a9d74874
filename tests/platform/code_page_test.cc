// The code pages through the system's converter. The same cases run on POSIX (iconv) and under
// Windows (MultiByteToWideChar): both must read every offered page alike, as its published
// mapping has it.
#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/error.h"

namespace skerrow {
namespace {

// Each page's bytes that its published mapping leaves undefined.
const struct {
  int page;
  std::vector<int> undefined;
} kUndefined[] = {
    {1250, {0x81, 0x83, 0x88, 0x90, 0x98}},
    {1251, {0x98}},
    {1252, {0x81, 0x8D, 0x8F, 0x90, 0x9D}},
    {1253,
     {0x81, 0x88, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x98, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xAA,
      0xD2, 0xFF}},
    {1254, {0x81, 0x8D, 0x8E, 0x8F, 0x90, 0x9D, 0x9E}},
    {1257, {0x81, 0x83, 0x88, 0x8A, 0x8C, 0x90, 0x98, 0x9A, 0x9C, 0x9F, 0xA1, 0xA5}},
};

TEST(CodePage, EveryOfferedPageIsAsciiBelow0x80AndDefinesAllButItsUndefinedBytes) {
  ASSERT_EQ(std::size(kUndefined), std::size(kOfferedCodePages));
  for (const auto& [page, undefined] : kUndefined) {
    SCOPED_TRACE(page);
    EXPECT_TRUE(IsOfferedCodePage(page));
    const TCodePageCharacters characters = CodePageCharacters(page);
    for (int byte = 0; byte < 0x80; ++byte) {
      EXPECT_EQ(characters[byte], static_cast<char32_t>(byte)) << byte;
    }
    std::set<char32_t> seen;
    for (int byte = 0x80; byte < 0x100; ++byte) {
      const bool is_undefined = std::ranges::count(undefined, byte) > 0;
      EXPECT_EQ(characters[byte].has_value(), !is_undefined) << std::hex << byte;
      if (!characters[byte]) continue;
      // No control and no stand-in: a letter or sign of its own, of no other byte.
      EXPECT_GE(*characters[byte], 0xA0u) << std::hex << byte;
      EXPECT_TRUE(seen.insert(*characters[byte]).second) << std::hex << byte;
    }
  }
}

TEST(CodePage, EachPageHasTheLettersOfItsScript) {
  const struct {
    int page;
    int byte;
    char32_t character;
  } cases[] = {
      {1250, 0xB9, U'ą'}, {1250, 0x9C, U'ś'}, {1250, 0xA3, U'Ł'}, {1250, 0x8A, U'Š'},
      {1250, 0x80, U'€'}, {1251, 0xC0, U'А'}, {1251, 0xFF, U'я'}, {1251, 0xA8, U'Ё'},
      {1251, 0x80, U'Ђ'}, {1251, 0x88, U'€'}, {1251, 0xB9, U'№'}, {1252, 0xE9, U'é'},
      {1252, 0x80, U'€'}, {1252, 0x9F, U'Ÿ'}, {1253, 0xC1, U'Α'}, {1253, 0xF2, U'ς'},
      {1253, 0xA2, U'Ά'}, {1254, 0xD0, U'Ğ'}, {1254, 0xDD, U'İ'}, {1254, 0xFD, U'ı'},
      {1257, 0xC0, U'Ą'}, {1257, 0xEB, U'ė'}, {1257, 0xA8, U'Ø'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CodePageCharacters(c.page)[c.byte], c.character)
        << c.page << " 0x" << std::hex << c.byte;
  }
}

TEST(CodePage, APageTheSystemCannotConvertIsAnError) {
  EXPECT_FALSE(IsOfferedCodePage(1255));
  EXPECT_FALSE(IsOfferedCodePage(0));
  try {
    (void)CodePageCharacters(99999);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Code page 99999 cannot be converted");
    EXPECT_NE(e.Reason(), "");
  }
}

}  // namespace
}  // namespace skerrow
