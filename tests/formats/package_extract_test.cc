#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "formats/entry_file_name.h"
#include "formats/format_handlers.h"
#include "platform/error.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "support/error_of.h"
#include "support/memory_dir.h"
#include "support/package_builder.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace skerrow {
namespace {

using testing::BuildPackage;
using testing::Native;
using testing::TMemoryDir;
using testing::TPackageEntry;
using testing::TPackageLayout;
using testing::TRecordingHost;

using testing::ErrorOf;

// Folders and files below root, as paths relative to it; a folder's ends in "/".
std::set<std::string> Tree(TMemoryFileSystem& files, const std::string& root) {
  std::set<std::string> found;
  for (const auto& [path, what] : files.Snapshot(root))
    found.insert(path + (what == "d" ? "/" : ""));
  return found;
}

class PackageExtract : public ::testing::Test {
 protected:
  PackageExtract() : out_(dir_.File("out")) {
    dir_.MakeDirs(out_);
    state_.OutputDir = out_;
    state_.ShownOn = &host_;
  }

  std::string WritePackage(const std::string& name, const std::vector<TPackageEntry>& entries,
                           const TPackageLayout& layout = {}) {
    const std::string path = dir_.File(name);
    dir_.Write(path, BuildPackage(entries, layout));
    return path;
  }

  TMemoryDir dir_;
  std::string out_;
  TRecordingHost host_;
  testing::THostedRun state_{dir_.Files};
};

TEST_F(PackageExtract, WorkedExample) {
  const std::string path = WritePackage("menu.dat", {{std::string("a.tga\0", 6), "xyz"}});
  ASSERT_EQ(dir_.Read(path).size(), 29u);
  state_.ExtractPackage(path);
  EXPECT_EQ(state_.ResultLines.Lines(),
            std::vector<std::string>{out_ + Native("/tga/00000000.tga")});
  EXPECT_EQ(dir_.Read(out_ + Native("/tga/00000000.tga")), "xyz");
  EXPECT_EQ(host_.Statuses, std::vector<std::string>{"Processing menu.dat..."});
  EXPECT_EQ(host_.Maximum, 100);
}

#ifdef _WIN32
constexpr bool kWindowsNames = true;
#else
constexpr bool kWindowsNames = false;
#endif

TEST_F(PackageExtract, NamesGiveTypeFolderAndEntryPath) {
  struct Case {
    std::string nameField;
    std::string entryPath;  // below out_; "/" + digits when the entry lands in out_ itself
    // Where Windows cannot make that name (WindowsSafeExtension): the path there instead.
    std::string windowsPath = "";
  };
  const std::vector<Case> cases = {
      {"grass.tga", "/tga/00000000.tga"},
      {"README", "//00000001"},
      {"maps.old\\track", "//00000002"},
      {"maps.old/track", "//00000003"},
      {"disk.a:b", "//00000004"},
      {"", "//00000005"},
      {std::string("\0x.wav", 6), "//00000006"},  // empty name
      {"ROAD.TGA", "/TGA/00000007.TGA"},
      {"name.", "//00000008.", "/_/00000008._"},  // a dot alone: no type folder, into out_
      {"odd.\x01\xff", "/\x01\xff/00000009.\x01\xff", "/_\xff_/00000009._\xff_"},
      {std::string("x.tga\0.wav", 10), "/tga/0000000A.tga"},  // after the NUL nothing counts
      {"grass.tga", "/tga/0000000B.tga"},                     // the same name again
      {"..", "//0000000C.", "/_/0000000C._"},
      {"a..", "//0000000D.", "/_/0000000D._"},
      {"..\\..\\evil", "//0000000E"},
      {"x./etc", "//0000000F"},
      // A line break cannot stand in a result log line: such an extension is none.
      {"a.t\nx", "//00000010"},
      {"a.t\rx", "//00000011"},
      {"a.\r\n", "//00000012"},
      {"line\nbreak.tga", "/tga/00000013.tga"},  // before the extension it does not count
  };
  std::vector<TPackageEntry> entries;
  for (size_t i = 0; i < cases.size(); ++i) {
    entries.push_back({cases[i].nameField, "data" + std::to_string(i)});
  }
  while (entries.size() < 26) entries.push_back({"f.bin", ""});
  entries.push_back({"track.tar.gz", "gz data"});  // entry 26
  state_.ExtractPackage(WritePackage("p.dat", entries));

  ASSERT_EQ(state_.ResultLines.Count(), 27);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].nameField);
    const std::string& path =
        kWindowsNames && !cases[i].windowsPath.empty() ? cases[i].windowsPath : cases[i].entryPath;
    EXPECT_EQ(state_.ResultLines.At(i), out_ + Native(path));
    EXPECT_EQ(dir_.Read(out_ + Native(path)), "data" + std::to_string(i));
  }
  EXPECT_EQ(state_.ResultLines.At(26), out_ + Native("/gz/0000001A.gz"));
  EXPECT_EQ(dir_.Read(out_ + Native("/gz/0000001A.gz")), "gz data");

  // Nothing was written anywhere but in the type folders and out_ itself.
  std::set<std::string> folders;
  for (const std::string& item : Tree(dir_.Files, dir_.path())) {
    if (item.back() == '/') folders.insert(item);
  }
  const std::set<std::string> expected =
      kWindowsNames ? std::set<std::string>{"out/",        "out/tga/", "out/TGA/", "out/_/",
                                            "out/_\xff_/", "out/bin/", "out/gz/"}
                    : std::set<std::string>{"out/",          "out/tga/", "out/TGA/",
                                            "out/\x01\xff/", "out/bin/", "out/gz/"};
  EXPECT_EQ(folders, expected);
}

