/*
 * These tests drive TSectionReader against an in-memory folder, with a fresh TMemoryDir in each
 * test or case so that nothing is shared between them. A parameterised table checks how
 * SectionExists and ReadValue find a bracketed header, its "[END OF name]" line and the first
 * "Key=" line. The other tests check the write-back of the open file, which OpenSectionFile and
 * CloseSectionFile do before anything else. That write-back turns line breaks into CRLF and leaves
 * no extra file in the folder. In a folder that takes no new file it rewrites the file in place.
 * On any failure it leaves both the disk and the open lines as they were. Files cut short by a NUL
 * or carrying a byte order mark are read but left byte for byte, and broken UTF-16 is refused.
 */
#include "ini/section_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/caught_error.h"
#include "platform/error.h"
#include "platform/utf16_bytes.h"
#include "support/memory_dir.h"

namespace skerrow {
namespace {

using testing::TMemoryDir;

// One table row: a value with no content means ReadValue must throw an Error whose what() equals
// error, while an empty string means the lookup returns "" without failing.
struct LookupCase {
  const char* name;
  std::string file;  // LF line breaks
  std::string section;
  std::string key;
  bool exists;                       // SectionExists(section)
  std::optional<std::string> value;  // ReadValue(section, key), or none when it fails
  std::string error = "";            // the failure's text
};

// gtest picks up this overload when it prints a parameter, so a failure shows only the row's name
// rather than the whole file text.
void PrintTo(const LookupCase& c, std::ostream* os) {
  *os << c.name;
}

class SectionLookupTest : public ::testing::TestWithParam<LookupCase> {};

// SectionExists is checked on its own because some rows expect it to be false while ReadValue
// still returns "". When a throw is expected, a normal return is reported through ADD_FAILURE and
// the thrown text must match exactly.
TEST_P(SectionLookupTest, FindsSectionsAndKeys) {
  const LookupCase& c = GetParam();
  TMemoryDir dir;
  dir.Write(dir.File("a.trc"), c.file);
  TSectionReader reader;
  reader.OpenSectionFile(dir.Files, dir.File("a.trc"));

  EXPECT_EQ(reader.SectionExists(c.section), c.exists);
  if (c.value) {
    EXPECT_EQ(reader.ReadValue(c.section, c.key), *c.value);
  } else {
    try {
      reader.ReadValue(c.section, c.key);
      ADD_FAILURE() << "ReadValue did not fail";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), c.error.c_str());
    }
  }
}

// Path=a=b shows that the value is everything after the first '=', including any further '='
// signs.
const std::string kAlpha = "[Alpha]\nColour=red\nPath=a=b\n[END OF Alpha]\n";

// The naming lambda turns each row's name into its test name, so names must be unique identifiers.
// In the rows that run off the end, the last header line exists but no line closes it, so the scan
// runs past the last line. For example, "[Init]\n[End of Init]\nA=1\n" has three lines, at indices
// 0 to 2, and the failing index is 3. EndLineSpelledAsAsked fails the same way because its end
// line must match the asked spelling "Block#1" exactly, while the header itself matches in any
// case.
INSTANTIATE_TEST_SUITE_P(
    Syntax, SectionLookupTest,
    ::testing::Values(
        LookupCase{"Plain", kAlpha, "Alpha", "Colour", true, "red"},
        LookupCase{"ValueWithEquals", kAlpha, "Alpha", "Path", true, "a=b"},
        LookupCase{"MissingKey", kAlpha, "Alpha", "Size", true, ""},
        LookupCase{"MissingSection", kAlpha, "Beta", "Colour", false, ""},
        LookupCase{"KeyCaseCounts", kAlpha, "Alpha", "colour", true, ""},
        LookupCase{"HeaderAnyCase", "[INIT]\nSource=x\n[END OF Init]\n", "Init", "Source", true,
                   "x"},
        LookupCase{"BlanksInsideHeader", "[ Init ]\nSource=x\n[END OF Init]\n", "Init", "Source",
                   false, ""},
        LookupCase{"BlankAfterHeader", "[Init] \nSource=x\n[END OF Init]\n", "Init", "Source",
                   false, ""},
        LookupCase{"EndLineOtherCaseDoesNotClose",
                   "[Init]\n[End of Init]\nSource=x\n[END OF Init]\n", "Init", "Source", true, "x"},
        LookupCase{"EndLineOtherCaseRunsOff", "[Init]\n[End of Init]\nA=1\n", "Init", "Source",
                   true, std::nullopt, "List index out of bounds (3)"},
        LookupCase{"EndLineSpelledAsAsked", "[block#1]\nOffset=0x10\n[END OF block#1]\n", "Block#1",
                   "Size", true, std::nullopt, "List index out of bounds (3)"},
        LookupCase{"KeyFoundBeforeMissingEndLine", "[Init]\nSource=x\n", "Init", "Source", true,
                   "x"},
        LookupCase{"EmptyValue", "[A]\nPath=\nPath=late\n[END OF A]\n", "A", "Path", true, ""},
        LookupCase{"TrailingBlanksKept", "[A]\nPath=x  \n[END OF A]\n", "A", "Path", true, "x  "},
        LookupCase{"FirstKeyLineCounts", "[A]\nK=1\nK=2\n[END OF A]\n", "A", "K", true, "1"},
        LookupCase{"FirstSectionCounts", "[A]\n[END OF A]\n[A]\nK=2\n[END OF A]\n", "A", "K", true,
                   ""},
        LookupCase{"KeyBeforeHeader", "K=1\n[A]\n[END OF A]\n", "A", "K", true, ""},
        LookupCase{"KeyAfterEndLine", "[A]\n[END OF A]\nK=1\n", "A", "K", true, ""},
        // Key= counts only at the start of the line.
        LookupCase{"KeyInsideOtherKey", "[B]\nBlockSize=0x1C\nSize=0x4\n[END OF B]\n", "B", "Size",
                   true, "0x4"},
        LookupCase{"IndentedKey", "[B]\n  Size=0x4\n[END OF B]\n", "B", "Size", true, ""},
        // Only the section's own end line closes it.
        LookupCase{"NestedSectionBelongsToBoth", "[A]\n[B]\nK=b\n[END OF B]\n[END OF A]\n", "A",
                   "K", true, "b"},
        LookupCase{"CrLfAndLoneCr", "[A]\r\nX=1\rK=v\r\n[END OF A]\r\n", "A", "K", true, "v"},
        LookupCase{"EmptyFile", "", "A", "K", false, ""}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return info.param.name; });

