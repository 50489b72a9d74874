#include "platform/text_lines.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/caught_error.h"
#include "platform/error.h"
#include "platform/error_reasons.h"
#include "platform/utf16_bytes.h"
#include "support/memory_dir.h"

namespace skerrow {
namespace {

using testing::CaughtError;
using testing::TCaughtError;
using testing::TMemoryDir;
using Lines = std::vector<std::string>;
using TAccess = TMemoryFileSystem::TAccess;
using testing::TByteOrder;
using testing::Utf16Bytes;

std::string Utf16Le(std::u16string_view units) {
  return Utf16Bytes(units, TByteOrder::kLittle);
}
std::string Utf16Be(std::u16string_view units) {
  return Utf16Bytes(units, TByteOrder::kBig);
}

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

// Files saved by Windows tools: a UTF-8 byte order mark is dropped, UTF-16 with its mark is
// read as UTF-8, and UTF-16 that does not convert is refused whole, naming the file and the
// byte where the broken character begins.
TEST(TextLines, LoadReadsTheEncodingItsByteOrderMarkGives) {
  const char16_t kMark = 0xFEFF, kHigh = 0xD83D, kLow = 0xDE00;
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;  // or, when error is given, none
    TTextEncoding encoding = TTextEncoding::kBytes;
    bool nul = false;
    std::string error = "";  // after "Stream read error: <path>: "
  };
  const Case cases[] = {
      {"plain", "#Format: DAT\r\nC:\\a.dat\r\n", {"#Format: DAT", "C:\\a.dat"}},
      {"utf-8 mark",
       "\xEF\xBB\xBF#Format: DAT\r\nx",
       {"#Format: DAT", "x"},
       TTextEncoding::kUtf8WithMark},
      {"utf-8 mark, utf-8 text",
       "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\n",
       {"\xC3\xA9t\xC3\xA9"},
       TTextEncoding::kUtf8WithMark},
      {"utf-8 mark, then a break", "\xEF\xBB\xBF\r\nx", {"", "x"}, TTextEncoding::kUtf8WithMark},
      {"utf-8 mark twice: the second is text",
       "\xEF\xBB\xBF\xEF\xBB\xBFx",
       {"\xEF\xBB\xBFx"},
       TTextEncoding::kUtf8WithMark},
      {"utf-8 mark, nul",
       std::string("\xEF\xBB\xBF"
                   "a\r\nb\0c",
                   9),
       {"a", "b"},
       TTextEncoding::kUtf8WithMark,
       true},
      {"utf-8 mark cut short is text", "\xEF\xBBx", {"\xEF\xBBx"}},
      {"utf-16 le",
       Utf16Le(u"\uFEFF#Format: DAT\r\nC:\\\u00E9.dat\r\n"),
       {"#Format: DAT", "C:\\\xC3\xA9.dat"},
       TTextEncoding::kUtf16Le},
      {"utf-16 be",
       Utf16Be(u"\uFEFF[Init]\rSource=a\nb"),
       {"[Init]", "Source=a", "b"},
       TTextEncoding::kUtf16Be},
      {"utf-16 le, pair",
       Utf16Le(std::u16string{kMark, u'a', kHigh, kLow}),
       {"a\xF0\x9F\x98\x80"},
       TTextEncoding::kUtf16Le},
      // U+0000 ends UTF-16 text as NUL ends 8-bit text; its zero bytes inside letters do not.
      {"utf-16 le, u0000",
       Utf16Le(std::u16string{kMark, u'a', u'\n', u'b', 0, u'c'}),
       {"a", "b"},
       TTextEncoding::kUtf16Le,
       true},
      {"utf-16 be, u0000 then a broken tail",
       Utf16Be(std::u16string{kMark, u'a', 0, kLow}) + "z",
       {"a"},
       TTextEncoding::kUtf16Be,
       true},
      {"utf-16 le, odd byte count",
       Utf16Le(u"\uFEFFab\r\n") + "c",
       {},
       TTextEncoding::kBytes,
       false,
       "it is UTF-16 text with a broken character at byte 10"},
      {"utf-16 be, odd byte count",
       Utf16Be(u"\uFEFF") + "c",
       {},
       TTextEncoding::kBytes,
       false,
       "it is UTF-16 text with a broken character at byte 2"},
      {"utf-16 le, lone high surrogate",
       Utf16Le(std::u16string{kMark, u'a', kHigh, u'\r'}),
       {},
       TTextEncoding::kBytes,
       false,
       "it is UTF-16 text with a broken character at byte 4"},
      {"utf-16 be, lone low surrogate",
       Utf16Be(std::u16string{kMark, u'a', u'b', kLow}),
       {},
       TTextEncoding::kBytes,
       false,
       "it is UTF-16 text with a broken character at byte 6"},
      {"utf-16 le, high surrogate last",
       Utf16Le(std::u16string{kMark, kHigh}),
       {},
       TTextEncoding::kBytes,
       false,
       "it is UTF-16 text with a broken character at byte 2"},
      {"empty", "", {}},
      {"just a utf-8 mark", "\xEF\xBB\xBF", {}, TTextEncoding::kUtf8WithMark},
      {"just a utf-16 le mark", "\xFF\xFE", {}, TTextEncoding::kUtf16Le},
      {"just a utf-16 be mark", "\xFE\xFF", {}, TTextEncoding::kUtf16Be},
      // Without its mark UTF-16 is not recognised: the zero byte of its first letter ends it.
      {"utf-16 le without a mark", Utf16Le(u"ab\r\n"), {"a"}, TTextEncoding::kBytes, true},
  };
  TMemoryDir dir;
  const std::string path = dir.File("run.log");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write(path, c.bytes);
    TStringList list(Lines{"old"});
    const TCaughtError error = CaughtError([&] { list.LoadFromFile(dir.Files, path); });
    if (c.error.empty()) {
      EXPECT_EQ(error, TCaughtError{});
      EXPECT_EQ(list.Lines(), c.lines);
      EXPECT_EQ(list.LoadedEncoding(), c.encoding);
      EXPECT_EQ(list.LoadStoppedAtNul(), c.nul);
    } else {
      EXPECT_EQ(error, (TCaughtError{"Stream read error: " + path + ": " + c.error, path, ""}));
      EXPECT_EQ(list.Lines(), Lines{"old"});  // never half read
    }
    EXPECT_EQ(dir.Files.OpenStreams(), 0);
  }
}