// What Windows cannot name gets a "_" at its end; anything else stays as it is.
TEST(EntryFileName, WindowsSafeExtension) {
  const struct {
    const char* ext;
    const char* safe;
  } cases[] = {
      {"", ""},
      {".tga", ".tga"},
      {".con", ".con_"},
      {".CON", ".CON_"},
      {".Aux", ".Aux_"},
      {".nul", ".nul_"},
      {".prn", ".prn_"},
      {".com1", ".com1_"},
      {".COM9", ".COM9_"},
      {".lpt0", ".lpt0_"},
      {".com\xC2\xB9", ".com\xC2\xB9_"},  // COM with a superscript 1
      {".LPT\xC2\xB3", ".LPT\xC2\xB3_"},
      {".conin$", ".conin$_"},
      {".CONOUT$", ".CONOUT$_"},
      {".con ", ".con _"},  // Windows reads "con " as CON
      {".nul  ", ".nul  _"},
      {".tga ", ".tga _"},  // Windows would drop the blank
      {".", "._"},          // and the dot
      {".a?b", ".a_b_"},
      {".x<y>", ".x_y__"},
      {".\x1f", ".__"},
      // Not device names: longer, shorter, or with something after the name.
      {".com", ".com"},
      {".com10", ".com10"},
      {".lpt", ".lpt"},
      {".cons", ".cons"},
      {".xcon", ".xcon"},
      {".con_", ".con_"},
      {".com1x", ".com1x"},
      {". tga", ". tga"},  // a blank before the name is kept by Windows
      {".\xff", ".\xff"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WindowsSafeExtension(c.ext), c.safe) << c.ext;
  }
  // The extension that entry files take: the safe one on Windows only.
  EXPECT_EQ(EntryExtension("road.con"), kWindowsNames ? ".con_" : ".con");
  EXPECT_EQ(EntryExtension("road.tga"), ".tga");
}

