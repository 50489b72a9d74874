/*
 * Tests the package directory reader and the entry record codec on packages made by the test
 * builder. A package holds a plain 32-bit entry count, then for each entry a scrambled 32-bit name
 * length with its name field and a scrambled 12-byte record (data offset, reserved, data size),
 * then the data. TPackageDirectory reads the count when it is built and one entry per ReadEntry
 * call, failing with a stream read error when a length runs past the file.
 */
#include "formats/package_directory.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/error.h"
#include "support/error_of.h"
#include "support/memory_dir.h"
#include "support/package_builder.h"

namespace skerrow {
namespace {

using testing::BuildPackage;
using testing::Le32;
using testing::Scrambled;
using testing::TMemoryDir;
using testing::TPackageEntry;
using testing::TPackageLayout;

using testing::ErrorOf;

// The sizes add up as 4 (count) + 4 (name length) + 6 (name field) + 12 (record) = 26, which is
// the data offset; the 3 data bytes make 29.
TEST(PackageDirectory, WorkedExampleMatchesTheBuilder) {
  // One entry named a.tga holding xyz: 29 bytes.
  const std::string expected = Le32(1) + Scrambled(Le32(6) + std::string("a.tga\0", 6)) +
                               Scrambled(Le32(26) + Le32(0) + Le32(3)) + "xyz";
  ASSERT_EQ(expected.size(), 29u);
  // Bytes 4 to 7 hold the name length as stored, so this pins the scrambling apart from the
  // Scrambled helper.
  EXPECT_EQ(expected.substr(4, 4), std::string("\x5B\x5D\x5D\x5D", 4));  // NameLength 6
  EXPECT_EQ(BuildPackage({{std::string("a.tga\0", 6), "xyz"}}), expected);
}

TEST(PackageDirectory, RecordsEncodeScrambledLittleEndian) {
  char stored[kEntryRecordSize];
  EncodeEntryRecord({0x11223344, 7, 5}, stored);
  EXPECT_EQ(std::string(stored, sizeof stored), Scrambled(Le32(0x11223344) + Le32(7) + Le32(5)));
  const TEntryRecord back = DecodeEntryRecord(stored);
  EXPECT_EQ(back.DataOffset, 0x11223344u);
  EXPECT_EQ(back.Reserved, 7u);
  EXPECT_EQ(back.DataSize, 5u);
}

// The entries are a 13-byte field with bytes after its NUL, an empty field, a field starting with
// NUL, and a name over three read buffers long, so that it spans several refills.
TEST(PackageDirectory, ReadsEveryEntryInOrder) {
  TMemoryDir dir;
  const std::string longName(3 * TPackageDirectory::kReadBufferSize + 5, 'n');
  const std::vector<TPackageEntry> entries = {
      {std::string("road.tga\0junk", 13), "abc", 9},
      {"", "", 0},
      {std::string("\0x.wav", 6), "q", 0xFFFFFFFF},
      {longName + ".bin", "long"},
      {"README", "r"},
  };
  dir.Write(dir.File("p.dat"), BuildPackage(entries));
  const std::unique_ptr<TFileStream> opened =
      dir.Files.Open(dir.File("p.dat"), TFileStream::Mode::kRead);
  TFileStream& stream = *opened;
  TPackageDirectory d(stream, TPackageDirectory::Names::kRead);
  ASSERT_EQ(d.EntryCount(), entries.size());

  // Name ends at the first NUL, while NameLength reports the whole field.
  const std::vector<std::string> names = {"road.tga", "", "", longName + ".bin", "README"};
  // Starting past the count, each entry adds 4 plus its name field to reach its record, and 12
  // more to pass it. The first entry gives 4 + 4 + 13 = 21 for the record and 33 after it.
  int64_t position = 4;
  uint32_t dataOffset = testing::DirectoryEnd(entries);
  for (uint32_t i = 0; i < d.EntryCount(); ++i) {
    // ReadEntry must not depend on where the stream stands, so the reader keeps its own position.
    stream.Seek(1);  // the caller may move the stream between entries
    d.ReadEntry();
    EXPECT_EQ(d.Index(), i);
    EXPECT_EQ(d.Name(), names[i]) << i;
    EXPECT_EQ(d.NameLength(), entries[i].NameField.size());
    position += 4 + static_cast<int64_t>(entries[i].NameField.size());
    EXPECT_EQ(d.RecordPosition(), position);
    position += 12;
    EXPECT_EQ(d.Position(), position);
    EXPECT_EQ(d.Record().DataOffset, dataOffset);
    EXPECT_EQ(d.Record().DataSize, entries[i].Data.size());
    EXPECT_EQ(d.Record().Reserved, entries[i].Reserved);
    EXPECT_TRUE(d.DataInFile());
    dataOffset += static_cast<uint32_t>(entries[i].Data.size());
  }
}

TEST(PackageDirectory, SkippingNamesKeepsTheSamePositions) {
  TMemoryDir dir;
  dir.Write(dir.File("p.dat"), BuildPackage({{"a.tga", "1"}, {"bb.wav", "22"}}));
  const std::unique_ptr<TFileStream> opened =
      dir.Files.Open(dir.File("p.dat"), TFileStream::Mode::kRead);
  TFileStream& stream = *opened;
  TPackageDirectory d(stream, TPackageDirectory::Names::kSkip);
  d.ReadEntry();
  EXPECT_EQ(d.Name(), "");
  EXPECT_EQ(d.RecordPosition(), 4 + 4 + 5);
  d.ReadEntry();
  // kSkip passes over the name bytes yet keeps kRead's positions: 4 + (4 + 5 + 12) for the first
  // entry, then 4 + 6 more.
  EXPECT_EQ(d.RecordPosition(), 4 + 21 + 4 + 6);
  EXPECT_EQ(d.Record().DataSize, 2u);
}

TEST(PackageDirectory, LengthsBeyondTheFileAreReadErrors) {
  struct Case {
    const char* what;
    std::string bytes;
    int goodEntries;  // entries read before the error
  };
  // The record case stops one byte short of the first record. Both count cases fail before any
  // entry is read.
  const std::vector<Case> cases = {
      {"empty file", "", 0},
      {"count cut short", "\x01\x00", 0},
      {"count the file cannot hold", BuildPackage({{"a", "x"}}, TPackageLayout{2, ""}), 0},
      {"count of 4G", Le32(0xFFFFFFFF) + std::string(100, '\0'), 0},
      {"huge name length",
       BuildPackage({{"a", "x", 0, {}, {}, 0xFFFFFFF0}}) + std::string(100, '\0'), 0},
      {"name running into the end", BuildPackage({{"abc", ""}, {"abc", "", 0, {}, {}, 4}}), 1},
      {"record cut short", BuildPackage({{"a.b", "", 0}}).substr(0, 4 + 4 + 3 + 11), 0},
  };
  TMemoryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write(dir.File("p.dat"), c.bytes);
    const std::unique_ptr<TFileStream> opened =
        dir.Files.Open(dir.File("p.dat"), TFileStream::Mode::kRead);
    TFileStream& stream = *opened;
    int good = 0;
    // Building the reader inside the lambda catches count errors too. good counts only the
    // ReadEntry calls that returned.
    EXPECT_EQ(ErrorOf([&] {
                TPackageDirectory d(stream, TPackageDirectory::Names::kRead);
                for (uint32_t i = 0; i < d.EntryCount(); ++i, ++good) d.ReadEntry();
              }),
              "Stream read error");
    EXPECT_EQ(good, c.goodEntries);
  }
}

// The directory is 4 + 5 × (4 + 1 + 12) = 89 bytes, and xy makes 91. Entry e ends at 10 + 82 = 92.
// Empty data placed past the end still count as outside.
TEST(PackageDirectory, DataPastTheEndIsToldApart) {
  TMemoryDir dir;
  const std::vector<TPackageEntry> entries = {
      {"a", "xy"},                           // ends exactly at the end of the file
      {"b", "", 0, 0, 0},                    // empty at offset 0
      {"c", "", 0, 0xFFFFFFFF, 0},           // empty, but past the end
      {"d", "", 0, 0xFFFFFFFF, 0xFFFFFFFF},  // the sum does not wrap
      {"e", "", 0, 10, 82},                  // one byte past the end of the 91-byte file
  };
  dir.Write(dir.File("p.dat"), BuildPackage(entries));
  const std::unique_ptr<TFileStream> opened =
      dir.Files.Open(dir.File("p.dat"), TFileStream::Mode::kRead);
  TFileStream& stream = *opened;
  TPackageDirectory d(stream, TPackageDirectory::Names::kSkip);
  std::vector<bool> inFile;
  for (uint32_t i = 0; i < d.EntryCount(); ++i) {
    d.ReadEntry();
    inFile.push_back(d.DataInFile());
  }
  EXPECT_EQ(inFile, (std::vector<bool>{true, true, false, false, false}));
}

}  // namespace
}  // namespace skerrow
