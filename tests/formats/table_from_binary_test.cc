#include "formats/table_from_binary.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "formats/table_file.h"
#include "formats/utf8.h"
#include "support/exe_builder.h"

namespace skerrow {
namespace {

bool HasLine(const std::string& text, const std::string& line) {
  return ("\r\n" + text).find("\r\n" + line + "\r\n") != std::string::npos;
}

TEST(TableFromBinary, IdentityShowsEveryPrintableByteAsWindows1252) {
  const TMadeTable made = TableFromBinary(testing::IdentityCodeTable());
  EXPECT_EQ(made.Text.substr(0, 20), "20= \r\n21=!\r\n22=\"\r\n23");
  for (const std::string line :
       {"41=A", "7E=~", "80=€", "8A=Š", "9F=Ÿ", "A0=\xC2\xA0", "E9=é", "FF=ÿ"}) {
    EXPECT_TRUE(HasLine(made.Text, line)) << line;
  }
  // Control bytes and the bytes Windows-1252 leaves undefined show nothing.
  for (const std::string code : {"00=", "0A=", "1F=", "7F=", "81=", "8D=", "8F=", "90=", "9D="}) {
    EXPECT_EQ(("\n" + made.Text).find("\n" + code), std::string::npos) << code;
  }
  EXPECT_TRUE(made.LeftOut.empty());
}

// Windows-1252 as its published mapping has it: the characters of 0x80 to 0x9F (0 where it
// defines none); from 0xA0 on, the byte's own Latin-1 character.
constexpr char32_t kWindows1252High[32] = {
    U'€', 0,    U'‚', U'ƒ', U'„', U'…', U'†', U'‡', U'ˆ', U'‰', U'Š', U'‹', U'Œ', 0, U'Ž', 0,
    0,    U'‘', U'’', U'“', U'”', U'•', U'–', U'—', U'˜', U'™', U'š', U'›', U'œ', 0, U'ž', U'Ÿ'};

// The table file of the identity table in 1252 is the same, byte for byte, whether the bytes
// are read by the system's converter or by the published mapping: one line for every byte from
// the blank up, but DEL and the five that 1252 leaves undefined.
TEST(TableFromBinary, Windows1252ReadsAsItsPublishedMapping) {
  std::string expected;
  for (int byte = 0x20; byte < 0x100; ++byte) {
    const char32_t c = byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte;
    if (c == 0 || byte == 0x7F) continue;
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", byte);
    expected += hex + ("=" + EncodeUtf8(c)) + "\r\n";
  }
  EXPECT_EQ(TableFromBinary(testing::IdentityCodeTable(), 1252).Text, expected);
  EXPECT_EQ(TableFromBinary(testing::IdentityCodeTable()).Text, expected);  // 1252 by default
}

// Tables written for other scripts: the bytes read in their code page, and a byte the page
// leaves undefined (0x98 in 1251, 0x81 in 1250) gives no entry.
TEST(TableFromBinary, OtherCodePagesGiveTheirScripts) {
  const struct {
    int page;
    std::vector<std::string> lines;
    std::vector<std::string> absent;
  } cases[] = {
      {1251, {"C0=А", "FF=я", "A8=Ё", "41=A"}, {"98=", "7F=", "1F="}},
      {1250, {"B9=ą", "9C=ś", "A3=Ł", "41=A"}, {"81=", "83=", "98="}},
      {1253, {"C1=Α", "F2=ς"}, {"AA=", "D2=", "FF="}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    const TMadeTable made = TableFromBinary(testing::IdentityCodeTable(), c.page);
    for (const std::string& line : c.lines) EXPECT_TRUE(HasLine(made.Text, line)) << line;
    for (const std::string& code : c.absent) {
      EXPECT_EQ(("\n" + made.Text).find("\n" + code), std::string::npos) << code;
    }
    EXPECT_TRUE(made.LeftOut.empty());
  }
}

// A Russian game keeps its Cyrillic at 0x80 to 0xBF: the table sends the 1251 letters there,
// and they win over the signs of those bytes in 1251, which map to themselves.
TEST(TableFromBinary, ACyrillicTableKeepsItsLetters) {
  std::string binary = testing::IdentityCodeTable();
  for (int byte = 0xC0; byte < 0x100; ++byte) binary[byte] = static_cast<char>(byte - 0x40);
  const TMadeTable made = TableFromBinary(binary, 1251);
  EXPECT_TRUE(HasLine(made.Text, "80=А"));
  EXPECT_TRUE(HasLine(made.Text, "9F=Я"));
  EXPECT_TRUE(HasLine(made.Text, "BF=я"));
  EXPECT_EQ(made.Text.find("\nC0="), std::string::npos);
  ASSERT_EQ(made.LeftOut.size(), 63u);  // 0x80 to 0xBF but the undefined 0x98
  EXPECT_EQ(made.LeftOut.front(),
            "code 80 is written \"А\"; \"Ђ\" also maps to it and is left out");

  const TTableFile table("codes.tbl", made.Text);
  std::vector<std::string> uncovered;
  EXPECT_EQ(table.Encode("ПРИВЕТ", uncovered), "\x8F\x90\x88\x82\x85\x92");
  EXPECT_TRUE(uncovered.empty());
}

TEST(TableFromBinary, TheMakersOwnMappingWinsOverTheIdentity) {
  std::string binary = testing::IdentityCodeTable();
  binary['_'] = ' ';                       // "_" and " " both give the blank
  binary[0xE9] = static_cast<char>(0x80);  // é and € both give 0x80
  binary[0xE8] = static_cast<char>(0x80);  // and so does è
  const TMadeTable made = TableFromBinary(binary);
  EXPECT_TRUE(HasLine(made.Text, "20=_"));
  EXPECT_TRUE(HasLine(made.Text, "80=è"));                // the lowest byte mapped there on purpose
  EXPECT_EQ(made.Text.find("\n5F="), std::string::npos);  // no byte gives 0x5F or 0xE9
  EXPECT_EQ(made.Text.find("\nE9="), std::string::npos);
  EXPECT_EQ(made.LeftOut,
            (std::vector<std::string>{
                "code 20 is written \"_\"; \" \" also maps to it and is left out",
                "code 80 is written \"è\"; \"€\", \"é\" also map to it and are left out"}));

  // Read back, every kept character gives the code the binary table gives its byte.
  const TTableFile table("codes.tbl", made.Text);
  for (const auto& [text, byte] : std::vector<std::pair<std::string, int>>{
           {"_", '_'}, {"è", 0xE8}, {"A", 'A'}, {"ÿ", 0xFF}, {"{", '{'}}) {
    std::vector<std::string> uncovered;
    EXPECT_EQ(table.Encode(text, uncovered), std::string(1, binary[byte])) << text;
    EXPECT_TRUE(uncovered.empty()) << text;
  }
}

}  // namespace
}  // namespace skerrow