TEST_F(PackageExtract, EntryDataAreTakenWhereverTheyLie) {
  // Data before the entry's own record, overlapping data, and an empty entry.
  const std::vector<TPackageEntry> entries = {
      {"a.bin", "", 0, 0, 8},  // the first eight bytes of the package itself
      {"b.bin", "0123456789"},
      {"c.bin", "", 0, testing::DirectoryEnd({{"a.bin"}, {"b.bin"}, {"c.bin"}, {"d.bin"}}) + 4, 3},
      {"d.bin", ""},
  };
  const std::string path = WritePackage("p.dat", entries);
  state_.ExtractPackage(path);
  EXPECT_EQ(dir_.Read(out_ + Native("/bin/00000000.bin")), dir_.Read(path).substr(0, 8));
  EXPECT_EQ(dir_.Read(out_ + Native("/bin/00000001.bin")), "0123456789");
  EXPECT_EQ(dir_.Read(out_ + Native("/bin/00000002.bin")), "456");
  EXPECT_TRUE(dir_.Exists(out_ + Native("/bin/00000003.bin")));
  EXPECT_EQ(dir_.Read(out_ + Native("/bin/00000003.bin")), "");
  EXPECT_EQ(state_.ResultLines.Count(), 4);
}

TEST_F(PackageExtract, PerFileBarShowsTheShareOfEntriesFinished) {
  struct Case {
    int entries;
    std::vector<int> positions;  // every position set, the initial 0 included
  };
  std::vector<int> twoHundred = {0};
  for (int v = 1; v < 100; ++v) twoHundred.push_back(v);
  const std::vector<Case> cases = {
      {0, {0}},          {1, {0}}, {3, {0, 33, 66}}, {4, {0, 25, 50, 75}},
      {200, twoHundred},  // every other entry changes the bar
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    TRecordingHost host;
    host.Position = 40;  // left over from the file before
    state_.ShownOn = &host;
    state_.Written.clear();
    state_.ExtractPackage(WritePackage("p.dat", std::vector<TPackageEntry>(c.entries, {"a.b"})));
    EXPECT_EQ(host.Positions, c.positions);
    // Messages run exactly when the bar moved, after it moved.
    EXPECT_EQ(host.PumpedAt, std::vector<int>(c.positions.begin() + 1, c.positions.end()));
    EXPECT_EQ(host.Statuses, std::vector<std::string>{"Processing p.dat..."});
  }
  // Written several at once, the entries finish in bursts: the bar moves forward only, and
  // ends where it does one after another.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.entries) + ", jobs 4");
    TRecordingHost host;
    host.Position = 40;
    state_.ShownOn = &host;
    state_.Written.clear();
    state_.Jobs = 4;
    state_.ExtractPackage(WritePackage("p.dat", std::vector<TPackageEntry>(c.entries, {"a.b"})));
    ASSERT_FALSE(host.Positions.empty());
    EXPECT_EQ(host.Positions.front(), 0);
    EXPECT_EQ(host.Positions.back(), c.positions.back());
    EXPECT_TRUE(std::is_sorted(host.Positions.begin(), host.Positions.end()));
    EXPECT_EQ(host.PumpedAt, std::vector<int>(host.Positions.begin() + 1, host.Positions.end()));
  }
}

TEST_F(PackageExtract, EmptyPackageWritesNothing) {
  state_.ExtractPackage(WritePackage("empty.dat", {}, TPackageLayout{{}, "trailing bytes"}));
  EXPECT_TRUE(state_.ResultLines.Empty());
  EXPECT_TRUE(Tree(dir_.Files, out_).empty());
  EXPECT_EQ(host_.Statuses, std::vector<std::string>{"Processing empty.dat..."});
}

