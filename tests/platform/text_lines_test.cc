#include "platform/text_lines.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/caught_error.h"
#include "platform/error.h"
#include "platform/error_reasons.h"
#include "support/memory_dir.h"

namespace skerrow {
namespace {

using testing::CaughtError;
using testing::TCaughtError;
using testing::TMemoryDir;
using Lines = std::vector<std::string>;
using TAccess = TMemoryFileSystem::TAccess;

TEST(TextLines, LoadSplitsAtEveryKindOfBreak) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
    bool nul;
  } cases[] = {
      {"crlf", "a\r\n\r\nb\r\n", {"a", "", "b"}, false},
      {"no final break", "a\r\n\r\nb", {"a", "", "b"}, false},
      {"lone lf", "a\nb\n", {"a", "b"}, false},
      {"lone cr", "a\rb\r", {"a", "b"}, false},
      {"lf then cr is two breaks", "a\n\rb", {"a", "", "b"}, false},
      {"cr cr lf", "a\r\r\nb", {"a", "", "b"}, false},
      {"nul ends the text", std::string("a\r\nb\0c\r\nd", 9), {"a", "b"}, true},
      {"nul at start", std::string("\0a", 2), {}, true},
      {"empty", "", {}, false},
      {"only a break", "\r\n", {""}, false},
      {"blanks kept", "  x  \r\n", {"  x  "}, false},
      {"high bytes", "\xE9t\xE9\n", {"\xE9t\xE9"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TStringList list;
    list.Add("old");
    list.SetText(c.bytes);
    EXPECT_EQ(list.Lines(), c.lines);
    EXPECT_EQ(list.LoadStoppedAtNul(), c.nul);
  }
}

TEST(TextLines, SaveEndsEveryLineWithCrLfAndReplacesTheFile) {
  TMemoryDir dir;
  const std::string path = dir.File("list.lst");
  dir.Write(path, "a much longer earlier content");
  TStringList list(Lines{"C:\\a.log", "C:\\b.log"});
  list.SaveToFile(dir.Files, path);
  EXPECT_EQ(dir.Read(path), "C:\\a.log\r\nC:\\b.log\r\n");

  TStringList back;
  back.LoadFromFile(dir.Files, path);
  EXPECT_EQ(back.Lines(), list.Lines());

  TStringList().SaveToFile(dir.Files, path);
  EXPECT_EQ(dir.Read(path), "");
}

// Files are loaded in blocks of a megabyte: breaks, long lines and NUL bytes at and across the
// block edges must split exactly as the same text in one piece does.
TEST(TextLines, LoadFromFileSplitsAcrossBlocksAsTheWholeText) {
  constexpr size_t kBlock = 1 << 20;
  const std::string filler(kBlock - 1, 'x');  // puts the next byte last in the first block
  const std::string longLine(2 * kBlock + 7, 'y');
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"cr lf split between blocks", filler + "\r\nb\r\n"},
      {"lone cr last in a block", filler + "\rb"},
      {"cr last, cr first", filler + "\r\rb"},
      {"lf last in a block", filler + "\n\nb"},
      {"a line over three blocks", "a\r\n" + longLine + "\r\nz"},
      {"a line over blocks without a final break", "a\n" + longLine},
      {"nul first in a block", filler + "a" + std::string(1, '\0') + "more\r\n"},
      {"nul right after a cr last in a block", filler + "\r" + std::string(1, '\0') + "\nz"},
      {"nul in a later block of a long line", longLine + std::string(1, '\0') + "z\r\n"},
      {"exactly one block", std::string(kBlock, 'q')},
  };
  TMemoryDir dir;
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    dir.Write(dir.File("big.log"), text);
    TStringList whole;
    whole.SetText(text);
    TStringList loaded;
    loaded.Add("old");
    loaded.LoadFromFile(dir.Files, dir.File("big.log"));
    EXPECT_EQ(loaded.Lines(), whole.Lines());
    EXPECT_EQ(loaded.LoadStoppedAtNul(), whole.LoadStoppedAtNul());
  }
}

TEST(TextLines, FileErrorsCarryThePath) {
  TMemoryDir dir;
  TStringList list;
  try {
    list.LoadFromFile(dir.Files, dir.File("missing.log"));
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file " + dir.File("missing.log"));
  }
  try {
    list.LoadFromFile(dir.Files, dir.path());  // a folder is no file
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file " + dir.path());
  }
  try {
    list.SaveToFile(dir.Files, dir.File("no/such/folder.txt"));
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file " + dir.File("no/such/folder.txt"));
  }
}

