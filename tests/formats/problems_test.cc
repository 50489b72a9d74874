// How a problem names where it lies: each name once, the file with its line.
#include <gtest/gtest.h>

#include "formats/problems.h"

namespace skerrow {
namespace {

TEST(ProblemText, NamesInputSourceAndFileOnceEach) {
  const auto problem = [](std::string input, std::string source, std::string file, int line,
                          std::string block, TProblem::Kind kind = TProblem::Kind::kError) {
    TProblem p = TProblem::Of(std::move(file), line, std::move(block), "what", kind);
    p.Input = std::move(input);
    p.Source = std::move(source);
    return p.Text();
  };
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {problem("", "", "", 0, ""), "what"},
      {problem("/w/result.log", "/g/menus.trc", "/w/menus.txt", 4, "Block#0"),
       "result.log: menus.trc: menus.txt:4: Block#0: what"},
      // A problem in the log itself keeps its line, said once.
      {problem("/w/result.log", "", "/w/result.log", 3, ""), "result.log:3: what"},
      {problem("/w/result.log", "/g/menus.trc", "/g/menus.trc", 0, ""),
       "result.log: menus.trc: what"},
      {problem("/w/a.dat", "", "", 0, ""), "a.dat: what"},
      // A path without a name part is said whole.
      {problem("/w/run.log", "/tmp/", "", 0, ""), "run.log: /tmp/: what"},
      {problem("", "", "/w/menus.txt", 7, "Block#2", TProblem::Kind::kWarning),
       "menus.txt:7: warning: Block#2: what"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

}  // namespace
}  // namespace skerrow