// SetText and Clear make lines that no load gave: they are the bytes as they stand.
TEST(TextLines, SetTextAndClearForgetTheLoadedEncoding) {
  TMemoryDir dir;
  dir.Write(dir.File("a.lst"), Utf16Le(u"\uFEFFa"));
  TStringList list;
  list.LoadFromFile(dir.Files, dir.File("a.lst"));
  ASSERT_EQ(list.LoadedEncoding(), TTextEncoding::kUtf16Le);
  list.SetText(
      "\xEF\xBB\xBF"
      "b");
  EXPECT_EQ(list.Lines(), Lines{"\xEF\xBB\xBF"
                                "b"});
  EXPECT_EQ(list.LoadedEncoding(), TTextEncoding::kBytes);
  list.LoadFromFile(dir.Files, dir.File("a.lst"));
  list.Clear();
  EXPECT_EQ(list.LoadedEncoding(), TTextEncoding::kBytes);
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

// UTF-16 is converted a block of the file at a time: a pair, a CR LF or U+0000 at a block's
// edge, or a broken character beyond the first block, reads as the whole text would.
TEST(TextLines, LoadFromFileConvertsUtf16AcrossBlocks) {
  constexpr size_t kUnitsInBlock = (1 << 20) / 2;  // the blocks begin after the mark
  const char16_t kHigh = 0xD83D, kLow = 0xDE00;    // U+1F600
  const std::string kSmiley = "\xF0\x9F\x98\x80";
  const std::u16string filler(kUnitsInBlock - 1, u'x');  // puts the next unit last in the block
  const std::string fillerText(kUnitsInBlock - 1, 'x');
  struct Case {
    const char* name;
    std::u16string units;  // after the mark
    std::string text;      // what they say in UTF-8, or empty when broken
    uint64_t brokenAt = 0;
  };
  const Case cases[] = {
      {"pair split between blocks", filler + kHigh + kLow + u"\r\nz",
       fillerText + kSmiley + "\r\nz"},
      {"cr last, lf first", filler + u"\r\nb", fillerText + "\r\nb"},
      {"cr last, cr first", filler + u"\r\rb", fillerText + "\r\rb"},
      {"u0000 first in a block", filler + u"a" + char16_t{0} + u"z\r\n",
       fillerText + "a" + std::string(1, '\0') + "z\r\n"},
      {"a line of three-byte letters over three blocks",
       u"a\r\n" + std::u16string(3 * kUnitsInBlock / 2, u'\u20AC') + u"\nz",
       "a\r\n" +
           [&] {
             std::string line;
             for (size_t i = 0; i < 3 * kUnitsInBlock / 2; ++i) line += "\xE2\x82\xAC";
             return line;
           }() +
           "\nz"},
      {"broken pair split between blocks", filler + kHigh + u"b", "", 2 + 2 * (kUnitsInBlock - 1)},
      {"lone low surrogate in a later block", filler + u"ab" + kLow, "",
       2 + 2 * (kUnitsInBlock + 1)},
  };
  TMemoryDir dir;
  const std::string path = dir.File("big.log");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write(path, Utf16Le(u"\uFEFF" + c.units));
    TStringList loaded;
    const TCaughtError error = CaughtError([&] { loaded.LoadFromFile(dir.Files, path); });
    if (c.text.empty()) {
      EXPECT_EQ(error.Message, "Stream read error: " + path +
                                   ": it is UTF-16 text with a broken character at byte " +
                                   std::to_string(c.brokenAt));
      continue;
    }
    EXPECT_EQ(error, TCaughtError{});
    TStringList whole;
    whole.SetText(c.text);
    EXPECT_EQ(loaded.Lines(), whole.Lines());
    EXPECT_EQ(loaded.LoadStoppedAtNul(), whole.LoadStoppedAtNul());
  }
  // An odd byte after more than a block.
  dir.Write(path, Utf16Be(u"\uFEFF" + std::u16string(2 * kUnitsInBlock, u'y')) + "c");
  EXPECT_EQ(CaughtError([&] { TStringList().LoadFromFile(dir.Files, path); }).Message,
            "Stream read error: " + path + ": it is UTF-16 text with a broken character at byte " +
                std::to_string(2 + 4 * kUnitsInBlock));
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

namespace skerrow {
namespace {

// The index finds what IndexOf finds: the first line equal in any letter case, or -1.
TEST(LineIndex, FindsTheFirstLineAsIndexOfDoes) {
  const TStringList list({"[Init]", "[Block#0]", "Value=x", "[BLOCK#0]", "[block#1]", "", "ä"});
  const TLineIndex index(list);
  for (const std::string text :
       {"[Init]", "[INIT]", "[Block#0]", "[block#0]", "[Block#1]", "", "Ä", "ä", "[Block#2]"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(index.IndexOf(text), list.IndexOf(text));
  }
  EXPECT_EQ(index.IndexOf("[block#0]"), 1);
  EXPECT_EQ(index.Count(), 7);
}

}  // namespace
}  // namespace skerrow
