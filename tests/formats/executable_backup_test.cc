// The copy of the executable that text insertion keeps: <executable>.bak.
#include "formats/executable_backup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "formats/format_handlers.h"
#include "platform/paths.h"
#include "support/error_of.h"
#include "support/memory_dir.h"
#include "support/recording_host.h"
#include "support/section_file_writer.h"

namespace skerrow {
namespace {

// in/ holds the description, the executable and the code table; out/ is the working folder.
class ExecutableBackupTest : public ::testing::Test {
 protected:
  ExecutableBackupTest() {
    dir_.MakeDirs(dir_.File("in"));
    dir_.MakeDirs(dir_.File("out"));
    EXPECT_TRUE(dir_.Files.SetWorkingFolder(dir_.File("out")));
    state_.Description = In("menu.trc");
    dir_.Write(In("menu.trc"), Description().Text());
    dir_.Write(In("codes.bin"), std::string(256, 'x').replace(0x41, 3, "ABC"));
    dir_.Write(In("game.exe"), kOriginal);
  }

  static testing::SectionFileWriter Description() {
    testing::SectionFileWriter d;
    d.Init({{"Source", "../in/game.exe"}, {"Target", "menu.txt"}, {"CodeTable", "../in/codes.bin"}})
        .Block(0, 4, 4, 1);
    return d;
  }

  // Puts text into block 0; "" when that succeeds, else the error.
  std::string Insert(const std::string& text) {
    dir_.Write(dir_.File("out/menu.txt"), "[Block#0]\r\nValue=" + text + "\r\n");
    return testing::ErrorOf([&] { state_.InsertExeText(); });
  }

  std::string In(const std::string& name) const { return dir_.File("in/" + name); }

  // The record of the work names the copy once, by an absolute path.
  void ExpectReportedCopy() {
    const std::vector<TWork>& done = state_.Done.Records();
    ASSERT_EQ(done.size(), 1u);
    const std::string& backup = done[0].Backup;
    EXPECT_EQ(backup, dir_.Files.AbsolutePath(backup));
    EXPECT_TRUE(dir_.Files.SameFile(backup, In("game.exe.bak")));
  }

  std::vector<std::string> InFolder() {
    std::vector<std::string> names = dir_.Files.FolderEntries(dir_.File("in"));
    std::sort(names.begin(), names.end());
    return names;
  }

