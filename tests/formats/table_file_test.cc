/*
 * Tests a code table that maps one-byte codes to UTF-8 texts, read from HH=text lines and refused
 * with the offending line's number. Encode takes the longest matching text or an {HH} raw code,
 * and names each uncovered character through its out vector while encoding the rest. Decode writes
 * {HH} wherever a code has no entry or its text would encode back to other codes, and the decode
 * tests check that encoding the result gives the same codes.
 */
#include "formats/table_file.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "formats/utf8.h"
#include "support/error_of.h"

namespace skerrow {
namespace {

using testing::ErrorOf;

// The codes of a text that the table covers whole.
std::string Encoded(const TTableFile& table, const std::string& text) {
  // Fails the calling test when anything is left uncovered, but still hands back the codes.
  std::vector<std::string> uncovered;
  std::string codes = table.Encode(text, uncovered);
  EXPECT_TRUE(uncovered.empty()) << text;
  return codes;
}

struct TableCase {
  const char* name;
  std::string text;
  std::string outcome;  // the text of the codes 41 42 20 80 through the table, or its error
};

// gtest uses this overload to print a parameter, so a failing case shows its name instead of its
// bytes.
void PrintTo(const TableCase& c, std::ostream* os) {
  *os << c.name;
}

class TableFileLines : public ::testing::TestWithParam<TableCase> {};

TEST_P(TableFileLines, AreReadOrRefusedWithTheirLine) {
  const TableCase& c = GetParam();
  std::string decoded;
  // ErrorOf yields "(no error)" when building and decoding throw nothing, so one outcome string
  // holds either the decoded text or the error.
  const std::string error =
      ErrorOf([&] { decoded = TTableFile("menus.tbl", c.text).Decode("AB \x80"); });
  EXPECT_EQ(error == "(no error)" ? decoded : error, c.outcome);
}

// Each case decodes 41 42 20 80, and a code the table lacks comes out as {HH}. Line numbers count
// empty lines, a line of blanks or a comment is refused, a lone CR ends a line, texts keep their
// spaces and equals signs, and code digits match whatever their case. Case names become test
// names, so they must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Lines, TableFileLines,
    ::testing::Values(
        TableCase{"Good", "41=A\n42=B\n20= \n80=é\n", "AB é"},
        TableCase{"CrLfAndLoneCr", "41=A\r\n42=B\r80=é\r\n\r\n", "AB{20}é"},
        TableCase{"LowerCaseDigitsAndNoLastBreak", "41=A\n80=é\n4a=J\n42=B", "AB{20}é"},
        TableCase{"EmptyLinesAndByteOrderMark", "\xEF\xBB\xBF\n41=A\n\n\n42=Bee\n", "ABee{20}{80}"},
        TableCase{"TextIsTheRestOfTheLine", "41= A=\n42=B \n", " A=B {20}{80}"},
        TableCase{"DuplicateCode", "41=A\n42=B\n\n41=a\n",
                  "The code table menus.tbl, line 4: code 41 is given twice (first on line 1)"},
        TableCase{"DuplicateCodeInOtherCase", "4a=J\n4A=j\n",
                  "The code table menus.tbl, line 2: code 4A is given twice (first on line 1)"},
        TableCase{"BadHex", "41=A\n4G=B\n",
                  "The code table menus.tbl, line 2: not an entry HH=text (two hexadecimal digits, "
                  "\"=\", the text)"},
        TableCase{"OneDigit", "4=A\n",
                  "The code table menus.tbl, line 1: not an entry HH=text (two hexadecimal digits, "
                  "\"=\", the text)"},
        TableCase{"ThreeDigits", "041=A\n",
                  "The code table menus.tbl, line 1: not an entry HH=text (two hexadecimal digits, "
                  "\"=\", the text)"},
        TableCase{"MissingEquals", "41 A\n",
                  "The code table menus.tbl, line 1: not an entry HH=text (two hexadecimal digits, "
                  "\"=\", the text)"},
        TableCase{"CodeAlone", "41\n",
                  "The code table menus.tbl, line 1: not an entry HH=text (two hexadecimal digits, "
                  "\"=\", the text)"},
        TableCase{"BlanksAreNoEmptyLine", "41=A\n  \n",
                  "The code table menus.tbl, line 2: not an entry HH=text (two hexadecimal digits, "
                  "\"=\", the text)"},
        TableCase{"CommentLine", "; menu font\n41=A\n",
                  "The code table menus.tbl, line 1: not an entry HH=text (two hexadecimal digits, "
                  "\"=\", the text)"},
        TableCase{"EmptyText", "41=A\r\n42=\r\n",
                  "The code table menus.tbl, line 2: code 42 has an empty text"},
        TableCase{"Latin1Text", "41=A\n80=\xE9\n",
                  "The code table menus.tbl, line 2: the text of code 80 is not UTF-8"},
        TableCase{"ZeroByteInText", std::string("41=A\n42=B\0C\n", 12),
                  "The code table menus.tbl, line 2: the text of code 42 holds a zero byte"}),
    [](const ::testing::TestParamInfo<TableCase>& info) { return info.param.name; });

// The table of the encoding tests: single letters, texts of several characters sharing their
// start, two codes sharing a text, and an entry whose text is a brace.
const TTableFile& Menus() {
  // Built once on first use and shared by the tests below: 90 and 91 begin like 74 and 68, 61
  // repeats the text of 41, and 7B spells a brace.
  static const TTableFile table("menus.tbl",
                                "41=A\n42=B\n43=C\n20= \n80=é\n81=ж\n"
                                "90=th\n91=the\n74=t\n68=h\n65=e\n"
                                "61=A\n7B={\n");
  return table;
}

std::string Codes(std::initializer_list<int> codes) {
  std::string bytes;
  for (int c : codes) bytes += static_cast<char>(c);
  return bytes;
}

TEST(TableFileEncode, TakesRawCodesAndTheLongestText) {
  const struct {
    std::string text;
    std::string codes;
  } cases[] = {
      {"CAB é", Codes({0x43, 0x41, 0x42, 0x20, 0x80})},  // é is two bytes and one code
      {"the", Codes({0x91})},                            // the longest text wins
      {"tht", Codes({0x90, 0x74})},
      {"A", Codes({0x41})},                         // 41 and 61 share it: 41 is first
      {"{61}{0a}{FF}", Codes({0x61, 0x0A, 0xFF})},  // raw codes, digits in either case
      {"{{41}", Codes({0x7B, 0x41})},
      {"", ""},
  };
  // In "{{41}" the first brace is not followed by two digits and a closing brace, so it encodes as
  // 7B and the remaining "{41}" is raw code 41; "tht" takes th as 90 since tht has no entry.
  for (const auto& c : cases) EXPECT_EQ(Encoded(Menus(), c.text), c.codes) << c.text;
}

// Every character that nothing covers is named, and the rest still encodes.
TEST(TableFileEncode, NamesEverythingNothingCovers) {
  const struct {
    std::string text;
    std::vector<std::string> uncovered;
    std::string codes;
  } cases[] = {
      {"then", {"'n' (U+006E) is not in the table menus.tbl"}, Codes({0x91})},
      {"AжЖ", {"'Ж' (U+0416) is not in the table menus.tbl"}, Codes({0x41, 0x81})},
      {"A\tB", {"U+0009 is not in the table menus.tbl"}, Codes({0x41, 0x42})},
      {"A\xF0\x9F\x8F\x8D",
       {"'\xF0\x9F\x8F\x8D' (U+1F3CD) is not in the table menus.tbl"},
       Codes({0x41})},
      {"CA\xE9",
       {"its text is not UTF-8 (byte 0xE9), which the table menus.tbl needs"},
       Codes({0x43, 0x41})},
      {"{4}",
       {"'4' (U+0034) is not in the table menus.tbl", "'}' (U+007D) is not in the table menus.tbl"},
       Codes({0x7B})},
  };
  // In "{4}" only the brace matches an entry, since one digit makes no raw code, so 4 and } are
  // each named; a tab is named by its code point alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> uncovered;
    EXPECT_EQ(Menus().Encode(c.text, uncovered), c.codes);
    EXPECT_EQ(uncovered, c.uncovered);
  }
}