TEST_F(PackageExtract, FailuresStopAtTheEntryInHand) {
  struct Case {
    const char* what;
    std::vector<TPackageEntry> entries;
    TPackageLayout layout;
    std::string prepare;      // put below the output folder first: a folder when it ends in "/"
    std::string createError;  // the entry path below the output folder, or "" for a read error
    int linesBefore;          // entries finished before the failure
  };
  const std::vector<Case> cases = {
      {"data past the end", {{"a.tga", "ok"}, {"b.tga", "", 0, 10, 1000}}, {}, "", "", 1},
      {"offset past the end", {{"a.tga", "ok"}, {"b.tga", "", 0, 0xFFFFFFF0, 0}}, {}, "", "", 1},
      {"huge name", {{"a.tga", "ok"}, {"b.tga", "", 0, {}, {}, 0xFFFFFFF0}}, {}, "", "", 1},
      {"count too large", {{"a.tga", "ok"}, {"b.tga", "ok"}}, {40, ""}, "", "", 0},
      {"file where the type folder should be",
       {{"a.wav", "ok"}, {"b.tga", "x"}},
       {},
       "/tga",
       "/tga/00000001.tga",
       1},
      {"folder where the entry file should be", {{"a", "ok"}}, {}, "//00000000/", "//00000000", 0},
  };
  // Written one after another or several at once: the same files, lines and error.
  for (const int jobs : {1, 4}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", jobs " + std::to_string(jobs));
      TMemoryDir dir;
      const std::string out = dir.File("out");
      dir.MakeDirs(out);
      if (!c.prepare.empty() && c.prepare.back() == '/') dir.MakeDirs(out + c.prepare);
      if (!c.prepare.empty() && c.prepare.back() != '/') dir.Write(out + c.prepare, "a file");
      const std::string path = dir.File("p.dat");
      dir.Write(path, BuildPackage(c.entries, c.layout));
      testing::THostedRun run(dir.Files, out);
      testing::THostedRun& state = run;
      state.Jobs = jobs;
      EXPECT_EQ(ErrorOf([&] { state.ExtractPackage(path); }),
                c.createError.empty() ? "Stream read error"
                                      : "Cannot create file " + out + Native(c.createError));
      EXPECT_EQ(state.ResultLines.Count(), c.linesBefore);
      if (c.linesBefore == 1) {
        EXPECT_EQ(dir.Read(state.ResultLines.At(0)), "ok");
      }
      // The entry that failed left no file behind.
      EXPECT_FALSE(dir.Exists(out + Native("/tga/00000001.tga")));
      EXPECT_EQ(dir.Files.OpenStreams(), 0);
    }
  }
}

// A full disk keeps the entries written whole and removes the one it cut: no entry file is left
// cut short under its name.
TEST_F(PackageExtract, DiskFullKeepsWhatWasWrittenAndRemovesTheCutEntry) {
  const std::string path =
      WritePackage("p.dat", {{"a.tga", "small"}, {"b.tga", std::string(10000, 'b')}});
  const std::string package = dir_.Read(path);
  dir_.Files.LimitSpace(5 + 4096);  // the first entry and 4096 bytes of the second
  EXPECT_EQ(ErrorOf([&] { state_.ExtractPackage(path); }), "Stream write error");
  EXPECT_EQ(state_.ResultLines.Lines(),
            std::vector<std::string>{out_ + Native("/tga/00000000.tga")});
  EXPECT_EQ(dir_.Read(out_ + Native("/tga/00000000.tga")), "small");
  EXPECT_FALSE(dir_.Exists(out_ + Native("/tga/00000001.tga")));
  EXPECT_EQ(dir_.Read(path), package);
  EXPECT_EQ(dir_.Files.OpenStreams(), 0);
}