// Opening b.trc first writes a.trc back. The "\n\r" pair counts as two line breaks, so it becomes
// an empty line, and the unterminated last line gains a CRLF.
TEST(SectionFileTest, LfOnlyFileIsWrittenBackWithCrLf) {
  TMemoryDir dir;
  dir.Write(dir.File("a.trc"), "[A]\nK=v\n\r[END OF A]");
  TSectionReader reader;
  reader.OpenSectionFile(dir.Files, dir.File("a.trc"));
  EXPECT_EQ(reader.ReadValue("A", "K"), "v");

  reader.OpenSectionFile(dir.Files, dir.File("b.trc"));
  EXPECT_EQ(dir.Read(dir.File("a.trc")), "[A]\r\nK=v\r\n\r\n[END OF A]\r\n");
  // Written beside and renamed: nothing else is left in the folder.
  EXPECT_EQ(dir.Files.FolderEntries(dir.path()), std::vector<std::string>{"a.trc"});
}

// A missing path still counts as open, with no lines. The file is only created when the next open
// writes it back, and it is written as zero bytes.
TEST(SectionFileTest, MissingPathOpensEmptyAndIsCreatedOnWriteBack) {
  TMemoryDir dir;
  TSectionReader reader;
  reader.OpenSectionFile(dir.Files, dir.File("new.trc"));
  EXPECT_TRUE(reader.IsOpen());
  EXPECT_FALSE(reader.SectionExists("Init"));
  EXPECT_EQ(reader.ReadValue("Init", "Source"), "");
  EXPECT_FALSE(dir.Exists(dir.File("new.trc")));

  reader.OpenSectionFile(dir.Files, dir.File("other.trc"));
  ASSERT_TRUE(dir.Exists(dir.File("new.trc")));
  EXPECT_EQ(dir.Read(dir.File("new.trc")), "");
}

// Zero lines write back as zero bytes, not as a lone CRLF, and reloading them again gives no
// sections.
TEST(SectionFileTest, EmptyFileStaysEmpty) {
  TMemoryDir dir;
  dir.Write(dir.File("a.trc"), "");
  TSectionReader reader;
  reader.OpenSectionFile(dir.Files, dir.File("a.trc"));
  reader.OpenSectionFile(dir.Files, dir.File("a.trc"));  // writes back, then loads again
  EXPECT_EQ(dir.Read(dir.File("a.trc")), "");
  EXPECT_FALSE(reader.SectionExists("A"));
}