  const std::string kOriginal = "EXE:0000:END";
  testing::TMemoryDir dir_;
  testing::THostedRun state_{dir_.Files};
};

TEST_F(ExecutableBackupTest, MadeBeforeTheFirstPatchAndNeverReplaced) {
  EXPECT_EQ(Insert("AB"), "(no error)");
  EXPECT_EQ(dir_.Read(In("game.exe")), std::string("EXE:AB\0\0:END", 12));
  EXPECT_EQ(dir_.Read(In("game.exe.bak")), kOriginal);

  EXPECT_EQ(Insert("CBA"), "(no error)");
  EXPECT_EQ(dir_.Read(In("game.exe")), std::string("EXE:CBA\0:END", 12));
  EXPECT_EQ(dir_.Read(In("game.exe.bak")), kOriginal);
  EXPECT_EQ(InFolder(),
            (std::vector<std::string>{"codes.bin", "game.exe", "game.exe.bak", "menu.trc"}));
  ExpectReportedCopy();  // once, after two insertions
}

TEST_F(ExecutableBackupTest, CopyThatIsThereIsNeverReplaced) {
  dir_.Write(In("game.exe.bak"), "the user's own copy");
  EXPECT_EQ(Insert("AB"), "(no error)");
  // Not a copy of this executable: it is kept aside, and the .bak is made of this one.
  EXPECT_EQ(dir_.Read(In("game.exe.1.bak")), "the user's own copy");
  EXPECT_EQ(dir_.Read(In("game.exe.bak")), kOriginal);
  ExpectReportedCopy();
}

// A shorter text leaves zeros where a text block's longer one stood and, in a glyph block, the
// longer text's letters in the records after its own: bytes the blocks may be given, which
// tell of no new version of the game.
TEST_F(ExecutableBackupTest, AShorterTextIsNoNewVersion) {
  state_.Sections.SectionLines.reset();  // so the reader does not write the old one back
  dir_.Write(In("menu.trc"), testing::SectionFileWriter()
                                 .Init({{"Source", "../in/game.exe"},
                                        {"Target", "menu.txt"},
                                        {"CodeTable", "../in/codes.bin"},
                                        {"BlockSize", "0x10"}})
                                 .Block(0, 4, 4, 1)
                                 .Block(1, 0x20, 0x40, 2)
                                 .Text());
  const std::string original = kOriginal + std::string(0x54, '\0');
  dir_.Write(In("game.exe"), original);
  for (const std::string text : {"ABC", "A", "CB"}) {
    SCOPED_TRACE(text);
    dir_.Write(dir_.File("out/menu.txt"),
               "[Block#0]\r\nValue=" + text + "\r\n[Block#1]\r\nValue=" + text + "\r\n");
    EXPECT_EQ(testing::ErrorOf([&] { state_.InsertExeText(); }), "(no error)");
    EXPECT_NE(dir_.Read(In("game.exe")), original);
    EXPECT_EQ(dir_.Read(In("game.exe.bak")), original);
    EXPECT_FALSE(dir_.Exists(In("game.exe.1.bak")));
  }
}

TEST_F(ExecutableBackupTest, NoCopyWhenNothingIsWritten) {
  // A refused block: the executable is not touched, so it needs no copy.
  EXPECT_EQ(Insert("ABCDEFGHIJ" + std::string(250, 'A')),
            "menu.txt:2: Block#0: its text has 260 characters, more than 255");
  // A description without blocks writes nothing.
  state_.Sections.SectionLines.reset();  // so the reader does not write the old one back
  dir_.Write(In("menu.trc"), testing::SectionFileWriter()
                                 .Init({{"Source", "../in/game.exe"},
                                        {"Target", "menu.txt"},
                                        {"CodeTable", "../in/codes.bin"}})
                                 .Text());
  EXPECT_EQ(Insert("AB"), "(no error)");
  EXPECT_EQ(dir_.Read(In("game.exe")), kOriginal);
  EXPECT_FALSE(dir_.Exists(In("game.exe.bak")));
  EXPECT_TRUE(state_.Done.Empty());
}

// A disk that fails while the copy is written, flushed or renamed: no patch, no copy, nothing
// left beside the executable.
TEST_F(ExecutableBackupTest, NoPatchWhenTheDiskFailsTheCopy) {
  struct Case {
    const char* what;
    std::function<void(TMemoryFileSystem&)> fault;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"full disk", [](TMemoryFileSystem& f) { f.LimitSpace(3); }, "Stream write error"},
      {"failed flush", [](TMemoryFileSystem& f) { f.FailSyncs(); }, "Stream write error"},
      {"failed close", [](TMemoryFileSystem& f) { f.FailCloses(); }, "Stream write error"},
      {"failed rename", [](TMemoryFileSystem& f) { f.FailReplaces(); },
       "Cannot create file ../in/game.exe.bak"},
      {"read error in the executable",
       [this](TMemoryFileSystem& f) { EXPECT_TRUE(f.FailReadAt(In("game.exe"), 6)); },
       "Stream read error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Files.Heal();
    c.fault(dir_.Files);
    EXPECT_EQ(Insert("AB"), c.error);
    dir_.Files.Heal();
    EXPECT_EQ(dir_.Read(In("game.exe")), kOriginal);
    EXPECT_EQ(InFolder(), (std::vector<std::string>{"codes.bin", "game.exe", "menu.trc"}));
    EXPECT_EQ(dir_.Files.OpenStreams(), 0);
  }
}

// The copy's name must survive a power cut before the executable changes: a folder that
// cannot be flushed after the rename stops the insertion, the copy whole in its place.
TEST_F(ExecutableBackupTest, NoPatchWhenTheCopysFolderCannotBeFlushed) {
  dir_.Files.FailFolderSyncs();
  EXPECT_EQ(Insert("AB"), "Stream write error");
  dir_.Files.Heal();
  EXPECT_EQ(dir_.Read(In("game.exe")), kOriginal);
  EXPECT_EQ(dir_.Read(In("game.exe.bak")), kOriginal);
  EXPECT_EQ(dir_.Files.OpenStreams(), 0);
}

// Before the first byte of the executable changes, its copy is on the disk, file and folder:
// a power cut that loses everything not flushed still finds the .bak whole.
TEST_F(ExecutableBackupTest, TheCopyIsOnTheDiskBeforeTheExecutableChanges) {
  dir_.Files.CutPowerAfter(-1);
  const auto exe = dir_.Files.Open(In("game.exe"), TFileStream::Mode::kReadWrite);
  (void)KeepOriginalExecutable(dir_.Files, *exe, {});
  exe->WriteBuffer("XY", 2);  // the patch, never flushed
  exe->Close();
  dir_.Files.RestorePower(TMemoryFileSystem::TPowerLoss::kTorn);
  EXPECT_EQ(dir_.Read(In("game.exe.bak")), kOriginal);
}

TEST_F(ExecutableBackupTest, NoPatchWithoutTheCopy) {
  dir_.MakeDirs(In("game.exe.bak"));  // a folder: no file can be renamed onto it
  EXPECT_EQ(Insert("AB"), "Cannot create file ../in/game.exe.bak");
  EXPECT_EQ(dir_.Read(In("game.exe")), kOriginal);
  // The copy written beside is gone again.
  EXPECT_EQ(InFolder(),
            (std::vector<std::string>{"codes.bin", "game.exe", "game.exe.bak", "menu.trc"}));
}

// The game was updated between two insertions: the copy of the old version is kept aside and
// the new version gets a .bak of its own, and the record names both.
TEST_F(ExecutableBackupTest, AGameUpdateGetsACopyOfItsOwn) {
  EXPECT_EQ(Insert("AB"), "(no error)");
  const std::string update = "NEW:0000:EXE";
  dir_.Write(In("game.exe"), update);
  EXPECT_EQ(Insert("CBA"), "(no error)");
  EXPECT_EQ(dir_.Read(In("game.exe")), std::string("NEW:CBA\0:EXE", 12));
  EXPECT_EQ(dir_.Read(In("game.exe.bak")), update);
  EXPECT_EQ(dir_.Read(In("game.exe.1.bak")), kOriginal);
  ExpectReportedCopy();
  const TWork& work = state_.Done.Records()[0];
  EXPECT_EQ(work.OlderBackup, dir_.Files.AbsolutePath(work.OlderBackup));
  EXPECT_TRUE(dir_.Files.SameFile(work.OlderBackup, In("game.exe.1.bak")));

  // Text put in again changes only the block: the copies stay.
  state_.Done.Clear();
  EXPECT_EQ(Insert("A"), "(no error)");
  EXPECT_EQ(dir_.Read(In("game.exe.bak")), update);
  EXPECT_EQ(InFolder(), (std::vector<std::string>{"codes.bin", "game.exe", "game.exe.1.bak",
                                                  "game.exe.bak", "menu.trc"}));
  EXPECT_EQ(state_.Done.Records()[0].OlderBackup, "");
}

// KeepOriginalExecutable on its own: what is beside the executable before, what after.
TEST(KeepOriginalExecutable, KeepsTheCopyOfTheVersionAtHand) {
  const std::string exe_bytes = "MZ..code..TEXT..end";  // the insertion writes "TEXT" at 10
  const std::vector<TByteRange> reach = {{10, 4}};
  const struct {
    const char* what;
    std::optional<std::string> backup;  // the .bak before; none: no file
    std::vector<std::string> taken;     // .1.bak, .2.bak, ... there before
    bool made;
    std::string older;  // the name the old copy is moved to; empty: none
  } cases[] = {
      {"no copy yet", std::nullopt, {}, true, ""},
      {"the same copy", exe_bytes, {}, false, ""},
      {"a copy that differs only where text goes", "MZ..code..1234..end", {}, false, ""},
      {"a copy of another version", "MZ..CODE..TEXT..end", {}, true, "game.exe.1.bak"},
      {"a difference just before the text", "MZ..code.XTEXT..end", {}, true, "game.exe.1.bak"},
      {"a difference just after the text", "MZ..code..TEXTX.end", {}, true, "game.exe.1.bak"},
      {"a difference in the last byte", "MZ..code..TEXT..enD", {}, true, "game.exe.1.bak"},
      {"the name .1.bak is taken", "MZ..CODE..TEXT..end", {"a"}, true, "game.exe.2.bak"},
      {".1.bak and .2.bak are taken", "MZ", {"a", "b"}, true, "game.exe.3.bak"},
      {"a shorter copy", "MZ..code..TEXT..en", {}, true, "game.exe.1.bak"},
      {"a longer copy", exe_bytes + "!", {}, true, "game.exe.1.bak"},
      {"an empty copy", "", {}, true, "game.exe.1.bak"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TMemoryDir dir;
    const std::string exe_path = dir.File("game/game.exe");
    dir.Write(exe_path, exe_bytes);
    if (c.backup) dir.Write(exe_path + ".bak", *c.backup);
    for (size_t i = 0; i < c.taken.size(); ++i) {
      dir.Write(OlderBackupPath(exe_path, static_cast<int>(i + 1)), c.taken[i]);
    }
    const TMemoryFileSystem::TTree before = dir.Files.Snapshot(dir.File("game"));
    TKeptCopies kept;
    {
      const auto exe = dir.Files.Open(exe_path, TFileStream::Mode::kReadWrite);
      kept = KeepOriginalExecutable(dir.Files, *exe, reach);
    }
    EXPECT_EQ(kept.Backup, exe_path + ".bak");
    EXPECT_EQ(kept.Made, c.made);
    EXPECT_EQ(kept.Older, c.older.empty() ? "" : dir.File("game/" + c.older));
    // Every file that was there is there still, under its name or, the old copy, moved aside.
    TMemoryFileSystem::TTree expected = before;
    expected["game.exe.bak"] = "f" + (c.made ? exe_bytes : *c.backup);
    if (!c.older.empty()) expected[c.older] = "f" + *c.backup;
    EXPECT_EQ(dir.Files.Snapshot(dir.File("game")), expected);
    EXPECT_EQ(dir.Files.OpenStreams(), 0);
  }
}

// A disk that fails while the copy of a new version is made or the old one is moved: the
// executable stays as it was and the old copy is kept.
TEST(KeepOriginalExecutable, AFailedCopyOfANewVersionLosesNoCopy) {
  const std::string exe_bytes = "new version";
  const std::string old_copy = "old version";
  struct Case {
    const char* what;
    std::function<void(TMemoryFileSystem&)> fault;
    std::string error;
    std::string old_copy_at;  // where the old copy is left
  };
  const std::vector<Case> cases = {
      {"full disk", [](TMemoryFileSystem& f) { f.LimitSpace(3); }, "Stream write error",
       "game.exe.bak"},
      {"failed flush", [](TMemoryFileSystem& f) { f.FailSyncs(); }, "Stream write error",
       "game.exe.bak"},
      {"old copy not moved", [](TMemoryFileSystem& f) { f.FailReplaces(); },
       "Cannot create file /scratch/game.exe.1.bak", "game.exe.bak"},
      // The old copy moved, the new one not renamed into place, and the move back failed too:
      // the old copy stays aside, and the next insertion makes the .bak.
      {"new copy not renamed", [](TMemoryFileSystem& f) { f.FailReplaces(1); },
       "Cannot create file /scratch/game.exe.bak", "game.exe.1.bak"},
      {"an unreadable copy",
       [](TMemoryFileSystem& f) {
         EXPECT_TRUE(f.SetAccess("/scratch/game.exe.bak", TMemoryFileSystem::TAccess::kNone));
       },
       "Cannot open file /scratch/game.exe.bak", "game.exe.bak"},
      {"a folder refusing new files",
       [](TMemoryFileSystem& f) { EXPECT_TRUE(f.SetRefusesChanges("/scratch")); },
       "Cannot create file /scratch/game.exe.bak", "game.exe.bak"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TMemoryDir dir;
    dir.Write(dir.File("game.exe"), exe_bytes);
    dir.Write(dir.File("game.exe.bak"), old_copy);
    c.fault(dir.Files);
    EXPECT_EQ(testing::ErrorOf([&] {
                const auto exe = dir.Files.Open(dir.File("game.exe"), TFileStream::Mode::kRead);
                (void)KeepOriginalExecutable(dir.Files, *exe, {});
              }),
              c.error);
    dir.Files.Heal();
    EXPECT_EQ(
        dir.Files.Snapshot(dir.path()),
        (TMemoryFileSystem::TTree{{"game.exe", "f" + exe_bytes}, {c.old_copy_at, "f" + old_copy}}));
    EXPECT_EQ(dir.Files.OpenStreams(), 0);
  }
}

// The comparison reads both files a block at a time; a range or a difference may lie across
// the edge of a block, and the ranges may come in any order, overlap or be empty.
TEST(SameOutside, IgnoresExactlyTheRangesWhateverTheBlocks) {
  const std::string a = "0123456789abcdefghij";
  const struct {
    const char* what;
    std::string b;
    std::vector<TByteRange> ignored;
    bool same;
  } cases[] = {
      {"same", a, {}, true},
      {"same, with ranges", a, {{3, 4}, {0, 20}}, true},
      {"first byte", "X123456789abcdefghij", {}, false},
      {"first byte, ignored", "X123456789abcdefghij", {{0, 1}}, true},
      {"last byte", "0123456789abcdefghiX", {{0, 19}}, false},
      {"last byte, ignored", "0123456789abcdefghiX", {{19, 1}}, true},
      {"two differences, one ignored", "01X3456789aXcdefghij", {{2, 1}}, false},
      {"two ranges, unsorted", "01X3456789aXcdefghij", {{11, 1}, {2, 1}}, true},
      {"a run across blocks", "0123XXXXXXXXXXefghij", {{4, 10}}, true},
      {"one byte past a range", "0123XXXXXXXXXXXfghij", {{4, 10}}, false},
      {"one byte before a range", "012XXXXXXXXXXXefghij", {{4, 10}}, false},
      {"overlapping ranges", "0123XXXXXXXXXXefghij", {{4, 3}, {5, 9}, {6, 1}}, true},
      {"a range inside another", "0123XXXXXXXXXXeXghij", {{4, 12}, {5, 1}}, true},
      {"an empty range", "0123X56789abcdefghij", {{4, 0}}, false},
      {"shorter", "0123456789abcdefghi", {{0, 20}}, false},
      {"longer", a + "k", {{0, 21}}, false},
  };
  for (const size_t block : {1, 2, 3, 7, 64}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", blocks of " + std::to_string(block));
      testing::TMemoryDir dir;
      dir.Write(dir.File("a"), a);
      dir.Write(dir.File("b"), c.b);
      const auto file_a = dir.Files.Open(dir.File("a"), TFileStream::Mode::kRead);
      const auto file_b = dir.Files.Open(dir.File("b"), TFileStream::Mode::kRead);
      EXPECT_EQ(SameOutside(*file_a, *file_b, c.ignored, block), c.same);
      EXPECT_EQ(SameOutside(*file_b, *file_a, c.ignored, block), c.same);
    }
  }
}

}  // namespace
}  // namespace skerrow
