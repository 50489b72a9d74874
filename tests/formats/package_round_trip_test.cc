// Extraction and rebuild together: what a package run writes into result.log, replayed, gives
// the packages back.
#include <gtest/gtest.h>

#include "formats/format_handlers.h"
#include "platform/paths.h"
#include "support/memory_dir.h"
#include "support/package_builder.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace skerrow {
namespace {

using testing::BuildPackage;
using testing::DecodePackage;
using testing::Native;
using testing::TDecodedEntry;
using testing::TMemoryDir;
using testing::TPackageEntry;
using testing::TRecordingHost;

// Keeps everything in one in-memory directory, with a work folder for extraction and a rebuilt
// folder for replay; ReplayRun reads the result.log that ExtractRun saved, so each test extracts
// before it replays.
class PackageRoundTrip : public ::testing::Test {
 protected:
  // dir_ is declared before work_ and rebuilt_, so it is built before their paths are taken from
  // it; the same order lets state_ take dir_.Files.
  PackageRoundTrip() : work_(dir_.File("work")), rebuilt_(dir_.File("rebuilt")) {
    dir_.MakeDirs(work_);
    dir_.MakeDirs(rebuilt_);
    state_.ShownOn = &host_;
  }

  std::string WritePackage(const std::string& name, const std::vector<TPackageEntry>& entries) {
    const std::string path = dir_.File(name);
    dir_.Write(path, BuildPackage(entries));
    return path;
  }

  // The batch run's part of a package run: its lines around each extraction.
  void ExtractRun(const std::vector<std::string>& packages) {
    state_.ResultLines.Clear();
    state_.Written.clear();
    state_.OutputDir = work_;
    for (const std::string& package : packages) {
      // Each package's entry lines follow its two header lines; the replay finds a package by its
      // #Source: line and rebuilds from the lines after it.
      state_.ResultLines.Add("#Format: DAT");
      state_.ResultLines.Add("#Source: " + package);
      state_.ExtractPackage(package);
    }
    state_.ResultLines.SaveToFile(dir_.Files, JoinPath(work_, "result.log"));
  }

  // The replay's part: every source line handed to the rebuild, going on behind its lines.
  void ReplayRun() {
    state_.OutputDir = rebuilt_;
    state_.Lines.LoadFromFile(dir_.Files, JoinPath(work_, "result.log"));
    // i is advanced in the body: by one past any other line, and past a source line to the index
    // RebuildPackage returns, so its entry lines are not scanned again.
    for (int i = 0; i < state_.Lines.Count();) {
      const std::string line = state_.Lines.At(i);
      if (line.rfind("#Source: ", 0) != 0) {
        ++i;
        continue;
      }
      // Nine is the length of "#Source: ", so Description is the package path exactly as
      // ExtractRun wrote it.
      state_.Description = line.substr(9);
      state_.Source = dir_.Files.Open(state_.Description, TFileStream::Mode::kReadWrite);
      i = state_.RebuildPackage(JoinPath(rebuilt_, FileNamePart(state_.Description)), i + 1);
      state_.Source.reset();
    }
  }

  std::string Rebuilt(const std::string& package) {
    return dir_.Read(JoinPath(rebuilt_, FileNamePart(package)));
  }