// Opening the path that is already open writes it back and then reloads it, so the same lookups
// still succeed and SectionPath is unchanged.
TEST(SectionFileTest, ReopeningTheSamePathSeesTheSameLines) {
  TMemoryDir dir;
  dir.Write(dir.File("a.trc"), "[A]\nK=v\n[END OF A]\n");
  TSectionReader reader;
  reader.OpenSectionFile(dir.Files, dir.File("a.trc"));
  reader.OpenSectionFile(dir.Files, dir.File("a.trc"));
  EXPECT_EQ(reader.ReadValue("A", "K"), "v");
  EXPECT_EQ(reader.SectionPath, dir.File("a.trc"));
}

// The load stops at the NUL, so [B] is never seen, and when b.trc is opened a.trc keeps all its
// original bytes. The no-write-back mark belongs only to that file: the missing b.trc is still
// created when c.trc is opened.
TEST(SectionFileTest, FileCutShortByNulIsNeverWrittenBack) {
  TMemoryDir dir;
  const std::string bytes = std::string("[A]\nK=v\n", 8) + std::string(1, '\0') + "[B]\nJ=w\n";
  dir.Write(dir.File("a.trc"), bytes);
  TSectionReader reader;
  reader.OpenSectionFile(dir.Files, dir.File("a.trc"));
  EXPECT_EQ(reader.ReadValue("A", "K"), "v");
  EXPECT_FALSE(reader.SectionExists("B"));

  reader.OpenSectionFile(dir.Files, dir.File("b.trc"));
  EXPECT_EQ(dir.Read(dir.File("a.trc")), bytes);
  // The next file is an ordinary one again and is written back.
  reader.OpenSectionFile(dir.Files, dir.File("c.trc"));
  EXPECT_TRUE(dir.Exists(dir.File("b.trc")));
}

// A description saved by Notepad (a UTF-8 mark) or PowerShell (UTF-16 with its mark) reads
// as the same description in plain bytes: its [Init] and Source are found. Its lines are not
// its bytes, so it is never written back, which would change its encoding; UTF-16 that does
// not convert is refused, and nothing stays open.
TEST(SectionFileTest, DescriptionsInEveryEncodingAreReadAndNeverWrittenBackChanged) {
  using testing::TByteOrder;
  using testing::Utf16Bytes;
  // The é here is U+00E9. kSource holds the same path as UTF-8 bytes, so every encoding must
  // decode to that byte string.
  const std::u16string kDescription = u"[Init]\nSource=C:\\Jeux\\\u00E9\\mx.exe\n[END OF Init]\n";
  const std::string kSource = "C:\\Jeux\\\xC3\xA9\\mx.exe";
  const std::string kPlain = "[Init]\nSource=" + kSource + "\n[END OF Init]\n";
  // A lone U+FEFF, the byte order mark that Utf16Bytes encodes in the chosen order.
  const std::u16string kMark(1, 0xFEFF);
  struct Case {
    const char* name;
    std::string bytes;
    std::string source;      // [Init] Source; empty: no [Init]
    bool writtenBack;        // else the file stays byte for byte
    std::string error = "";  // after "Stream read error: <path>: "
  };
  // In the odd-count row, the mark plus the description take two bytes per unit, so the stray '\n'
  // starts at byte 2 × size, the first byte past the last whole unit. In the lone-surrogate row,
  // the mark is 2 bytes and "[Init]\n" is 14, so the surrogate starts at byte 16.
  const Case cases[] = {
      {"plain", kPlain, kSource, true},
      {"utf-8 mark", "\xEF\xBB\xBF" + kPlain, kSource, false},
      {"utf-16 le", Utf16Bytes(kMark + kDescription, TByteOrder::kLittle), kSource, false},
      {"utf-16 be", Utf16Bytes(kMark + kDescription, TByteOrder::kBig), kSource, false},
      {"utf-16 le, odd byte count", Utf16Bytes(kMark + kDescription, TByteOrder::kLittle) + "\n",
       "", false,
       "it is UTF-16 text with a broken character at byte " +
           std::to_string(2 * (kMark + kDescription).size())},
      {"utf-16 be, lone surrogate",
       Utf16Bytes(kMark + u"[Init]\n" + char16_t{0xDC00} + u"\n", TByteOrder::kBig), "", false,
       "it is UTF-16 text with a broken character at byte 16"},
      {"empty", "", "", true},
      {"just a utf-8 mark", "\xEF\xBB\xBF", "", false},
      {"just a utf-16 mark", "\xFF\xFE", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryDir dir;
    const std::string path = dir.File("menus.trc");
    dir.Write(path, c.bytes);
    TSectionReader reader;
    // CaughtError runs the open and records whatever it throws, so the checks below still run
    // after a failed load.
    const testing::TCaughtError error =
        testing::CaughtError([&] { reader.OpenSectionFile(dir.Files, path); });
    if (!c.error.empty()) {
      EXPECT_EQ(error.Message, "Stream read error: " + path + ": " + c.error);
      EXPECT_FALSE(reader.IsOpen());
    } else {
      EXPECT_EQ(error, testing::TCaughtError{});
      EXPECT_EQ(reader.SectionExists("Init"), !c.source.empty());
      EXPECT_EQ(reader.ReadValue("Init", "Source"), c.source);
    }
    // This open writes menus.trc back if anything is open. TStringList's Text() for the same bytes
    // is what a written-back file is expected to hold; every other file must keep its original
    // bytes.
    reader.OpenSectionFile(dir.Files, dir.File("next.trc"));
    TStringList lines;
    lines.SetText(c.bytes);
    EXPECT_EQ(dir.Read(path), c.writtenBack ? lines.Text() : c.bytes);
    // Only menus.trc is listed because next.trc is missing and has not been written back yet.
    EXPECT_EQ(dir.Files.FolderEntries(dir.path()), std::vector<std::string>{"menus.trc"});
  }
}

// Moving the folder "gone" away leaves the previous path with no parent, so creating its new copy
// fails with "Cannot create file <path>".
TEST(SectionFileTest, FailedWriteBackKeepsThePreviousFileOpen) {
  TMemoryDir dir;
  const std::string previous = dir.File("gone/a.trc");
  dir.Write(previous, "[A]\nK=v\n[END OF A]\n");
  dir.Write(dir.File("b.trc"), "[B]\nJ=w\n[END OF B]\n");
  TSectionReader reader;
  reader.OpenSectionFile(dir.Files, previous);
  ASSERT_TRUE(dir.Files.Replace(dir.File("gone"), dir.File("moved")));

  // Two attempts show that a failed write-back can be retried: the previous file stays open each
  // time and b.trc is never loaded.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      reader.OpenSectionFile(dir.Files, dir.File("b.trc"));
      ADD_FAILURE() << "the write-back did not fail";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot create file " + previous);
    }
    EXPECT_EQ(reader.SectionPath, previous);
    EXPECT_EQ(reader.ReadValue("A", "K"), "v");
    EXPECT_FALSE(reader.SectionExists("B"));
  }

  // Once the cause is gone the write-back succeeds and the new file opens.
  ASSERT_TRUE(dir.Files.Replace(dir.File("moved"), dir.File("gone")));
  reader.OpenSectionFile(dir.Files, dir.File("b.trc"));
  EXPECT_EQ(dir.Read(previous), "[A]\r\nK=v\r\n[END OF A]\r\n");
  EXPECT_EQ(reader.ReadValue("B", "J"), "w");
}

