#include "platform/memory_file_system.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/error_of.h"

namespace skerrow {
namespace {

using Mode = TFileStream::Mode;
using testing::ErrorOf;
using TAccess = TMemoryFileSystem::TAccess;

std::string ReadAll(TFileStream& stream) {
  std::string bytes(static_cast<size_t>(stream.Size() - stream.Position()), '\0');
  stream.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

void Write(TFileStream& stream, const std::string& bytes) {
  stream.WriteBuffer(bytes.data(), bytes.size());
}

// /w/a.txt holding "abc", an empty folder /w/sub, and /w as the working folder.
struct Fixture {
  Fixture() {
    Files.AddFile("/w/a.txt", "abc");
    Files.AddFolder("/w/sub");
    Files.SetWorkingFolder("/w");
  }
  TMemoryFileSystem Files;
};

TEST(MemoryFileSystem, OpenModesAndTheirErrors) {
  struct Case {
    std::string path;
    Mode mode;
    std::string error;     // "" when the open succeeds
    std::string contents;  // what the stream reads when it does
  };
  const Case cases[] = {
      {"a.txt", Mode::kRead, "", "abc"},
      {"/w/a.txt", Mode::kReadWrite, "", "abc"},
      {"a.txt", Mode::kCreate, "", ""},
      {"a.txt", Mode::kCreateKeep, "", "abc"},
      {"new.txt", Mode::kCreate, "", ""},
      {"new.txt", Mode::kCreateKeep, "", ""},
      {"new.txt", Mode::kCreateNew, "", ""},
      {"sub/../a.txt", Mode::kRead, "", "abc"},
      {"./sub//../a.txt", Mode::kRead, "", "abc"},
      {"missing.txt", Mode::kRead, "Cannot open file missing.txt", ""},
      {"missing.txt", Mode::kReadWrite, "Cannot open file missing.txt", ""},
      {"a.txt", Mode::kCreateNew, "Cannot create file a.txt", ""},
      {"sub", Mode::kRead, "Cannot open file sub", ""},
      {"sub", Mode::kReadWrite, "Cannot open file sub", ""},
      {"sub", Mode::kCreate, "Cannot create file sub", ""},
      {"sub", Mode::kCreateKeep, "Cannot create file sub", ""},
      {"sub", Mode::kCreateNew, "Cannot create file sub", ""},
      {"/", Mode::kRead, "Cannot open file /", ""},
      {"", Mode::kRead, "Cannot open file ", ""},
      {"", Mode::kCreate, "Cannot create file ", ""},
      {"a.txt/", Mode::kRead, "Cannot open file a.txt/", ""},
      {"a.txt/x", Mode::kCreate, "Cannot create file a.txt/x", ""},
      {"nowhere/x", Mode::kCreate, "Cannot create file nowhere/x", ""},
      {"nowhere/../a.txt", Mode::kRead, "Cannot open file nowhere/../a.txt", ""},
      {"new/", Mode::kCreate, "Cannot create file new/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Fixture fixture;
    std::unique_ptr<TFileStream> stream;
    EXPECT_EQ(ErrorOf([&] { stream = fixture.Files.Open(c.path, c.mode); }),
              c.error.empty() ? "(no error)" : c.error);
    if (!stream) continue;
    EXPECT_EQ(stream->Path(), c.path);
    EXPECT_EQ(stream->SizeAtOpen(), static_cast<int64_t>(c.contents.size()));
    EXPECT_EQ(ReadAll(*stream), c.contents);
  }
}

TEST(MemoryFileSystem, OpenIfExistsTellsNothingThereFromWhatCannotBeRead) {
  Fixture fixture;
  TMemoryFileSystem& files = fixture.Files;
  for (const char* nothing : {"", "missing", "missing/a.txt", "a.txt/under-a-file", "a.txt/"}) {
    EXPECT_EQ(files.OpenIfExists(nothing), nullptr) << nothing;
  }
  EXPECT_EQ(ErrorOf([&] { files.OpenIfExists("sub"); }), "Cannot open file sub");
  files.AddFile("secret", "x");
  files.SetAccess("secret", TAccess::kNone);
  EXPECT_EQ(ErrorOf([&] { files.OpenIfExists("secret"); }), "Cannot open file secret");
  const std::unique_ptr<TFileStream> stream = files.OpenIfExists("a.txt");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(ReadAll(*stream), "abc");
  EXPECT_EQ(ErrorOf([&] { Write(*stream, "x"); }), "Stream write error");  // opened to read
}

TEST(MemoryFileSystem, StreamsReadWriteSeekAndTruncateLikeAFile) {
  TMemoryFileSystem files;
  auto stream = files.Open("/f", Mode::kCreate);
  Write(*stream, "hello");
  EXPECT_EQ(stream->Position(), 5);
  stream->Seek(8);  // past the end: the gap reads as zeros
  Write(*stream, "!");
  EXPECT_EQ(*files.Contents("/f"), std::string("hello\0\0\0!", 9));
  stream->Seek(-3);
  EXPECT_EQ(stream->Position(), 0);
  char buffer[4];
  EXPECT_EQ(stream->Read(buffer, 4), 4u);
  stream->Seek(7);
  EXPECT_EQ(stream->Read(buffer, 4), 2u);  // short only at the end
  EXPECT_EQ(stream->Read(buffer, 4), 0u);
  EXPECT_EQ(ErrorOf([&] { stream->ReadBuffer(buffer, 1); }), "Stream read error");
  stream->Truncate(2);
  EXPECT_EQ(stream->Size(), 2);
  stream->Truncate(4);
  EXPECT_EQ(*files.Contents("/f"), std::string("he\0\0", 4));
}

TEST(MemoryFileSystem, CopyFromCopiesExactlyOrRaises) {
  TMemoryFileSystem files;
  files.AddFile("/src", "0123456789");
  auto source = files.Open("/src", Mode::kRead);
  auto target = files.Open("/dst", Mode::kCreate);
  source->Seek(2);
  target->CopyFrom(*source, 5);
  EXPECT_EQ(source->Position(), 7);
  EXPECT_EQ(target->Position(), 5);
  EXPECT_EQ(*files.Contents("/dst"), "23456");
  // A source shorter than the count: what there is lands, then the read error.
  EXPECT_EQ(ErrorOf([&] { target->CopyFrom(*source, 5); }), "Stream read error");
  EXPECT_EQ(*files.Contents("/dst"), "23456789");
  // One file open twice copies within itself.
  auto again = files.Open("/src", Mode::kReadWrite);
  auto same = files.Open("/src", Mode::kRead);
  again->Seek(4);
  again->CopyFrom(*same, 6);
  EXPECT_EQ(*files.Contents("/src"), "0123012345");
}

TEST(MemoryFileSystem, PathsAreTakenAgainstItsOwnWorkingFolder) {
  Fixture fixture;
  TMemoryFileSystem& files = fixture.Files;
  EXPECT_EQ(files.WorkingFolder(), "/w");
  EXPECT_EQ(files.AbsolutePath("a.txt"), "/w/a.txt");
  EXPECT_EQ(files.AbsolutePath("/x/../y"), "/x/../y");  // no other normalisation
  EXPECT_TRUE(files.SetWorkingFolder("sub/./"));
  EXPECT_EQ(files.WorkingFolder(), "/w/sub");
  EXPECT_TRUE(files.IsFile("../a.txt"));
  EXPECT_TRUE(files.SetWorkingFolder(".."));
  EXPECT_EQ(files.WorkingFolder(), "/w");
  EXPECT_TRUE(files.SetWorkingFolder("/../w/.."));
  EXPECT_EQ(files.WorkingFolder(), "/");
  EXPECT_EQ(files.AbsolutePath("w"), "/w");
  for (const char* refused : {"", "/w/a.txt", "/w/missing", "/w/a.txt/.."}) {
    EXPECT_FALSE(files.SetWorkingFolder(refused)) << refused;
    EXPECT_EQ(files.WorkingFolder(), "/");
  }
}

TEST(MemoryFileSystem, LooksUpWhatIsThere) {
  Fixture fixture;
  TMemoryFileSystem& files = fixture.Files;
  struct Case {
    const char* path;
    bool exists, folder, file;
  };
  const Case cases[] = {
      {"a.txt", true, false, true},     {"/w/a.txt", true, false, true},
      {"sub", true, true, false},       {"sub/", true, true, false},
      {"/", true, true, false},         {".", true, true, false},
      {"a.txt/", false, false, false},  {"A.TXT", false, false, false},
      {"missing", false, false, false}, {"", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(files.Exists(c.path), c.exists) << c.path;
    EXPECT_EQ(files.IsFolder(c.path), c.folder) << c.path;
    EXPECT_EQ(files.IsFile(c.path), c.file) << c.path;
  }
  files.AddFile("sub/b", "");
  files.AddFolder("sub/c");
  EXPECT_EQ(files.FolderEntries("sub"), (std::vector<std::string>{"b", "c"}));
  EXPECT_TRUE(files.FolderEntries("a.txt").empty());
  EXPECT_TRUE(files.FolderEntries("missing").empty());
}

TEST(MemoryFileSystem, CreatesFoldersOneAtATime) {
  Fixture fixture;
  TMemoryFileSystem& files = fixture.Files;
  EXPECT_TRUE(files.CreateFolder("new"));
  EXPECT_TRUE(files.CreateFolder("new/deeper/"));
  EXPECT_TRUE(files.IsFolder("/w/new/deeper"));
  for (const char* refused : {"new", "a.txt", "a.txt/x", "missing/x", "", "/", "."}) {
    EXPECT_FALSE(files.CreateFolder(refused)) << refused;
  }
}

TEST(MemoryFileSystem, AFileKeepsItsIdentityThroughARenameAndOpenStreams) {
  Fixture fixture;
  TMemoryFileSystem& files = fixture.Files;
  auto before = files.Open("a.txt", Mode::kRead);
  EXPECT_TRUE(files.SameFile("a.txt", "sub/../a.txt"));
  EXPECT_TRUE(files.Replace("a.txt", "sub/moved"));
  EXPECT_FALSE(files.Exists("a.txt"));
  auto after = files.Open("sub/moved", Mode::kReadWrite);
  EXPECT_TRUE(before->SameFileAs(*after));
  files.AddFile("other", "abc");
  EXPECT_FALSE(files.SameFile("sub/moved", "other"));
  EXPECT_TRUE(files.SameFile("sub", "/w/sub/"));  // folders too, as on the disk
  EXPECT_FALSE(after->SameFileAs(*files.Open("other", Mode::kRead)));
  // Removed while open: the streams keep the file.
  EXPECT_TRUE(files.Remove("sub/moved"));
  Write(*after, "X");
  EXPECT_EQ(ReadAll(*before), "Xbc");
  EXPECT_FALSE(files.Exists("sub/moved"));
}

TEST(MemoryFileSystem, ReplaceRenamesOverAFileInOneStep) {
  struct Case {
    const char* from;
    const char* to;
    bool done;
  };
  const Case cases[] = {
      {"a.txt", "b.txt", true},       // over an existing file
      {"a.txt", "sub/new", true},     // into another folder
      {"a.txt", "a.txt", true},       // onto itself: nothing to do
      {"sub", "folder", true},        // a folder moves too
      {"missing", "b.txt", false},    // nothing to move
      {"a.txt", "sub", false},        // a file never replaces a folder
      {"sub", "b.txt", false},        // nor a folder a file
      {"sub", "sub/inner", false},    // a folder never moves into itself
      {"a.txt", "missing/x", false},  // no folder to land in
      {"a.txt", "b.txt/x", false},    // a file on the way
      {"a.txt", ".", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    Fixture fixture;
    TMemoryFileSystem& files = fixture.Files;
    files.AddFile("b.txt", "old");
    const auto before = files.Snapshot();
    EXPECT_EQ(files.Replace(c.from, c.to), c.done);
    if (!c.done) {
      EXPECT_EQ(files.Snapshot(), before);
    } else if (std::string(c.from) != c.to) {
      EXPECT_FALSE(files.Exists(c.from));
      EXPECT_TRUE(files.Exists(c.to));
    }
  }
  Fixture fixture;
  fixture.Files.AddFile("b.txt", "old");
  ASSERT_TRUE(fixture.Files.Replace("a.txt", "b.txt"));
  EXPECT_EQ(fixture.Files.Contents("b.txt"), "abc");
  EXPECT_EQ(fixture.Files.Replaces(), 1);
}

TEST(MemoryFileSystem, RemoveTakesFilesOnly) {
  Fixture fixture;
  TMemoryFileSystem& files = fixture.Files;
  for (const char* refused : {"sub", "missing", "", "/", "a.txt/"}) {
    EXPECT_FALSE(files.Remove(refused)) << refused;
  }
  EXPECT_TRUE(files.Remove("a.txt"));
  EXPECT_FALSE(files.Exists("a.txt"));
}

TEST(MemoryFileSystem, FoldedLetterCaseComparesNamesAsWindowsDoes) {
  TMemoryFileSystem files(TMemoryFileSystem::TLetterCase::kFolded);
  files.AddFile("/Data/Menu.DAT", "m");
  EXPECT_TRUE(files.IsFile("/data/menu.dat"));
  EXPECT_TRUE(files.SameFile("/DATA/MENU.dat", "/Data/Menu.DAT"));
  EXPECT_EQ(files.PathKey("/Data/Menu.DAT"), files.PathKey("/data/MENU.dat"));
  EXPECT_EQ(files.FolderEntries("/data"), std::vector<std::string>{"Menu.DAT"});
  EXPECT_EQ(ErrorOf([&] { files.Open("/DATA/menu.dat", Mode::kCreateNew); }),
            "Cannot create file /DATA/menu.dat");
  EXPECT_TRUE(files.SetWorkingFolder("/dAtA"));
  EXPECT_EQ(files.WorkingFolder(), "/Data");
  // A rename that changes only the case keeps the file and takes the new name.
  EXPECT_TRUE(files.Replace("menu.dat", "MENU.dat"));
  EXPECT_EQ(files.FolderEntries("."), std::vector<std::string>{"MENU.dat"});

  TMemoryFileSystem kept;
  EXPECT_NE(kept.PathKey("/A"), kept.PathKey("/a"));
  EXPECT_EQ(kept.PathKey("/A"), "/A");
}

TEST(MemoryFileSystem, AFullDiskTakesWhatFitsThenRaisesWriteErrors) {
  TMemoryFileSystem files;
  files.AddFile("/src", "0123456789");
  files.LimitSpace(4);
  auto stream = files.Open("/f", Mode::kCreate);
  Write(*stream, "ab");
  EXPECT_EQ(ErrorOf([&] { Write(*stream, "cdef"); }), "Stream write error");
  EXPECT_EQ(*files.Contents("/f"), "abcd");
  EXPECT_EQ(stream->Position(), 4);
  EXPECT_EQ(ErrorOf([&] { Write(*stream, "g"); }), "Stream write error");
  stream->Seek(0);
  Write(*stream, "AB");  // over bytes the file has: no room needed
  EXPECT_EQ(*files.Contents("/f"), "ABcd");
  stream->Seek(6);
  EXPECT_EQ(ErrorOf([&] { Write(*stream, "x"); }), "Stream write error");
  EXPECT_EQ(*files.Contents("/f"), "ABcd");  // not even the gap before it
  auto source = files.Open("/src", Mode::kRead);
  EXPECT_EQ(ErrorOf([&] { stream->CopyFrom(*source, 3); }), "Stream write error");
  EXPECT_EQ(ErrorOf([&] { stream->Truncate(10); }), "Stream write error");
  stream->Truncate(1);  // shrinking needs no space
  stream->Seek(1);
  // Writing nothing never fails, and setting files up bypasses the limit.
  Write(*stream, "");
  files.AddFile("/setup", "fine");
  files.Heal();
  Write(*stream, "gh");
  EXPECT_EQ(*files.Contents("/f"), "Agh");
}

TEST(MemoryFileSystem, AReadErrorAtAByteFailsEveryReadThatCoversIt) {
  TMemoryFileSystem files;
  files.AddFile("/f", "0123456789");
  EXPECT_FALSE(files.FailReadAt("/missing", 0));
  ASSERT_TRUE(files.FailReadAt("/f", 6));
  ASSERT_TRUE(files.Replace("/f", "/g"));  // the fault moves with the file
  auto stream = files.Open("/g", Mode::kRead);
  char buffer[10];
  EXPECT_EQ(stream->Read(buffer, 6), 6u);  // up to the bad byte
  EXPECT_EQ(ErrorOf([&] { stream->Read(buffer, 1); }), "Stream read error");
  stream->Seek(7);
  EXPECT_EQ(stream->Read(buffer, 10), 3u);  // past it
  stream->Seek(0);
  auto target = files.Open("/t", Mode::kCreate);
  EXPECT_EQ(ErrorOf([&] { target->CopyFrom(*stream, 10); }), "Stream read error");
  EXPECT_EQ(ErrorOf([&] { stream->ReadBuffer(buffer, 10); }), "Stream read error");
}

TEST(MemoryFileSystem, FlushesAndRenamesFailAfterAnAllowance) {
  TMemoryFileSystem files;
  files.AddFile("/a", "a");
  auto stream = files.Open("/a", Mode::kReadWrite);
  stream->Sync();
  files.FailSyncs(1);
  stream->Sync();
  EXPECT_EQ(ErrorOf([&] { stream->Sync(); }), "Stream write error");
  EXPECT_EQ(ErrorOf([&] { stream->Sync(); }), "Stream write error");
  EXPECT_EQ(files.Syncs(), 4);

  // A close fails only for a file written to, and releases it all the same.
  files.FailCloses(0);
  auto reader = files.Open("/a", Mode::kRead);
  reader->Close();
  Write(*stream, "x");
  EXPECT_EQ(ErrorOf([&] { stream->Close(); }), "Stream write error");
  EXPECT_EQ(files.OpenStreams(), 0);
  EXPECT_EQ(ErrorOf([&] { Write(*stream, "y"); }), "Stream write error");  // closed
  stream = files.Open("/a", Mode::kReadWrite);

  files.FailReplaces(1);
  EXPECT_TRUE(files.Replace("/a", "/b"));
  EXPECT_FALSE(files.Replace("/b", "/c"));
  EXPECT_TRUE(files.IsFile("/b"));
  files.Heal();
  EXPECT_TRUE(files.Replace("/b", "/c"));
  stream->Sync();
}

TEST(MemoryFileSystem, AFolderThatRefusesChangesKeepsItsEntries) {
  Fixture fixture;
  TMemoryFileSystem& files = fixture.Files;
  files.AddFile("sub/kept", "k");
  EXPECT_FALSE(files.SetRefusesChanges("a.txt"));
  ASSERT_TRUE(files.SetRefusesChanges("sub"));
  EXPECT_EQ(ErrorOf([&] { files.Open("sub/new", Mode::kCreate); }), "Cannot create file sub/new");
  EXPECT_FALSE(files.CreateFolder("sub/folder"));
  EXPECT_FALSE(files.Replace("a.txt", "sub/a.txt"));
  EXPECT_FALSE(files.Replace("sub/kept", "out"));
  EXPECT_FALSE(files.Remove("sub/kept"));
  // What it holds may still be written.
  Write(*files.Open("sub/kept", Mode::kCreate), "new");
  EXPECT_EQ(files.Contents("sub/kept"), "new");
}

TEST(MemoryFileSystem, AccessDecidesHowAFileOpensAndTravelsWithCopyPermissions) {
  Fixture fixture;
  TMemoryFileSystem& files = fixture.Files;
  EXPECT_FALSE(files.SetAccess("sub", TAccess::kReadOnly));
  ASSERT_TRUE(files.SetAccess("a.txt", TAccess::kReadOnly));
  EXPECT_EQ(ReadAll(*files.Open("a.txt", Mode::kRead)), "abc");
  for (Mode mode : {Mode::kCreate, Mode::kCreateKeep}) {
    EXPECT_EQ(ErrorOf([&] { files.Open("a.txt", mode); }), "Cannot create file a.txt");
  }
  EXPECT_EQ(ErrorOf([&] { files.Open("a.txt", Mode::kReadWrite); }), "Cannot open file a.txt");
  files.AddFile("b.txt", "b");
  auto open = files.Open("b.txt", Mode::kReadWrite);
  EXPECT_TRUE(files.CopyPermissions("a.txt", "b.txt"));
  Write(*open, "still writable");  // permissions count when a file is opened
  EXPECT_EQ(ErrorOf([&] { files.Open("b.txt", Mode::kCreate); }), "Cannot create file b.txt");
  EXPECT_FALSE(files.CopyPermissions("missing", "b.txt"));
  ASSERT_TRUE(files.SetAccess("a.txt", TAccess::kNone));
  EXPECT_EQ(ErrorOf([&] { files.Open("a.txt", Mode::kRead); }), "Cannot open file a.txt");
}

TEST(MemoryFileSystem, CountsOpenStreamsAndShowsEveryFile) {
  Fixture fixture;
  TMemoryFileSystem& files = fixture.Files;
  EXPECT_EQ(files.OpenStreams(), 0);
  {
    auto a = files.Open("a.txt", Mode::kRead);
    auto b = files.Open("sub/b", Mode::kCreate);
    Write(*b, "bb");
    EXPECT_EQ(files.OpenStreams(), 2);
  }
  EXPECT_EQ(files.OpenStreams(), 0);
  EXPECT_EQ(files.Snapshot(),
            (TMemoryFileSystem::TTree{
                {"w", "d"}, {"w/a.txt", "fabc"}, {"w/sub", "d"}, {"w/sub/b", "fbb"}}));
  EXPECT_EQ(files.Snapshot("/w/sub"), (TMemoryFileSystem::TTree{{"b", "fbb"}}));
  EXPECT_TRUE(files.Snapshot("/w/a.txt").empty());
  EXPECT_EQ(files.Contents("sub"), std::nullopt);
}

TEST(MemoryFileSystem, ProcessesAreWhatTheTestSays) {
  TMemoryFileSystem files;
  EXPECT_TRUE(files.ProcessRuns(files.ProcessId()));
  files.SetProcessId(42);
  EXPECT_EQ(files.ProcessId(), 42u);
  EXPECT_TRUE(files.ProcessRuns(42));
  EXPECT_FALSE(files.ProcessRuns(7));
  files.SetProcessRuns(7, true);
  EXPECT_TRUE(files.ProcessRuns(7));
  files.SetProcessRuns(7, false);
  EXPECT_FALSE(files.ProcessRuns(7));
}

}  // namespace
}  // namespace skerrow