// A save that the disk fails leaves the list file that stood there as it was, and nothing
// beside it.
// Every error of a failed save names the list's own path (never the temporary file beside
// it) and says why, with the message as it always was.
TEST(TextLines, FailedSaveLeavesTheEarlierFile) {
  using namespace reasons;
  struct Case {
    const char* name;
    std::function<void(TMemoryFileSystem&)> fault;
    std::string error;
    std::string reason;
  };
  const std::string path = "/scratch/list.lst";
  const std::string kLeftHalfWritten =
      "Stream write error: " + path +
      " may be left half written, as its earlier bytes could not be put back";
  const Case cases[] = {
      {"full disk", [](TMemoryFileSystem& f) { f.LimitSpace(5); }, "Stream write error", kNoSpace},
      {"failed flush", [](TMemoryFileSystem& f) { f.FailSyncs(); }, "Stream write error",
       kInputOutput},
      {"failed close", [](TMemoryFileSystem& f) { f.FailCloses(); }, "Stream write error",
       kInputOutput},
      {"failed rename", [](TMemoryFileSystem& f) { f.FailReplaces(); },
       "Cannot create file " + path, kInputOutput},
      {"read-only file",
       [&](TMemoryFileSystem& f) { ASSERT_TRUE(f.SetAccess(path, TAccess::kReadOnly)); },
       "Cannot create file " + path, kPermissionDenied},
      // In a folder that takes no new file the list is rewritten in place, and its old bytes
      // go back when that fails. Writing them back takes no new room, so a full disk gives a
      // plain write error; a flush or close that keeps failing fails that too, and says so.
      {"in place, full disk",
       [](TMemoryFileSystem& f) {
         ASSERT_TRUE(f.SetRefusesChanges("/scratch"));
         f.LimitSpace(5);
       },
       "Stream write error", kNoSpace},
      {"in place, failed flush",
       [](TMemoryFileSystem& f) {
         ASSERT_TRUE(f.SetRefusesChanges("/scratch"));
         f.FailSyncs();
       },
       kLeftHalfWritten, kInputOutput},
      {"in place, failed close",
       [](TMemoryFileSystem& f) {
         ASSERT_TRUE(f.SetRefusesChanges("/scratch"));
         f.FailCloses();
       },
       kLeftHalfWritten, kInputOutput},
      {"in place, read error in the old bytes",
       [&](TMemoryFileSystem& f) {
         ASSERT_TRUE(f.SetRefusesChanges("/scratch"));
         ASSERT_TRUE(f.FailReadAt(path, 3));
       },
       "Stream read error", kInputOutput},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryDir dir;
    dir.Write(path, "earlier\r\n");
    c.fault(dir.Files);
    EXPECT_EQ(CaughtError([&] {
                TStringList(Lines{"C:\\a.log", "C:\\b.log"}).SaveToFile(dir.Files, path);
              }),
              (TCaughtError{c.error, path, c.reason}));
    EXPECT_EQ(dir.Read(path), "earlier\r\n");
    EXPECT_EQ(dir.Files.FolderEntries(dir.path()), Lines{"list.lst"});
    EXPECT_EQ(dir.Files.OpenStreams(), 0);
  }
  // A new file that does not fit: the error, nothing left open and no file left.
  TMemoryDir dir;
  dir.Files.LimitSpace(3);
  const std::string fresh = dir.File("new.lst");
  EXPECT_EQ(CaughtError([&] { TStringList(Lines{"abcdef"}).SaveToFile(dir.Files, fresh); }),
            (TCaughtError{"Stream write error", fresh, kNoSpace}));
  EXPECT_EQ(dir.Files.OpenStreams(), 0);
  EXPECT_FALSE(dir.Exists(fresh));  // no cut file passing for a saved one
}

TEST(TextLines, ReadErrorFailsTheLoad) {
  TMemoryDir dir;
  dir.Write(dir.File("a.log"), "a\r\nb\r\n");
  ASSERT_TRUE(dir.Files.FailReadAt(dir.File("a.log"), 3));
  TStringList list;
  try {
    list.LoadFromFile(dir.Files, dir.File("a.log"));
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Stream read error");
  }
  EXPECT_EQ(dir.Files.OpenStreams(), 0);
}

TEST(TextLines, IndexAccessAndCaseInsensitiveFind) {
  TStringList list(Lines{"[Block#0]", "Value=x", "[BLOCK#1]"});
  EXPECT_EQ(list.IndexOf("[block#1]"), 2);
  EXPECT_EQ(list.IndexOf("[Block#0]", 1), -1);
  EXPECT_EQ(list.IndexOf("[Block#"), -1);
  EXPECT_EQ(list.At(1), "Value=x");
  for (long long bad : {-1LL, 3LL, 100LL}) {
    try {
      list.At(bad);
      FAIL();
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "List index out of bounds (" + std::to_string(bad) + ")");
    }
  }
  EXPECT_TRUE(SameText("ABC", "abc"));
  EXPECT_FALSE(SameText("ABC", "abd"));
  EXPECT_FALSE(SameText("AB", "ABC"));
}

}  // namespace
}  // namespace skerrow