// The write-back of a.trc happens before the folder is tried, so it lands even though the load
// fails.
TEST(SectionFileTest, FolderPathFailsAndNothingIsWrittenLater) {
  TMemoryDir dir;
  dir.MakeDirs(dir.File("folder"));
  dir.Write(dir.File("a.trc"), "[A]\nK=v\n[END OF A]\n");
  TSectionReader reader;
  reader.OpenSectionFile(dir.Files, dir.File("a.trc"));
  try {
    reader.OpenSectionFile(dir.Files, dir.File("folder"));
    ADD_FAILURE() << "a folder opened";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file " + dir.File("folder"));
  }
  EXPECT_FALSE(reader.IsOpen());
  // a.trc was written back before the load; whatever changes it now stays.
  EXPECT_EQ(dir.Read(dir.File("a.trc")), "[A]\r\nK=v\r\n[END OF A]\r\n");
  dir.Write(dir.File("a.trc"), "edited\n");

  // After the failed load nothing is open, so this open writes nothing, and the later edit to
  // a.trc survives.
  reader.OpenSectionFile(dir.Files, dir.File("b.trc"));
  EXPECT_EQ(dir.Read(dir.File("a.trc")), "edited\n");
  EXPECT_TRUE(dir.Files.IsFolder(dir.File("folder")));
}

