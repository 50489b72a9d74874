// The status line drawn over the one before, as the Windows console gets it: no escape
// sequence, blanks over the rest of the longer line, never wider than the console.
#include "cli/status_line.h"

#include <gtest/gtest.h>

namespace skerrow {
namespace {

TEST(StatusLine, DrawnOverThePreviousOneWithoutEscapeSequences) {
  const struct {
    const char* text;
    const char* previous;
    int width;
    const char* bytes;
  } cases[] = {
      {"Processing a.dat...  10%", "", 80, "\rProcessing a.dat...  10%"},
      {"b  5%", "a.dat  100%", 80, "\rb  5%      "},  // blanks over the longer line
      {"a.dat  100%", "b  5%", 80, "\ra.dat  100%"},  // a longer one covers it already
      {"", "a.dat  100%", 80, "\r           \r"},     // taken away: the cursor at its start
      {"", "", 80, "\r"},                             // nothing there
      {"abcdefghij", "", 6, "\rabcde"},               // cut short of the last column
      {"ab", "abcdefghij", 6, "\rab   "},             // blanks only over what was shown
      {"\xC3\xA9t\xC3\xA9  50%", "", 6, "\r\xC3\xA9t\xC3\xA9  "},  // characters, not bytes
      {"x", "\xC3\xA9t\xC3\xA9", 80, "\rx  "},
      {"abc", "", 1, "\r"},  // a console one column wide has room for nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " over " + c.previous);
    const std::string bytes = StatusLineOverwrite(c.text, c.previous, c.width);
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(bytes.find('\033'), std::string::npos);
  }
}

}  // namespace
}  // namespace skerrow
