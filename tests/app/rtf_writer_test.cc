// The results pane saved as Rich Text Format, read back by a real RTF reader.
#include "app/rtf_writer.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "support/temp_dir.h"

namespace skerrow {
namespace {

// The body of the document: what follows the header's "\fs20 ", up to the closing "\par".
std::string Body(const std::string& rtf) {
  const size_t start = rtf.find("\\fs20 ") + 6;
  return rtf.substr(start, rtf.rfind("\\par\r\n}") - start);
}

TEST(RtfWriter, EscapesControlWordsBracesAndLineBreaks) {
  const std::string rtf = PlainTextToRtf("a\\b{c}\r\nd\ne\tf\x01");
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi", 0), 0u);
  EXPECT_EQ(Body(rtf), "a\\\\b\\{c\\}\\par\r\nd\\par\r\ne\\tab f\\'01");
  EXPECT_EQ(rtf.back(), '\n');
  EXPECT_EQ(rtf[rtf.size() - 3], '}');
}

TEST(RtfWriter, WritesLettersBeyondAsciiAsUnicodeEscapes) {
  const struct {
    const char* text;
    const char* body;
  } cases[] = {
      {"caf\xC3\xA9", "caf{\\u233?}"},  // é
      {"\xC3\xBC"
       "ber",
       "{\\u252?}ber"},                                 // ü
      {"\xE2\x82\xAC", "{\\u8364?}"},                   // €: above 0x7FFF ...
      {"\xEF\xBC\x81", "{\\u-255?}"},                   // ... written as a signed number
      {"\xF0\x9F\x98\x80", "{\\u-10179?}{\\u-8704?}"},  // beyond 16 bits: a surrogate pair
      {"caf\xE9", "caf\\'e9"},                          // not UTF-8: the byte as it is
      {"\xC3", "\\'c3"},                                // a sequence cut short
      {"\xC0\xAF", "\\'c0\\'af"},                       // an overlong form
      {"\xED\xA0\x80", "\\'ed\\'a0\\'80"},              // a surrogate in UTF-8
  };
  for (const auto& c : cases) EXPECT_EQ(Body(PlainTextToRtf(c.text)), c.body) << c.text;
}

// What unrtf reads from the document, as HTML without its tags (its text output knows no
// letters beyond ASCII; its HTML names them).
std::string ReadBackAsHtml(const std::string& rtf) {
  testing::TempDir dir;
  testing::WriteFile(dir.File("pane.rtf"), rtf);
  const std::string command = "/usr/bin/unrtf --html " + dir.File("pane.rtf") + " 2>/dev/null";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return std::string();
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  EXPECT_EQ(::pclose(pipe), 0);
  std::string untagged;
  bool inTag = false;
  for (char c : text) {
    if (c == '<') inTag = true;
    if (!inTag) untagged += c;
    if (c == '>') inTag = false;
  }
  return untagged;
}

TEST(RtfWriter, RealReaderFindsThePaneTextAndItsAccentedLetters) {
  if (std::FILE* probe = std::fopen("/usr/bin/unrtf", "rb")) {
    std::fclose(probe);
  } else {
    GTEST_SKIP() << "unrtf is not installed (tools/deps.sh installs it)";
  }
  const std::string html =
      ReadBackAsHtml(PlainTextToRtf("Results of {run} 1\nC:\\Game\\menu.dat\ncaf\xC3\xA9s \xC3\xBC"
                                    "ber na\xC3\xAFve"));
  EXPECT_NE(html.find("Results of {run} 1"), std::string::npos) << html;
  EXPECT_NE(html.find("C:\\Game\\menu.dat"), std::string::npos) << html;
  // The letters come back, and so do the letters right after them.
  EXPECT_NE(html.find("caf&eacute;s &uuml;ber na&iuml;ve"), std::string::npos) << html;
}

}  // namespace
}  // namespace skerrow