// A read error in the middle of the package ends the extraction at the entry in hand: the
// entries before it are listed and kept, those after it are not there, the package stays as it
// was, nothing stays open. Wherever the bad byte lies: in the count, a name, a record, or an
// entry's data past the block that the directory is read ahead in; and whether the entries are
// written one after another or several at once.
TEST_F(PackageExtract, ReadErrorMidPackageStopsAtTheEntryInHand) {
  std::vector<TPackageEntry> entries = {
      {"a.tga", "first"}, {"b.tga", std::string(200000, 'b')}, {"c.tga", "third"}};
  for (int i = 3; i < 12; ++i) entries.push_back({"d.tga", "later " + std::to_string(i)});
  const std::string path = WritePackage("p.dat", entries);
  const std::string package = dir_.Read(path);
  const int64_t secondData = testing::DirectoryEnd(entries) + 5;
  struct Case {
    int64_t badByte;
    int linesBefore;
  };
  for (const int jobs : {1, 4}) {
    for (const Case& c : {Case{0, 0}, Case{6, 0}, Case{4 + 4 + 5 + 2, 0},
                          Case{secondData + 150000, 1}, Case{secondData + 200000 + 4, 2}}) {
      SCOPED_TRACE(std::to_string(c.badByte) + ", jobs " + std::to_string(jobs));
      TMemoryDir dir;
      dir.Write(path, package);
      dir.MakeDirs(out_);
      ASSERT_TRUE(dir.Files.FailReadAt(path, c.badByte));
      testing::THostedRun run(dir.Files, out_);
      run.Jobs = jobs;
      EXPECT_EQ(ErrorOf([&] { run.ExtractPackage(path); }), "Stream read error");
      ASSERT_EQ(run.ResultLines.Count(), c.linesBefore);
      for (int i = 0; i < c.linesBefore; ++i) {
        EXPECT_EQ(dir.Read(run.ResultLines.At(i)), entries[i].Data);
      }
      EXPECT_EQ(Tree(dir.Files, out_ + Native("/tga")).size(), static_cast<size_t>(c.linesBefore));
      EXPECT_EQ(dir.Read(path), package);
      EXPECT_EQ(dir.Files.OpenStreams(), 0);
    }
  }
}

// Written several at once, an entry held up while later ones are written, then failing: the later
// ones' files go again and their lines are not listed, so what is left is what writing one
// after another leaves.
TEST_F(PackageExtract, EntriesWrittenAheadOfAFailingOneGoAgain) {
  // Holds the creation of one path until a number of other files were created.
  class THeldUp : public TMemoryFileSystem {
   public:
    std::unique_ptr<TFileStream> Open(const std::string& path, TFileStream::Mode mode) override {
      if (path == HeldPath) {
        for (int i = 0; i < 2000 && Created.load() < Before; ++i) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      }
      std::unique_ptr<TFileStream> stream = TMemoryFileSystem::Open(path, mode);
      if (mode == TFileStream::Mode::kCreateNew) ++Created;
      return stream;
    }
    std::string HeldPath;
    int Before = 0;
    std::atomic<int> Created = 0;
  };
  THeldUp files;
  ASSERT_TRUE(files.AddFolder("/out"));
  // The second entry's data lie beyond what the directory is read ahead with, and are large
  // enough that the entries after it are handed to another thread.
  std::vector<TPackageEntry> entries = {{"a.tga", "first"}, {"b.tga", std::string(5 << 20, 'b')}};
  for (int i = 2; i < 8; ++i) entries.push_back({"c.tga", "later " + std::to_string(i)});
  files.AddFile("/p.dat", BuildPackage(entries));
  files.HeldPath = Native("/out/tga/00000001.tga");
  files.Before = 4;  // the first entry and three later ones
  // The second entry's data cannot be read.
  ASSERT_TRUE(files.FailReadAt("/p.dat", testing::DirectoryEnd(entries) + 5 + 150000));
  testing::THostedRun run(files, Native("/out"));
  run.Jobs = 4;
  EXPECT_EQ(ErrorOf([&] { run.ExtractPackage("/p.dat"); }), "Stream read error");
  EXPECT_GE(files.Created.load(), 4);
  EXPECT_EQ(run.ResultLines.Lines(), std::vector<std::string>{Native("/out/tga/00000000.tga")});
  EXPECT_EQ(Tree(files, "/out"), (std::set<std::string>{"tga/", "tga/00000000.tga"}));
  EXPECT_EQ(files.OpenStreams(), 0);
}