TEST(TableFileDecode, WritesRawCodesWhereTheTextWouldNotReadBack) {
  const struct {
    std::string codes;
    std::string text;
  } cases[] = {
      {Codes({0x43, 0x41, 0x80, 0x20, 0x91}), "CAé the"},
      {Codes({0x00, 0x0A, 0x41, 0xFF}), "{00}{0A}A{FF}"},  // no entry
      {Codes({0x61}), "{61}"},                             // A reads back as 41
      {Codes({0x74, 0x68}), "{74}h"},                      // th would read back as 90
      {Codes({0x90, 0x65}), "{90}e"},                      // the would read back as 91
      {Codes({0x74, 0x68, 0x65}), "{74}he"},               // the would read back as 91
      {Codes({0x7B, 0x41, 0x42}), "{AB"},                  // a brace, but no raw code
      {Codes({0x7B, 0x80, 0x41}), "{éA"},
      {"", ""},
  };
  // The decoded text must encode back to the same codes: 74 68 cannot be written th, which encodes
  // as 90, and in 74 68 65 only the first code needs braces since he has no entry.
  for (const auto& c : cases) {
    EXPECT_EQ(Menus().Decode(c.codes), c.text);
    EXPECT_EQ(Encoded(Menus(), c.text), c.codes) << c.text;
  }
}

// Texts that would read back as raw codes, from a table that spells the braces and digits.
TEST(TableFileDecode, EveryRunOfCodesReadsBackAsItself) {
  // Braces, digits and letters have entries here, so plain decoding could spell a raw code such as
  // {41} or join 41 42 into AB, which encodes as 90.
  const TTableFile table("digits.tbl",
                         "7B={\n7D=}\n34=4\n31=1\n41=A\n61=a\n42=B\n62=A\n90=AB\n91=B}\n"
                         "92={4\n20= \n80=é\n");
  // A fixed seed keeps the 2000 runs the same each time; lengths run from 0 to 23.
  std::mt19937 random(15);
  const std::string alphabet = Codes({0x7B, 0x7D, 0x34, 0x31, 0x41, 0x61, 0x42, 0x62, 0x90, 0x91,
                                      0x92, 0x20, 0x80, 0x00, 0x0A, 0xC3});
  for (int run = 0; run < 2000; ++run) {
    std::string codes;
    const size_t length = random() % 24;
    for (size_t i = 0; i < length; ++i) codes += alphabet[random() % alphabet.size()];
    const std::string text = table.Decode(codes);
    // 00, 0A and C3 have no entry, and C3 alone is not UTF-8, so the text stays valid only if such
    // codes come out as {HH}.
    EXPECT_TRUE(IsUtf8(text)) << text;
    ASSERT_EQ(Encoded(table, text), codes) << text;
  }
}

}  // namespace
}  // namespace skerrow