// A write-back that the disk fails in any of its steps leaves the file on disk as it was and
// the lines open, and nothing beside it; once the disk works again the write-back succeeds.
TEST(SectionFileTest, WriteBackThatTheDiskFailsLeavesTheFileAsItWas) {
  // Each fault is set up after a.trc is open. Opening b.trc must then fail with exactly the listed
  // text.
  struct Case {
    const char* name;
    std::function<void(testing::TMemoryDir&)> fault;
    std::string error;
  };
  const std::string a = "/scratch/a.trc";
  const Case cases[] = {
      {"full disk", [](testing::TMemoryDir& d) { d.Files.LimitSpace(10); }, "Stream write error"},
      {"failed flush", [](testing::TMemoryDir& d) { d.Files.FailSyncs(); }, "Stream write error"},
      {"failed close", [](testing::TMemoryDir& d) { d.Files.FailCloses(); }, "Stream write error"},
      {"failed rename", [](testing::TMemoryDir& d) { d.Files.FailReplaces(); },
       "Cannot create file " + a},
      {"folder that takes no new file, full disk",
       [](testing::TMemoryDir& d) {
         EXPECT_TRUE(d.Files.SetRefusesChanges(d.path()));
         d.Files.LimitSpace(2);  // room for two of the three CRs the lines gain
       },
       "Stream write error"},
      {"folder that takes no new file, failed close",
       [](testing::TMemoryDir& d) {
         EXPECT_TRUE(d.Files.SetRefusesChanges(d.path()));
         d.Files.FailCloses();
       },
       "Stream write error: " + a +
           " may be left half written, as its earlier bytes could not be put back"},
      {"folder that takes no new file, read-only file",
       [](testing::TMemoryDir& d) {
         EXPECT_TRUE(d.Files.SetRefusesChanges(d.path()));
         EXPECT_TRUE(d.Files.SetAccess(d.File("a.trc"), TMemoryFileSystem::TAccess::kReadOnly));
       },
       "Cannot create file " + a},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryDir dir;
    // This file, with its three LFs, is what each case expects to find unchanged on disk after the
    // failure.
    dir.Write(a, "[A]\nK=v\n[END OF A]\n");
    dir.Write(dir.File("b.trc"), "[B]\n");
    TSectionReader reader;
    reader.OpenSectionFile(dir.Files, a);
    c.fault(dir);
    try {
      reader.OpenSectionFile(dir.Files, dir.File("b.trc"));
      ADD_FAILURE() << "the write-back did not fail";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
    EXPECT_EQ(dir.Read(a), "[A]\nK=v\n[END OF A]\n");
    // Only the two original files are listed, so no half-made file is left beside a.trc.
    EXPECT_EQ(dir.Files.FolderEntries(dir.path()), (std::vector<std::string>{"a.trc", "b.trc"}));
    EXPECT_EQ(reader.SectionPath, a);
    // Every stream opened during the failed write-back must have been closed.
    EXPECT_EQ(dir.Files.OpenStreams(), 0);
    // Heal removes the fault, and the retried open must then write the CRLF form.
    dir.Files.Heal();
    reader.OpenSectionFile(dir.Files, dir.File("b.trc"));
    EXPECT_EQ(dir.Read(a), "[A]\r\nK=v\r\n[END OF A]\r\n");
  }
}

// Where no file can be made beside it, the file itself is rewritten.
TEST(SectionFileTest, WriteBackInAFolderThatTakesNoNewFileRewritesInPlace) {
  // The folder starts refusing changes only after the load, so only the write-back is affected.
  TMemoryDir dir;
  dir.Write(dir.File("a.trc"), "[A]\nK=v\n");
  TSectionReader reader;
  reader.OpenSectionFile(dir.Files, dir.File("a.trc"));
  EXPECT_TRUE(dir.Files.SetRefusesChanges(dir.path()));
  // CloseSectionFile also writes back, here by rewriting a.trc in place, with no second file ever
  // appearing in the folder.
  reader.CloseSectionFile();
  EXPECT_EQ(dir.Read(dir.File("a.trc")), "[A]\r\nK=v\r\n");
  EXPECT_EQ(dir.Files.FolderEntries(dir.path()), std::vector<std::string>{"a.trc"});
}

// A read error inside the file fails the load and leaves nothing open to write back.
TEST(SectionFileTest, ReadErrorFailsTheLoad) {
  TMemoryDir dir;
  dir.Write(dir.File("a.trc"), "[A]\nK=v\n[END OF A]\n");
  // This makes reads of a.trc fail at byte 5.
  EXPECT_TRUE(dir.Files.FailReadAt(dir.File("a.trc"), 5));
  TSectionReader reader;
  try {
    reader.OpenSectionFile(dir.Files, dir.File("a.trc"));
    ADD_FAILURE() << "the load did not fail";
  } catch (const Error& e) {
    // Unlike the encoding refusals, this message carries no path.
    EXPECT_EQ(std::string(e.what()), "Stream read error");
  }
  EXPECT_FALSE(reader.IsOpen());
  // The failed load closes its stream and leaves the reader closed, so nothing is written back
  // later.
  EXPECT_EQ(dir.Files.OpenStreams(), 0);
}

}  // namespace
}  // namespace skerrow
