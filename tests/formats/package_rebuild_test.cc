/*
 * Tests RebuildPackage, which writes a new package from an open source package and a list of
 * lines, one line per entry from firstLine on. An empty line, or a path that does not exist, keeps
 * the entry's source data; an existing file's contents replace it. The head (everything before
 * entry 0's data) is copied byte for byte except the records, and the data follow back to back
 * with fresh offsets and sizes. The result is written aside and renamed over the output only when
 * complete, and the call returns firstLine plus the entry count.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "formats/format_handlers.h"
#include "platform/error.h"
#include "platform/file_system.h"
#include "support/error_of.h"
#include "support/memory_dir.h"
#include "support/package_builder.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace skerrow {
namespace {

using testing::BuildPackage;
using testing::DecodePackage;
using testing::Le32;
using testing::Scrambled;
using testing::TDecodedEntry;
using testing::TMemoryDir;
using testing::TPackageEntry;
using testing::TPackageLayout;
using testing::TRecordingHost;

using testing::ErrorOf;

// Collects a folder's contents into a set, so the checks ignore the order FolderEntries gives.
std::set<std::string> NamesIn(TFileSystem& files, const std::string& folder) {
  const std::vector<std::string> names = files.FolderEntries(folder);
  return std::set<std::string>(names.begin(), names.end());
}

class PackageRebuild : public ::testing::Test {
 protected:
  // The source lives in src and the output in out, two sibling folders, so an output path names
  // the source only when a test spells it that way.
  PackageRebuild() : source_(dir_.File("src/p.dat")), out_(dir_.File("out")) {
    dir_.MakeDirs(dir_.File("src"));
    dir_.MakeDirs(out_);
    state_.OutputDir = out_;
    state_.ShownOn = &host_;
  }

  // The replay's part: the log's lines, and the source open at position 0.
  void Prepare(const std::string& sourceBytes, std::vector<std::string> lines) {
    dir_.Write(source_, sourceBytes);
    // The source is opened for reading and writing, so the tests that compare its bytes afterwards
    // show that the rebuild only reads it.
    state_.Source = dir_.Files.Open(source_, TFileStream::Mode::kReadWrite);
    state_.Lines = TStringList(std::move(lines));
  }

  std::string Output() const { return out_ + "/p.dat"; }

  // Returns what RebuildPackage returns: firstLine plus the entry count, the line after the last
  // entry's.
  int32_t Rebuild(int32_t firstLine = 0) { return state_.RebuildPackage(Output(), firstLine); }

  // Writes the bytes to a file outside src and out and returns its path, to be used as an entry's
  // line.
  std::string Replacement(const std::string& name, const std::string& bytes) {
    dir_.Write(dir_.File(name), bytes);
    return dir_.File(name);
  }

  std::set<std::string> OutNames() { return NamesIn(dir_.Files, out_); }

  TMemoryDir dir_;
  std::string source_;
  std::string out_;
  TRecordingHost host_;
  testing::THostedRun state_{dir_.Files};
};

// The source is 29 bytes with one 3-byte entry, and a 5-byte replacement gives 31. Bytes 0 to 21
// stay: the count, name length, name, and the record's offset 26 and reserved word. Bytes 22 to 25
// hold the new size, and the data start at 26.
TEST_F(PackageRebuild, WorkedExampleWithAFiveByteReplacement) {
  const std::string source = BuildPackage({{std::string("a.tga\0", 6), "xyz"}});
  ASSERT_EQ(source.size(), 29u);
  Prepare(source, {Replacement("new.tga", "HELLO")});
  EXPECT_EQ(Rebuild(), 1);
  const std::string rebuilt = dir_.Read(Output());
  ASSERT_EQ(rebuilt.size(), 31u);
  EXPECT_EQ(rebuilt.substr(0, 22), source.substr(0, 22));
  EXPECT_EQ(rebuilt.substr(22, 4), Scrambled(Le32(5)));
  EXPECT_EQ(rebuilt.substr(26), "HELLO");
  EXPECT_EQ(host_.Statuses, std::vector<std::string>{"Processing p.dat..."});
  EXPECT_EQ(dir_.Read(source_), source);  // only read
}

// What each entry's line names.
enum class Line { kMissing, kEmpty, kFile };

// Describes one rebuild: the source entries and layout, what each entry's line names, the
// replacement contents in kFile order, and whether the output must equal the source.
struct RebuildCase {
  const char* what;
  std::vector<TPackageEntry> entries;
  TPackageLayout layout;
  std::vector<Line> lines;
  std::vector<std::string> replacements;  // contents, for the kFile lines in order
  bool identical;                         // the rebuilt package is the source byte for byte
};

TEST_F(PackageRebuild, LaysTheDataOutAnewBehindTheHead) {
  // This is the directory end for three entries with these names. Offsets built from it point into
  // the layout's bytes that follow the directory.
  const uint32_t threeEntries = testing::DirectoryEnd({{"a.tga"}, {"b.wav"}, {"c"}});
  // In the out-of-order case, entry 0 starts at threeEntries + 6, so the head keeps ccbbbb and
  // only aa, bbbb and cc are laid out after it. In the shared case, both entries copy SHAR and the
  // trailing --- is dropped.
  const std::vector<RebuildCase> cases = {
      {"packed, nothing replaced",
       {{"a.tga", "alpha", 7}, {"b.wav", "", 8}, {std::string("c\0xy", 4), "gamma", 9}},
       {},
       {Line::kMissing, Line::kEmpty, Line::kMissing},
       {},
       true},
      {"packed behind a gap, nothing replaced",
       {{"a.tga", "alpha"}, {"b.wav", "beta"}, {"c", "gamma"}},
       {{}, "GAP!"},
       {Line::kMissing, Line::kMissing, Line::kMissing},
       {},
       true},
      {"kept data out of order move to their new offsets",
       {{"a.tga", "aa", 1, threeEntries + 6, 2},
        {"b.wav", "bbbb", 2, threeEntries + 2, 4},
        {"c", "cc", 3, threeEntries, 2}},
       {{}, "ccbbbbaa"},
       {Line::kEmpty, Line::kMissing, Line::kEmpty},
       {},
       false},
      {"a larger replacement shifts what follows",
       {{"a.tga", "alpha", 11}, {"b.wav", "beta", 12}, {"c", "gamma", 13}},
       {},
       {Line::kFile, Line::kMissing, Line::kMissing},
       {std::string(100000, 'L')},
       false},
      {"a smaller and an empty replacement",
       {{"a.tga", "alpha"}, {"b.wav", "beta", 0xFFFFFFFF}, {"c", "gamma"}},
       {},
       {Line::kFile, Line::kFile, Line::kMissing},
       {"s", ""},
       false},
      {"shared data become separate copies; stray bytes are dropped",
       {{"a.tga", "", 5, threeEntries + 3, 4},
        {"b.wav", "", 6, threeEntries + 3, 4},
        {"c", "", 7, threeEntries, 0}},
       {{}, "---SHAR---"},
       {Line::kMissing, Line::kMissing, Line::kFile},
       {"own"},
       false},
      {"kept runs on both sides of a replacement",
       {{"a.tga", "alpha"}, {"b.wav", "beta"}, {"c", "gamma"}, {"d.tga", "delta"}},
       {},
       {Line::kMissing, Line::kEmpty, Line::kFile, Line::kMissing},
       {std::string(5000, 'R')},
       false},
      {"every line a replacement, of other types",
       {{"a.tga", "1"}, {"b.wav", "2"}, {"c", "3"}},
       {},
       {Line::kFile, Line::kFile, Line::kFile},
       {"wav bytes", "no extension", "tga bytes"},
       false},
  };
  for (const RebuildCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string source = BuildPackage(c.entries, c.layout);
    const std::vector<TDecodedEntry> before = DecodePackage(source);
    // Two lines come before the entries' lines, matched by firstLine 2. The trailing #Format line
    // is left unread, so the call returns 2 plus the entry count.
    std::vector<std::string> lines = {"junk line", "#Source: elsewhere"};  // firstLine 2
    std::vector<std::string> expectedData;
    size_t next = 0;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      switch (c.lines[i]) {
        // A path that does not exist keeps the source data, the same as an empty line.
        case Line::kMissing:
          lines.push_back(dir_.File("missing/" + std::to_string(i)));
          expectedData.push_back(before[i].Data);
          break;
        case Line::kEmpty:
          lines.push_back("");
          expectedData.push_back(before[i].Data);
          break;
        case Line::kFile:
          lines.push_back(Replacement("r" + std::to_string(i), c.replacements[next]));
          expectedData.push_back(c.replacements[next++]);
          break;
      }
    }
    lines.push_back("#Format: DAT");
    Prepare(source, lines);
    EXPECT_EQ(Rebuild(2), 2 + static_cast<int32_t>(c.entries.size()));

    const std::string rebuilt = dir_.Read(Output());
    if (c.identical) {
      EXPECT_EQ(rebuilt, source);
    }
    const std::vector<TDecodedEntry> after = DecodePackage(rebuilt);
    ASSERT_EQ(after.size(), before.size());
    // Offsets restart where entry 0's data began, since the head keeps its length. Each entry then
    // starts where the previous one ended, and the file ends at the last one's end, so no gap or
    // stray byte survives.
    uint32_t offset = before[0].DataOffset;  // the head keeps its length
    for (size_t i = 0; i < after.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(after[i].NameField, before[i].NameField);
      EXPECT_EQ(after[i].Reserved, before[i].Reserved);
      EXPECT_EQ(after[i].DataOffset, offset);
      EXPECT_EQ(after[i].Data, expectedData[i]);
      offset += after[i].DataSize;
    }
    EXPECT_EQ(rebuilt.size(), offset);
    // Outside the records the head is the source's, byte for byte (names, gap and all).
    std::string headWithoutRecords = rebuilt.substr(0, before[0].DataOffset);
    std::string sourceHead = source.substr(0, before[0].DataOffset);
    // Skips the count, then for each entry its length field and name, and masks the 12-byte record
    // in both copies, since offsets and sizes may differ.
    size_t at = 4;
    for (const TDecodedEntry& e : before) {
      at += 4 + e.NameField.size();
      headWithoutRecords.replace(at, 12, 12, '.');
      sourceHead.replace(at, 12, 12, '.');
      at += 12;
    }
    EXPECT_EQ(headWithoutRecords, sourceHead);
    // Only p.dat may be in out: the file written aside was renamed into place and did not stay.
    EXPECT_EQ(OutNames(), std::set<std::string>{"p.dat"});  // no temporary file left
  }
}

// With zero entries, only the count is written and the bytes after it are dropped. No line is
// used, so firstLine comes back unchanged, and the bar is only reset to 0.
TEST_F(PackageRebuild, PackageWithoutEntriesIsItsCount) {
  Prepare(Le32(0) + "whatever follows", {});
  EXPECT_EQ(Rebuild(7), 7);
  EXPECT_EQ(dir_.Read(Output()), Le32(0));
  EXPECT_EQ(host_.Statuses, std::vector<std::string>{"Processing p.dat..."});
  EXPECT_EQ(host_.Positions, std::vector<int>{0});
}

TEST_F(PackageRebuild, PerFileBarShowsTheShareOfEntriesFinished) {
  Prepare(BuildPackage(std::vector<TPackageEntry>(4, {"a.b", "x"})), {"", "", "", ""});
  // The leftover position 60 is reset to 0 first. Each later position is the share of the 4
  // entries already finished, and messages are pumped after each move but not at the reset.
  host_.Position = 60;
  Rebuild();
  EXPECT_EQ(host_.Positions, (std::vector<int>{0, 25, 50, 75}));
  EXPECT_EQ(host_.PumpedAt, (std::vector<int>{25, 50, 75}));
  EXPECT_EQ(host_.Maximum, 100);
}

TEST_F(PackageRebuild, ReplacesAnEarlierPackageOnlyWhenComplete) {
  dir_.Write(Output(), "an earlier package");
  Prepare(BuildPackage({{"a.tga", "one"}}), {""});
  Rebuild();
  EXPECT_EQ(dir_.Read(Output()), BuildPackage({{"a.tga", "one"}}));
  // A second call with the same state and source gives the same package again, replacing the first
  // one.
  Rebuild();  // the same replay again gives the same package
  EXPECT_EQ(dir_.Read(Output()), BuildPackage({{"a.tga", "one"}}));
  EXPECT_EQ(OutNames(), std::set<std::string>{"p.dat"});
}

TEST_F(PackageRebuild, FailuresLeaveTheSourceAndAnyEarlierPackageAsTheyWere) {
  const std::string good = BuildPackage({{"a.tga", "one"}, {"b.wav", "two"}});
  const uint32_t dirEnd = testing::DirectoryEnd({{"a.tga"}, {"b.wav"}});
  struct Case {
    const char* what;
    std::string source;
    std::vector<std::string> lines;  // "@folder" names a folder
    std::string error;               // "$src" stands for the source path
  };
  // With firstLine 1, the lines run out at index 2, when the second entry needs one. Entry 0's
  // data must not start before the directory ends: dirEnd - 1 and 4 + 4 + 5 (the first record's
  // own position) are both refused as malformed.
  const std::vector<Case> cases = {
      {"lines run out", good, {"x", ""}, "List index out of bounds (2)"},
      {"a line names a folder", good, {"x", "", "@folder"}, "Cannot open file @folder"},
      {"kept data past the end",
       BuildPackage({{"a.tga", "one"}, {"b.wav", "", 0, dirEnd, 100}}),
       {"x", "", ""},
       "Stream read error"},
      {"entry 0 data inside the directory",
       BuildPackage({{"a.tga", "", 0, dirEnd - 1, 1}, {"b.wav", "two"}}),
       {"x", "", ""},
       "Malformed package $src: entry 0 data start inside the directory"},
      {"entry 0 data at the first record",
       BuildPackage({{"a.tga", "", 0, 4 + 4 + 5, 1}, {"b.wav", "two"}}),
       {"x", "", ""},
       "Malformed package $src: entry 0 data start inside the directory"},
      {"head past the end",
       BuildPackage({{"a.tga", "", 0, 5000, 1}, {"b.wav", "two"}}),
       {"x", "", ""},
       "Stream read error"},
      {"huge name length",
       BuildPackage({{"a.tga", "one"}, {"b.wav", "two", 0, {}, {}, 0xFFFFFFF0}}),
       {"x", "", ""},
       "Stream read error"},
      {"directory cut short", good.substr(0, dirEnd - 1), {"x", "", ""}, "Stream read error"},
      {"count too large",
       BuildPackage({{"a.tga", "one"}}, TPackageLayout{1000000, ""}),
       {"x", ""},
       "Stream read error"},
  };
  const std::string folder = dir_.File("folder");
  dir_.MakeDirs(folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The earlier output is put back before each case, to show that a failure never touches it.
    dir_.Write(Output(), "an earlier package");
    std::vector<std::string> lines = c.lines;
    for (std::string& line : lines) {
      if (line == "@folder") line = folder;
    }
    Prepare(c.source, lines);
    // Placeholders in the expected message become the real folder and source paths.
    std::string expected = c.error;
    if (expected.find("@folder") != std::string::npos) expected = "Cannot open file " + folder;
    if (expected.find("$src") != std::string::npos)
      expected.replace(expected.find("$src"), 4, source_);
    EXPECT_EQ(ErrorOf([&] { Rebuild(1); }), expected);
    EXPECT_EQ(dir_.Read(Output()), "an earlier package");
    EXPECT_EQ(OutNames(), std::set<std::string>{"p.dat"});
    EXPECT_EQ(dir_.Read(source_), c.source);
  }
}

TEST_F(PackageRebuild, DiskFullLeavesNoPartialPackage) {
  dir_.Write(Output(), "an earlier package");
  const std::string big = Replacement("big", std::string(10000, 'b'));
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{big, ""}, std::vector<std::string>{"", big}}) {
    Prepare(BuildPackage({{"a.tga", "one"}, {"b.tga", "two"}}), lines);
    // With 4096 bytes allowed and a 10000-byte replacement either first or second, the write
    // fails. Output must still hold the earlier package and out only p.dat, while the source
    // stream from Prepare stays open.
    dir_.Files.LimitSpace(4096);
    EXPECT_EQ(ErrorOf([&] { Rebuild(); }), "Stream write error");
    dir_.Files.Heal();
    EXPECT_EQ(dir_.Read(Output()), "an earlier package");
    EXPECT_EQ(OutNames(), std::set<std::string>{"p.dat"});
    EXPECT_EQ(dir_.Files.OpenStreams(), 1);  // the source only
  }
}

// Kept data are copied in runs, a little later than their entries are handled: a full disk
// among them is still the error, also when a later entry fails on its own.
TEST_F(PackageRebuild, DiskFullAmongKeptDataComesBeforeALaterError) {
  dir_.Write(Output(), "an earlier package");
  // Entry a keeps 6000 bytes, more than the 4096 allowed. Entry b has no line left, which alone
  // would raise a list index error, yet the write error must be the one reported.
  Prepare(BuildPackage({{"a.tga", std::string(6000, 'a')}, {"b.tga", "two"}}), {""});
  dir_.Files.LimitSpace(4096);
  EXPECT_EQ(ErrorOf([&] { Rebuild(); }), "Stream write error");
  EXPECT_EQ(dir_.Read(Output()), "an earlier package");
  EXPECT_EQ(OutNames(), std::set<std::string>{"p.dat"});
}

// The output path is the source itself, given directly and through out/../src. Each must be
// refused before any status is shown, and must leave no extra file in src.
TEST_F(PackageRebuild, NeverWritesOverItsOwnSource) {
  const std::string source = BuildPackage({{"a.tga", "one"}});
  Prepare(source, {dir_.File("replacement")});
  dir_.Write(dir_.File("replacement"), "other data");
  // The output folder is the source folder, under another spelling or not.
  for (const std::string& path : {source_, out_ + "/../src/p.dat"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ErrorOf([&] { state_.RebuildPackage(path, 0); }), "Cannot create file " + path);
    EXPECT_EQ(dir_.Read(source_), source);
  }
  EXPECT_EQ(NamesIn(dir_.Files, dir_.File("src")), std::set<std::string>{"p.dat"});
  EXPECT_TRUE(host_.Statuses.empty());
}

// Links and sparse files exist only on a real disk.
class PackageRebuildOnDisk : public ::testing::Test {
 protected:
  // Uses a real temporary folder, with run_ bound to the system file system and out_ as its
  // output, so that real links and sparse files can be made.
  PackageRebuildOnDisk()
      : source_(dir_.File("p.dat")), out_(dir_.File("out")), run_(SystemFileSystem(), out_) {
    testing::MakeDirs(out_);
  }

  void Prepare(const std::string& sourceBytes, std::vector<std::string> lines) {
    run_.Source.reset();  // Windows lets no one else write a file held so
    testing::WriteFile(source_, sourceBytes);
    run_.Source = SystemFileSystem().Open(source_, TFileStream::Mode::kReadWrite);
    run_.Lines = TStringList(std::move(lines));
  }

  std::set<std::string> OutNames() { return NamesIn(SystemFileSystem(), out_); }

  testing::TempDir dir_;
  std::string source_;
  std::string out_;
  testing::THostedRun run_;
};

// A hard link is always made, and a symbolic link only where the platform allows it. Both lead to
// the source, so writing through either would change it.
TEST_F(PackageRebuildOnDisk, NeverWritesOverItsOwnSourceThroughALink) {
  const std::string source = BuildPackage({{"a.tga", "one"}});
  Prepare(source, {""});
  const std::string hardLink = out_ + "/hard.dat";
  const std::string symLink = out_ + "/sym.dat";
  std::filesystem::create_hard_link(source_, hardLink);
  std::vector<std::string> links = {hardLink};
  std::set<std::string> names = {"hard.dat"};
  std::error_code noLink;  // Windows lets only privileged users make symbolic links
  std::filesystem::create_symlink(source_, symLink, noLink);
  if (!noLink) {
    links.push_back(symLink);
    names.insert("sym.dat");
  }
  for (const std::string& path : links) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ErrorOf([&] { run_.RebuildPackage(path, 0); }), "Cannot create file " + path);
  }
  run_.Source.reset();  // held with no sharing, Windows lets no one else read it
  EXPECT_EQ(testing::ReadFile(source_), source);
  // out must hold only the links, so nothing written aside was left behind.
  EXPECT_EQ(OutNames(), names);
}

TEST_F(PackageRebuildOnDisk, RefusesToPass4GiB) {
  // A sparse replacement file of 4 GiB: refused before a byte of it is copied.
  const std::string big = dir_.File("big.bin");
  // Truncating to 1 << 32 gives a 4 GiB file without writing its bytes. The size alone must
  // trigger the error, and neither an output nor a file written aside may appear.
  SystemFileSystem().Open(big, TFileStream::Mode::kCreate)->Truncate(int64_t{1} << 32);
  const std::string source = BuildPackage({{"a.tga", "one"}, {"b.tga", "two"}});
  const std::string output = out_ + "/p.dat";
  const std::string expected = "Package too large: " + output + " would pass 4 GiB";
  Prepare(source, {"", big});
  EXPECT_EQ(ErrorOf([&] { run_.RebuildPackage(output, 0); }), expected);
  EXPECT_EQ(OutNames(), std::set<std::string>{});

  // Kept entry 0 ends at 49; a replacement ending one byte past the last 32-bit position.
  ASSERT_EQ(source.size(), 52u);
  // The source is 52 bytes: 4 + 2 × (4 + 5 + 12) = 46 bytes of directory, with a's data at 46 to
  // 49. A replacement of 0xFFFFFFFF - 48 bytes then ends at 49 + 0xFFFFFFFF - 48 = 2^32, one past
  // the last 32-bit position.
  SystemFileSystem().Open(big, TFileStream::Mode::kReadWrite)->Truncate(0xFFFFFFFFll - 48);
  Prepare(source, {"", big});
  EXPECT_EQ(ErrorOf([&] { run_.RebuildPackage(output, 0); }), expected);
  EXPECT_EQ(OutNames(), std::set<std::string>{});
}

TEST_F(PackageRebuild, OutputThatCannotBeCreated) {
  Prepare(BuildPackage({{"a.tga", "one"}}), {""});
  // One path lies under missing folders and the other is the output folder itself. Neither can be
  // created, and out stays empty.
  for (const std::string& path : {dir_.File("no/such/folder/p.dat"), out_}) {
    EXPECT_EQ(ErrorOf([&] { state_.RebuildPackage(path, 0); }), "Cannot create file " + path);
  }
  EXPECT_TRUE(OutNames().empty());
}

// Whatever the disk fails while the package is written, the earlier package stays as it was,
// no pending file is left beside it and nothing but the source stays open.
TEST_F(PackageRebuild, DiskFailuresLeaveTheEarlierPackage) {
  const std::vector<TPackageEntry> entries = {
      {"a.tga", std::string(3000, 'a')}, {"b.tga", "two"}, {"c.tga", "three"}};
  const std::string source = BuildPackage(entries);
  // secondData is where entry b's data start in the source, behind a's 3000 bytes.
  const int64_t secondData = testing::DirectoryEnd(entries) + 3000;
  struct Case {
    const char* what;
    std::function<void(TMemoryDir&, const std::string& replacement)> fault;
    std::string error;  // "$out" stands for the output path
  };
  // The read faults hit a's kept data, b's source data, and byte 6, which lies inside entry 0's
  // name length. The remaining cases fail the replacement, the space, the flush, the close, the
  // rename or the folder.
  const std::vector<Case> cases = {
      {"read error in kept data",
       [&](TMemoryDir& d, const std::string&) {
         EXPECT_TRUE(d.Files.FailReadAt(d.File("src/p.dat"), 1000));
       },
       "Stream read error"},
      {"read error in a later entry's kept data",
       [&](TMemoryDir& d, const std::string&) {
         EXPECT_TRUE(d.Files.FailReadAt(d.File("src/p.dat"), secondData + 1));
       },
       "Stream read error"},
      {"read error in the directory",
       [&](TMemoryDir& d, const std::string&) {
         EXPECT_TRUE(d.Files.FailReadAt(d.File("src/p.dat"), 6));
       },
       "Stream read error"},
      {"read error in a replacement",
       [&](TMemoryDir& d, const std::string& r) { EXPECT_TRUE(d.Files.FailReadAt(r, 2)); },
       "Stream read error"},
      {"full disk", [&](TMemoryDir& d, const std::string&) { d.Files.LimitSpace(100); },
       "Stream write error"},
      {"failed flush before the rename",
       [&](TMemoryDir& d, const std::string&) { d.Files.FailSyncs(); }, "Stream write error"},
      {"failed close", [&](TMemoryDir& d, const std::string&) { d.Files.FailCloses(); },
       "Stream write error"},
      {"failed rename", [&](TMemoryDir& d, const std::string&) { d.Files.FailReplaces(); },
       "Cannot create file $out"},
      {"output folder takes no new file",
       [&](TMemoryDir& d, const std::string&) {
         EXPECT_TRUE(d.Files.SetRefusesChanges(d.File("out")));
       },
       "Cannot create file $out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Files.Heal();
    dir_.Write(Output(), "an earlier package");
    const std::string replacement = Replacement("r", "replacement");
    // Entry b is replaced by the file r, and the other two entries are kept.
    Prepare(source, {"", replacement, ""});
    c.fault(dir_, replacement);
    std::string expected = c.error;
    // $out becomes the output path.
    if (expected.ends_with("$out")) expected.replace(expected.size() - 4, 4, Output());
    EXPECT_EQ(ErrorOf([&] { Rebuild(); }), expected);
    EXPECT_EQ(dir_.Read(Output()), "an earlier package");
    EXPECT_EQ(OutNames(), std::set<std::string>{"p.dat"});
    EXPECT_EQ(dir_.Read(source_), source);
    // Dropping the source stream shows that the failed rebuild left nothing else open.
    state_.Source.reset();
    EXPECT_EQ(dir_.Files.OpenStreams(), 0);
  }
}

// The flush comes before the rename when a package is replaced; a new package needs none.
TEST_F(PackageRebuild, FlushesBeforeReplacingOnly) {
  Prepare(BuildPackage({{"a.tga", "one"}}), {""});
  // The first run creates the output, so it needs no flush. The second replaces it and flushes
  // once, and since both runs rename a file into place, Replaces counts 2.
  Rebuild();
  EXPECT_EQ(dir_.Files.Syncs(), 0);
  Rebuild();
  EXPECT_EQ(dir_.Files.Syncs(), 1);
  EXPECT_EQ(dir_.Files.Replaces(), 2);
}

}  // namespace
}  // namespace skerrow