// A folder that takes no new file fails the first entry that needs a file in it.
TEST_F(PackageExtract, OutputFolderThatTakesNoNewFile) {
  const std::string path = WritePackage("p.dat", {{"a", "1"}});
  EXPECT_TRUE(dir_.Files.SetRefusesChanges(out_));
  EXPECT_EQ(ErrorOf([&] { state_.ExtractPackage(path); }),
            "Cannot create file " + out_ + Native("//00000000"));
  EXPECT_TRUE(state_.ResultLines.Empty());
  EXPECT_TRUE(Tree(dir_.Files, out_).empty());
}

TEST_F(PackageExtract, MissingPackage) {
  const std::string path = dir_.File("none.dat");
  EXPECT_EQ(ErrorOf([&] { state_.ExtractPackage(path); }), "Cannot open file " + path);
  EXPECT_TRUE(host_.Statuses.empty());
  EXPECT_TRUE(Tree(dir_.Files, out_).empty());
}

TEST_F(PackageExtract, NeverTruncatesThePackageItIsReading) {
  // A package that was itself extracted as an entry file, extracted again into the same
  // output folder: its entry 0 would be written over it.
  dir_.MakeDirs(out_ + Native("/dat"));
  const std::string path = out_ + Native("/dat/00000000.dat");
  const std::string bytes = BuildPackage({{"inner.dat", "payload"}});
  dir_.Write(path, bytes);
  EXPECT_EQ(ErrorOf([&] { state_.ExtractPackage(path); }), "Cannot create file " + path);
  EXPECT_EQ(dir_.Read(path), bytes);
}

TEST_F(PackageExtract, AgainInALaterRunGivesTheSameFilesAndLines) {
  const std::string path = WritePackage("p.dat", {{"a.tga", "1"}, {"b", "2"}});
  state_.ExtractPackage(path);
  const std::vector<std::string> first = state_.ResultLines.Lines();
  dir_.Write(first[0], "edited");
  state_.ResultLines.Clear();
  state_.Written.clear();  // what the batch run does at its start
  state_.ExtractPackage(path);
  EXPECT_EQ(state_.ResultLines.Lines(), first);
  EXPECT_EQ(dir_.Read(first[0]), "1");
}

// Extracting again into the same folder writes only what changed: an entry file that holds the
// entry's bytes already is not opened for writing at all (here it could not be), and an edited
// one is replaced by a whole new file renamed over it (which a file closed to writing allows,
// as the folder takes it).
TEST_F(PackageExtract, AgainWritesOnlyTheEntryFilesThatChanged) {
  const std::string path = WritePackage("p.dat", {{"a.tga", "1"}, {"b.tga", "2"}});
  state_.ExtractPackage(path);
  const std::vector<std::string> lines = state_.ResultLines.Lines();
  dir_.Write(lines[1], "edited");
  for (const std::string& line : lines) {
    ASSERT_TRUE(dir_.Files.SetAccess(line, TMemoryFileSystem::TAccess::kReadOnly));
  }
  state_.ResultLines.Clear();
  state_.Written.clear();
  state_.ExtractPackage(path);
  EXPECT_EQ(state_.ResultLines.Lines(), lines);
  EXPECT_EQ(dir_.Read(lines[0]), "1");
  EXPECT_EQ(dir_.Read(lines[1]), "2");
  EXPECT_EQ(Tree(dir_.Files, JoinPath(out_, "tga")),
            (std::set<std::string>{"00000000.tga", "00000001.tga"}));
}