  TMemoryDir dir_;
  std::string work_;
  std::string rebuilt_;
  TRecordingHost host_;
  testing::THostedRun state_{dir_.Files};
};

TEST_F(PackageRoundTrip, TenThousandEntriesComeBackByteForByte) {
  // Twelve names repeat in turn, among them names differing only in case, an empty one, one
  // beginning with a zero byte (the length 11 keeps it), a duplicate, a backslash, several dots, a
  // trailing dot and a colon.
  const std::vector<std::string> names = {"road.tga", "ROAD.TGA",  "engine.wav",
                                          "README",   "",          std::string("\0hidden.txt", 11),
                                          "dup.txt",  "dup.txt",   "maps.old\\track",
                                          "a.tar.gz", "trailing.", "x:y.bin"};
  std::vector<TPackageEntry> entries;
  uint32_t seed = 12345;
  for (int i = 0; i < 10000; ++i) {
    // Unsigned arithmetic wraps modulo 2^32, so every run makes the same sizes and bytes.
    seed = seed * 1103515245 + 12345;
    // Sizes run from 0 to 299; entry 17 is forced empty, and the edit below grows it to 5000
    // bytes.
    const size_t size = i == 17 ? 0 : (seed >> 16) % 300;
    std::string data(size, '\0');
    for (size_t k = 0; k < size; ++k) data[k] = static_cast<char>((seed >> 8) + k * 31 + i);
    entries.push_back({names[i % names.size()], data, seed});
  }
  const std::string package = WritePackage("big.dat", entries);
  ExtractRun({package});
  // Two header lines plus one path per entry: 2 + 10000.
  ASSERT_EQ(state_.ResultLines.Count(), 10002);
  ReplayRun();
  EXPECT_TRUE(Rebuilt(package) == dir_.Read(package));

  // Editing three entry files changes exactly those entries.
  const std::vector<std::pair<int, std::string>> edits = {
      {0, "edited first"}, {17, std::string(5000, 'E')}, {9999, ""}};
  for (const auto& [index, bytes] : edits) dir_.Write(state_.ResultLines.At(2 + index), bytes);
  // result.log is not rewritten: the replay reads the same lines and picks up the edited files
  // behind them.
  ReplayRun();
  const std::vector<TDecodedEntry> before = DecodePackage(dir_.Read(package));
  const std::vector<TDecodedEntry> after = DecodePackage(Rebuilt(package));
  ASSERT_EQ(after.size(), before.size());
  size_t changed = 0;
  for (size_t i = 0; i < after.size(); ++i) {
    ASSERT_EQ(after[i].NameField, before[i].NameField);
    ASSERT_EQ(after[i].Reserved, before[i].Reserved);
    if (after[i].Data != before[i].Data) ++changed;
  }
  EXPECT_EQ(changed, 3u);
  for (const auto& [index, bytes] : edits) EXPECT_EQ(after[index].Data, bytes);
}

TEST_F(PackageRoundTrip, TwoPackagesOfOneRunEachComeBackWithTheirOwnData) {
  // Both have an entry 0 of type tga, and the same entry 1 path but for the extension's case.
  const std::string sounds =
      WritePackage("sounds.dat", {{"a.tga", "sounds 0", 1}, {"b.wav", "sounds 1", 2}});
  const std::string menu = WritePackage(
      "menu.dat", {{"c.tga", "menu 0", 3}, {"d.WAV", "menu 1", 4}, {"e.wav", "menu 2", 5}});
  ExtractRun({sounds, menu});
  // Files go into a folder per extension, named by entry index; menu's entry 0 would take sounds'
  // path, so it gets _2, while d.WAV keeps its case in its own WAV folder.
  EXPECT_EQ(state_.ResultLines.Lines(),
            (std::vector<std::string>{
                "#Format: DAT", "#Source: " + sounds, work_ + Native("/tga/00000000.tga"),
                work_ + Native("/wav/00000001.wav"), "#Format: DAT", "#Source: " + menu,
                work_ + Native("/tga/00000000_2.tga"), work_ + Native("/WAV/00000001.WAV"),
                work_ + Native("/wav/00000002.wav")}));
  ReplayRun();
  EXPECT_EQ(Rebuilt(sounds), dir_.Read(sounds));
  EXPECT_EQ(Rebuilt(menu), dir_.Read(menu));

  // An edit of one package's entry 0 reaches that package only.
  dir_.Write(work_ + Native("/tga/00000000_2.tga"), "new menu 0");
  ReplayRun();
  EXPECT_EQ(Rebuilt(sounds), dir_.Read(sounds));
  EXPECT_EQ(DecodePackage(Rebuilt(menu))[0].Data, "new menu 0");
}

}  // namespace
}  // namespace skerrow
