#include "formats/table_from_binary.h"

#include <gtest/gtest.h>

#include "formats/table_file.h"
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
