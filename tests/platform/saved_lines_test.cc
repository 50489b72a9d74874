#include "platform/saved_lines.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "platform/text_lines.h"
#include "support/memory_dir.h"

namespace skerrow {
namespace {

using Lines = std::vector<std::string>;

TSavedLines Saved(const Lines& lines) {
  TSavedLines saved;
  for (const std::string& line : lines) saved.Add(line);
  return saved;
}

// The saved text is the one a TStringList of the same lines saves, byte for byte, and the lines
// read back as they were added.
TEST(SavedLines, SaveAsAListOfTheSameLinesDoes) {
  const Lines cases[] = {
      {},
      {""},
      {"", ""},
      {"#Format: DAT", "#Source: /p/a.dat", "/out/tga/00000000.tga", ""},
      {std::string(100000, 'x'), "y"},
  };
  for (const Lines& lines : cases) {
    SCOPED_TRACE(lines.size());
    testing::TMemoryDir dir;
    const TSavedLines saved = Saved(lines);
    saved.SaveToFile(dir.Files, "saved.log");
    TStringList(lines).SaveToFile(dir.Files, "list.log");
    EXPECT_EQ(dir.Read("saved.log"), dir.Read("list.log"));
    EXPECT_EQ(saved.Size(), static_cast<int64_t>(TStringList(lines).Text().size()));
    EXPECT_EQ(saved.Lines(), lines);
    EXPECT_EQ(saved.Count(), static_cast<int>(lines.size()));
    EXPECT_EQ(saved.Empty(), lines.empty());
  }
}

TEST(SavedLines, IndexAccessAndItsBounds) {
  const TSavedLines saved = Saved({"first", "", "third"});
  EXPECT_EQ(saved.At(0), "first");
  EXPECT_EQ(saved.At(1), "");
  EXPECT_EQ(saved.At(2), "third");
  for (long long bad : {-1LL, 3LL, 100LL}) {
    try {
      (void)saved.At(bad);
      FAIL() << bad;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "List index out of bounds (" + std::to_string(bad) + ")");
    }
  }
}

// Cutting back drops the lines of a file that failed; what comes after is added behind what
// stayed.
TEST(SavedLines, CutBackDropsTheLaterLinesOnly) {
  struct Case {
    int cut;
    Lines left;
  };
  const Case cases[] = {
      {0, {}}, {1, {"a"}}, {2, {"a", "bb"}}, {3, {"a", "bb", "ccc"}}, {7, {"a", "bb", "ccc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cut);
    TSavedLines saved = Saved({"a", "bb", "ccc"});
    saved.CutBack(c.cut);
    EXPECT_EQ(saved.Lines(), c.left);
    saved.Add("d");
    Lines more = c.left;
    more.push_back("d");
    EXPECT_EQ(saved.Lines(), more);
    testing::TMemoryDir dir;
    saved.SaveToFile(dir.Files, "saved.log");
    EXPECT_EQ(dir.Read("saved.log"), TStringList(more).Text());
  }
  TSavedLines saved = Saved({"a"});
  saved.Clear();
  EXPECT_TRUE(saved.Empty());
  EXPECT_EQ(saved.Size(), 0);
}

// Lines that fill blocks, a line longer than a block, and cutting back across blocks.
TEST(SavedLines, LinesOverManyBlocksReadAndSaveWhole) {
  Lines lines;
  for (int i = 0; i < 5000; ++i)
    lines.push_back(std::string(static_cast<size_t>(i % 400), 'a' + i % 26));
  lines.insert(lines.begin() + 2500, std::string(TSavedLines::kBlockSize + 5, 'L'));
  TSavedLines saved = Saved(lines);
  EXPECT_EQ(saved.Lines(), lines);
  for (const int cut : {4000, 2501, 2500, 1}) {
    SCOPED_TRACE(cut);
    saved.CutBack(cut);
    lines.resize(static_cast<size_t>(cut));
    EXPECT_EQ(saved.Lines(), lines);
    testing::TMemoryDir dir;
    saved.SaveToFile(dir.Files, "saved.log");
    EXPECT_EQ(dir.Read("saved.log"), TStringList(lines).Text());
  }
}

}  // namespace
}  // namespace skerrow