// Type folders are looked for once per package: one removed after a run, or between two
// packages of one run, is made again when the next package needs it.
TEST_F(PackageExtract, TypeFolderRemovedInBetweenIsMadeAgain) {
  const std::string first = WritePackage("p.dat", {{"a.tga", "1"}, {"b.tga", "2"}});
  const std::string second = WritePackage("q.dat", {{"c.tga", "3"}});
  state_.ExtractPackage(first);
  const std::vector<std::string> lines = state_.ResultLines.Lines();
  ASSERT_TRUE(dir_.Files.Replace(JoinPath(state_.OutputDir, "tga"), dir_.File("away1")));
  state_.ExtractPackage(second);  // the same run
  EXPECT_EQ(dir_.Read(JoinPath(state_.OutputDir, "tga/00000000_2.tga")), "3");
  ASSERT_TRUE(dir_.Files.Replace(JoinPath(state_.OutputDir, "tga"), dir_.File("away2")));
  state_.ResultLines.Clear();
  state_.Written.clear();  // a new run
  state_.ExtractPackage(first);
  EXPECT_EQ(state_.ResultLines.Lines(), lines);
  EXPECT_EQ(dir_.Read(lines[0]), "1");
  EXPECT_EQ(dir_.Read(lines[1]), "2");
}

// An entry file from earlier is cut to the entry's data, never written over in part.
TEST_F(PackageExtract, LongerEarlierEntryFileIsReplacedWhole) {
  const std::string path = WritePackage("p.dat", {{"a.tga", "new"}});
  dir_.MakeDirs(JoinPath(state_.OutputDir, "tga"));
  dir_.Write(JoinPath(state_.OutputDir, "tga/00000000.tga"), "a much longer earlier file");
  state_.ExtractPackage(path);
  EXPECT_EQ(dir_.Read(JoinPath(state_.OutputDir, "tga/00000000.tga")), "new");
}

TEST_F(PackageExtract, LaterPackagesOfOneRunNeverReplaceEarlierEntryFiles) {
  const std::string a = WritePackage("a.dat", {{"x.tga", "A0"}, {"y.wav", "A1"}});
  const std::string b = WritePackage("b.dat", {{"z.tga", "B0"}, {"w.txt", "B1"}, {"v", "B2"}});
  const std::string c = WritePackage("c.dat", {{"q.TGA", "C0"}, {"r.tga", "C1"}, {"s", "C2"}});
  state_.ExtractPackage(a);
  state_.ExtractPackage(b);
  state_.ExtractPackage(c);
  state_.ExtractPackage(a);  // the same package twice in one run
  const std::vector<std::string> expected = {
      "/tga/00000000.tga",   "/wav/00000001.wav",                    // a
      "/tga/00000000_2.tga", "/txt/00000001.txt",   "//00000002",    // b
      "/TGA/00000000.TGA",   "/tga/00000001.tga",   "//00000002_2",  // c
      "/tga/00000000_3.tga", "/wav/00000001_2.wav",                  // a again
  };
  const std::vector<std::string> contents = {"A0", "A1", "B0", "B1", "B2",
                                             "C0", "C1", "C2", "A0", "A1"};
  ASSERT_EQ(state_.ResultLines.Count(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(state_.ResultLines.At(i), out_ + Native(expected[i]));
    EXPECT_EQ(dir_.Read(out_ + Native(expected[i])), contents[i]);
  }
}

TEST_F(PackageExtract, ManyClashingPackagesTakeNumbersInOrder) {
  const std::string path = WritePackage("p.dat", {{"x.tga", "same"}});
  for (int n = 1; n <= 40; ++n) {
    state_.ExtractPackage(path);
    const std::string expected =
        n == 1 ? "/tga/00000000.tga" : "/tga/00000000_" + std::to_string(n) + ".tga";
    EXPECT_EQ(state_.ResultLines.Lines().back(), out_ + Native(expected));
  }
  EXPECT_EQ(Tree(dir_.Files, out_ + Native("/tga")).size(), 40u);
}

}  // namespace
}  // namespace skerrow
