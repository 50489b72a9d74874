/*
 * Checks TMemoryFileSystem, an in-memory file system that the tests drive through paths, open
 * streams and switches that inject faults. Most tests build a fresh Fixture or TMemoryFileSystem,
 * then compare a thrown TCaughtError, a TFileResult reason, Contents() or a Snapshot() tree with
 * what a disk would show. Streams share one file's bytes with the system and with each other, so a
 * change through one stream is seen by the others. Fault switches (space limits, failing syncs,
 * closes and replaces, bad bytes, power cuts) stay armed until Heal() or RestorePower() clears
 * them.
 */
#include "platform/memory_file_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/caught_error.h"
#include "platform/error_reasons.h"
#include "support/error_of.h"

namespace skerrow {
namespace {

using Mode = TFileStream::Mode;
using testing::CaughtError;
using testing::ErrorOf;
using testing::TCaughtError;
using TAccess = TMemoryFileSystem::TAccess;
using namespace reasons;

// Reads from the current position to the end, sized by Size() - Position(); ReadBuffer raises on a
// short read, so the whole rest must be readable.
std::string ReadAll(TFileStream& stream) {
  std::string bytes(static_cast<size_t>(stream.Size() - stream.Position()), '\0');
  stream.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

// Writes every byte of the string through WriteBuffer, which raises on any failure, so a partial
// write surfaces as an exception.
void Write(TFileStream& stream, const std::string& bytes) {
  stream.WriteBuffer(bytes.data(), bytes.size());
}

// /w/a.txt holding "abc", an empty folder /w/sub, and /w as the working folder.
struct Fixture {
  // EXPECT_TRUE here makes a failed setup show up in whichever test built the fixture.
  Fixture() {
    Files.AddFile("/w/a.txt", "abc");
    EXPECT_TRUE(Files.AddFolder("/w/sub"));
    EXPECT_TRUE(Files.SetWorkingFolder("/w"));
  }
  TMemoryFileSystem Files;
};

// For each path and mode, either the stream opens and reads the expected bytes, or the open raises
// the expected message, path and reason.
TEST(MemoryFileSystem, OpenModesAndTheirErrors) {
  struct Case {
    std::string path;
    Mode mode;
    std::string error;     // "" when the open succeeds
    std::string reason;    // the error's reason
    std::string contents;  // what the stream reads when it does
  };
  // Paths resolve one step at a time against the real tree. "sub/../a.txt" works because sub
  // exists, but "nowhere/../a.txt" fails with kNoSuchFile. kCreate empties an existing file,
  // kCreateKeep keeps its bytes and kCreateNew refuses it.
  const Case cases[] = {
      {"a.txt", Mode::kRead, "", "", "abc"},
      {"/w/a.txt", Mode::kReadWrite, "", "", "abc"},
      {"a.txt", Mode::kCreate, "", "", ""},
      {"a.txt", Mode::kCreateKeep, "", "", "abc"},
      {"new.txt", Mode::kCreate, "", "", ""},
      {"new.txt", Mode::kCreateKeep, "", "", ""},
      {"new.txt", Mode::kCreateNew, "", "", ""},
      {"sub/../a.txt", Mode::kRead, "", "", "abc"},
      {"./sub//../a.txt", Mode::kRead, "", "", "abc"},
      {"missing.txt", Mode::kRead, "Cannot open file missing.txt", kNoSuchFile, ""},
      {"missing.txt", Mode::kReadWrite, "Cannot open file missing.txt", kNoSuchFile, ""},
      {"a.txt", Mode::kCreateNew, "Cannot create file a.txt", kExists, ""},
      {"sub", Mode::kRead, "Cannot open file sub", kIsAFolder, ""},
      {"sub", Mode::kReadWrite, "Cannot open file sub", kIsAFolder, ""},
      {"sub", Mode::kCreate, "Cannot create file sub", kIsAFolder, ""},
      {"sub", Mode::kCreateKeep, "Cannot create file sub", kIsAFolder, ""},
      {"sub", Mode::kCreateNew, "Cannot create file sub", kExists, ""},
      {"/", Mode::kRead, "Cannot open file /", kIsAFolder, ""},
      {"", Mode::kRead, "Cannot open file ", kNoSuchFile, ""},
      {"", Mode::kCreate, "Cannot create file ", kNoSuchFile, ""},
      {"a.txt/", Mode::kRead, "Cannot open file a.txt/", kNotAFolder, ""},
      {"a.txt/x", Mode::kCreate, "Cannot create file a.txt/x", kNotAFolder, ""},
      {"nowhere/x", Mode::kCreate, "Cannot create file nowhere/x", kNoSuchFile, ""},
      {"nowhere/../a.txt", Mode::kRead, "Cannot open file nowhere/../a.txt", kNoSuchFile, ""},
      {"new/", Mode::kCreate, "Cannot create file new/", kIsAFolder, ""},
  };
  // Each case gets its own fixture, so files created by earlier cases such as new.txt never leak
  // into later ones.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Fixture fixture;
    std::unique_ptr<TFileStream> stream;
    // CaughtError runs the call and records what it threw. A default TCaughtError means nothing
    // was thrown.
    const TCaughtError error = CaughtError([&] { stream = fixture.Files.Open(c.path, c.mode); });
    if (c.error.empty()) {
      EXPECT_EQ(error, TCaughtError());
    } else {
      // The error carries the path exactly as passed, for example "./sub//../a.txt" unchanged, not
      // the resolved path.
      EXPECT_EQ(error, (TCaughtError{c.error, c.path, c.reason}));
    }
    // Failed opens leave stream null, so only successful cases go on to check the stream.
    if (!stream) continue;
    // Path() echoes the caller's text rather than an absolute or normalised path, and SizeAtOpen()
    // is 0 after kCreate empties a file.
    EXPECT_EQ(stream->Path(), c.path);
    EXPECT_EQ(stream->SizeAtOpen(), static_cast<int64_t>(c.contents.size()));
    EXPECT_EQ(ReadAll(*stream), c.contents);
  }
}

// OpenIfExists returns null only when nothing is at the path. A folder or a file without read
// access still raises.
TEST(MemoryFileSystem, OpenIfExistsTellsNothingThereFromWhatCannotBeRead) {
  Fixture fixture;
  TMemoryFileSystem& files = fixture.Files;
  // A trailing slash after a file, or a file used as a folder, counts as nothing there rather than
  // as an error.
  for (const char* nothing : {"", "missing", "missing/a.txt", "a.txt/under-a-file", "a.txt/"}) {
    EXPECT_EQ(files.OpenIfExists(nothing), nullptr) << nothing;
  }
  // A folder exists, so OpenIfExists reports why it cannot be opened instead of returning null.
  EXPECT_EQ(CaughtError([&] { (void)files.OpenIfExists("sub"); }),
            (TCaughtError{"Cannot open file sub", "sub", kIsAFolder}));
  files.AddFile("secret", "x");
  ASSERT_TRUE(files.SetAccess("secret", TAccess::kNone));
  EXPECT_EQ(CaughtError([&] { (void)files.OpenIfExists("secret"); }),
            (TCaughtError{"Cannot open file secret", "secret", kPermissionDenied}));
  // The stream OpenIfExists returns is opened to read, as the kBadFile write below shows.
  const std::unique_ptr<TFileStream> stream = files.OpenIfExists("a.txt");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(ReadAll(*stream), "abc");
  // Opened to read.
  EXPECT_EQ(CaughtError([&] { Write(*stream, "x"); }),
            (TCaughtError{"Stream write error", "a.txt", kBadFile}));
}

// Stream semantics follow a disk file: the position advances on writes, seeking past the end
// leaves a zero-filled gap, reads come up short only at the end, and Truncate can shrink or grow.
TEST(MemoryFileSystem, StreamsReadWriteSeekAndTruncateLikeAFile) {
  TMemoryFileSystem files;
  auto stream = files.Open("/f", Mode::kCreate);
  Write(*stream, "hello");
  EXPECT_EQ(stream->Position(), 5);
  stream->Seek(8);  // past the end: the gap reads as zeros
  Write(*stream, "!");
  // "hello" fills 0..4, Seek(8) skips 5..7, and "!" lands at 8, so the file holds 9 bytes with
  // three zeros between.
  EXPECT_EQ(*files.Contents("/f"), std::string("hello\0\0\0!", 9));
  // A negative seek clamps to 0 instead of raising.
  stream->Seek(-3);
  EXPECT_EQ(stream->Position(), 0);
  char buffer[4];
  // From 0 all 4 bytes are available. From 7 in a 9-byte file only 2 remain.
  EXPECT_EQ(stream->Read(buffer, 4), 4u);
  stream->Seek(7);
  EXPECT_EQ(stream->Read(buffer, 4), 2u);  // short only at the end
  EXPECT_EQ(stream->Read(buffer, 4), 0u);
  // Unlike Read, ReadBuffer treats any shortfall, even at end of file, as an error.
  EXPECT_EQ(ErrorOf([&] { stream->ReadBuffer(buffer, 1); }), "Stream read error");
  // Growing back to 4 pads with zeros rather than restoring the cut bytes "ll".
  stream->Truncate(2);
  EXPECT_EQ(stream->Size(), 2);
  stream->Truncate(4);
  EXPECT_EQ(*files.Contents("/f"), std::string("he\0\0", 4));
}

// CopyFrom moves bytes from the source's position to the target's and advances both, by 5 here
// from source position 2.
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
  // again writes at 4 while same reads from 0. The result "0123012345" shows the six source bytes
  // keep their values even as the copy overwrites them. Reading back freshly written bytes would
  // give "0123012301".
  again->CopyFrom(*same, 6);
  EXPECT_EQ(*files.Contents("/src"), "0123012345");
}

// Relative paths resolve against the system's own working folder, which SetWorkingFolder
// normalises and stores as an absolute path.
TEST(MemoryFileSystem, PathsAreTakenAgainstItsOwnWorkingFolder) {
  Fixture fixture;
  TMemoryFileSystem& files = fixture.Files;
  EXPECT_EQ(files.WorkingFolder(), "/w");
  EXPECT_EQ(files.AbsolutePath("a.txt"), "/w/a.txt");
  EXPECT_EQ(files.AbsolutePath("/x/../y"), "/x/../y");  // no other normalisation
  // The trailing "./" is dropped, so /w plus sub gives "/w/sub".
  EXPECT_TRUE(files.SetWorkingFolder("sub/./"));
  EXPECT_EQ(files.WorkingFolder(), "/w/sub");
  EXPECT_TRUE(files.IsFile("../a.txt"));
  EXPECT_TRUE(files.SetWorkingFolder(".."));
  EXPECT_EQ(files.WorkingFolder(), "/w");
  // ".." at the root stays at the root, so "/../w/.." climbs to / and then into /w and back out.
  EXPECT_TRUE(files.SetWorkingFolder("/../w/.."));
  EXPECT_EQ(files.WorkingFolder(), "/");
  EXPECT_EQ(files.AbsolutePath("w"), "/w");
  const struct {
    const char* path;
    const char* reason;
  } refused[] = {
      {"", kNoSuchFile},
      {"/w/a.txt", kNotAFolder},
      {"/w/missing", kNoSuchFile},
      {"/w/a.txt/..", kNotAFolder},
  };
  // A refused SetWorkingFolder returns the reason and leaves the working folder at "/".
  for (const auto& c : refused) {
    const TFileResult result = files.SetWorkingFolder(c.path);
    EXPECT_FALSE(result) << c.path;
    EXPECT_EQ(result.Reason(), c.reason) << c.path;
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
  // Names compare case-sensitively by default, so "A.TXT" misses a.txt. A trailing slash after a
  // file makes the path not exist.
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
  ASSERT_TRUE(files.AddFolder("sub/c"));
  // FolderEntries lists bare names, not paths.
  EXPECT_EQ(files.FolderEntries("sub"), (std::vector<std::string>{"b", "c"}));
  // A file or a missing path gives an empty list rather than an error.
  EXPECT_TRUE(files.FolderEntries("a.txt").empty());
  EXPECT_TRUE(files.FolderEntries("missing").empty());
}

// CreateFolder makes only the last path step. Its parent must already exist, as "missing/x" shows.
TEST(MemoryFileSystem, CreatesFoldersOneAtATime) {
  Fixture fixture;
  TMemoryFileSystem& files = fixture.Files;
  EXPECT_TRUE(files.CreateFolder("new"));
  // A trailing slash is accepted when creating a folder.
  EXPECT_TRUE(files.CreateFolder("new/deeper/"));
  EXPECT_TRUE(files.IsFolder("/w/new/deeper"));
  // Anything already at the path, file or folder, including "/" and ".", gives kExists.
  const struct {
    const char* path;
    const char* reason;
  } refused[] = {
      {"new", kExists},  {"a.txt", kExists}, {"a.txt/x", kNotAFolder}, {"missing/x", kNoSuchFile},
      {"", kNoSuchFile}, {"/", kExists},     {".", kExists},
  };
  for (const auto& c : refused) {
    const TFileResult result = files.CreateFolder(c.path);
    EXPECT_FALSE(result) << c.path;
    EXPECT_EQ(result.Reason(), c.reason) << c.path;
  }
}

// A file keeps its identity through renames, so streams opened before and after a Replace refer to
// the same bytes.
TEST(MemoryFileSystem, AFileKeepsItsIdentityThroughARenameAndOpenStreams) {
  Fixture fixture;
  TMemoryFileSystem& files = fixture.Files;
  auto before = files.Open("a.txt", Mode::kRead);
  // SameFile compares identities after resolving both paths, not their text.
  EXPECT_TRUE(files.SameFile("a.txt", "sub/../a.txt"));
  EXPECT_TRUE(files.Replace("a.txt", "sub/moved"));
  EXPECT_FALSE(files.Exists("a.txt"));
  auto after = files.Open("sub/moved", Mode::kReadWrite);
  // Identity survives the move into sub even though the path differs.
  EXPECT_TRUE(before->SameFileAs(*after));
  files.AddFile("other", "abc");
  EXPECT_FALSE(files.SameFile("sub/moved", "other"));
  EXPECT_TRUE(files.SameFile("sub", "/w/sub/"));  // folders too, as on the disk
  EXPECT_FALSE(after->SameFileAs(*files.Open("other", Mode::kRead)));
  // Removed while open: the streams keep the file.
  EXPECT_TRUE(files.Remove("sub/moved"));
  // The removed file is still shared by both streams, so a write through after is read back
  // through before as "Xbc".
  Write(*after, "X");
  EXPECT_EQ(ReadAll(*before), "Xbc");
  EXPECT_FALSE(files.Exists("sub/moved"));
}

// Replace renames in one step, overwriting a file at the target, and leaves the tree untouched
// when it refuses.
TEST(MemoryFileSystem, ReplaceRenamesOverAFileInOneStep) {
  struct Case {
    const char* from;
    const char* to;
    bool done;
    const char* reason;  // why it fails
  };
  // Each case starts from the fixture plus b.txt holding "old". A file and a folder never replace
  // each other, and a folder never moves under itself.
  const Case cases[] = {
      {"a.txt", "b.txt", true, ""},                   // over an existing file
      {"a.txt", "sub/new", true, ""},                 // into another folder
      {"a.txt", "a.txt", true, ""},                   // onto itself: nothing to do
      {"sub", "folder", true, ""},                    // a folder moves too
      {"missing", "b.txt", false, kNoSuchFile},       // nothing to move
      {"a.txt", "sub", false, kIsAFolder},            // a file never replaces a folder
      {"sub", "b.txt", false, kNotAFolder},           // nor a folder a file
      {"sub", "sub/inner", false, kInvalidArgument},  // a folder never moves into itself
      {"a.txt", "missing/x", false, kNoSuchFile},     // no folder to land in
      {"a.txt", "b.txt/x", false, kNotAFolder},       // a file on the way
      {"a.txt", ".", false, kInvalidArgument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    Fixture fixture;
    TMemoryFileSystem& files = fixture.Files;
    files.AddFile("b.txt", "old");
    // The snapshot taken before lets refused cases prove nothing changed, not even partly.
    const auto before = files.Snapshot();
    const TFileResult result = files.Replace(c.from, c.to);
    EXPECT_EQ(static_cast<bool>(result), c.done);
    EXPECT_EQ(result.Reason(), c.reason);
    // Renaming onto itself succeeds, so the source still exists and the move checks are skipped
    // for it.
    if (!c.done) {
      EXPECT_EQ(files.Snapshot(), before);
    } else if (std::string(c.from) != c.to) {
      EXPECT_FALSE(files.Exists(c.from));
      EXPECT_TRUE(files.Exists(c.to));
    }
  }
  // A separate fixture proves the target's bytes are replaced, and Replaces() counts exactly this
  // one call.
  Fixture fixture;
  fixture.Files.AddFile("b.txt", "old");
  ASSERT_TRUE(fixture.Files.Replace("a.txt", "b.txt"));
  EXPECT_EQ(fixture.Files.Contents("b.txt"), "abc");
  EXPECT_EQ(fixture.Files.Replaces(), 1);
}

// Remove deletes files only. Folders, missing paths and trailing slashes after a file are refused
// with the reason a disk gives.
TEST(MemoryFileSystem, RemoveTakesFilesOnly) {
  Fixture fixture;
  TMemoryFileSystem& files = fixture.Files;
  const struct {
    const char* path;
    const char* reason;
  } refused[] = {
      {"sub", kIsAFolder}, {"missing", kNoSuchFile}, {"", kNoSuchFile},
      {"/", kIsAFolder},   {"a.txt/", kNotAFolder},
  };
  for (const auto& c : refused) {
    const TFileResult result = files.Remove(c.path);
    EXPECT_FALSE(result) << c.path;
    EXPECT_EQ(result.Reason(), c.reason) << c.path;
  }
  // Removal by the plain name succeeds once the refused cases are done.
  EXPECT_TRUE(files.Remove("a.txt"));
  EXPECT_FALSE(files.Exists("a.txt"));
}

// In folded mode names compare without regard to letter case but keep the case they were stored
// with.
TEST(MemoryFileSystem, FoldedLetterCaseComparesNamesAsWindowsDoes) {
  TMemoryFileSystem files(TMemoryFileSystem::TLetterCase::kFolded);
  files.AddFile("/Data/Menu.DAT", "m");
  EXPECT_TRUE(files.IsFile("/data/menu.dat"));
  EXPECT_TRUE(files.SameFile("/DATA/MENU.dat", "/Data/Menu.DAT"));
  // PathKey gives the form used for comparison, so two spellings of one path yield the same key.
  EXPECT_EQ(files.PathKey("/Data/Menu.DAT"), files.PathKey("/data/MENU.dat"));
  // FolderEntries shows the stored spelling, not the spelling used to look up the folder.
  EXPECT_EQ(files.FolderEntries("/data"), std::vector<std::string>{"Menu.DAT"});
  // kCreateNew sees the file under another spelling and refuses it.
  EXPECT_EQ(ErrorOf([&] { (void)files.Open("/DATA/menu.dat", Mode::kCreateNew); }),
            "Cannot create file /DATA/menu.dat");
  EXPECT_TRUE(files.SetWorkingFolder("/dAtA"));
  // The working folder takes the stored spelling "/Data", not the "/dAtA" that was passed.
  EXPECT_EQ(files.WorkingFolder(), "/Data");
  // A rename that changes only the case keeps the file and takes the new name.
  EXPECT_TRUE(files.Replace("menu.dat", "MENU.dat"));
  EXPECT_EQ(files.FolderEntries("."), std::vector<std::string>{"MENU.dat"});

  // Default construction keeps case, and PathKey then returns the path unchanged.
  TMemoryFileSystem kept;
  EXPECT_NE(kept.PathKey("/A"), kept.PathKey("/a"));
  EXPECT_EQ(kept.PathKey("/A"), "/A");
}

// LimitSpace caps how many more bytes streams may add. A write that does not fit stores what fits
// and then raises.
TEST(MemoryFileSystem, AFullDiskTakesWhatFitsThenRaisesWriteErrors) {
  TMemoryFileSystem files;
  files.AddFile("/src", "0123456789");
  // /src is added before the limit, so its 10 bytes are not charged against the 4 allowed.
  files.LimitSpace(4);
  auto stream = files.Open("/f", Mode::kCreate);
  Write(*stream, "ab");
  // After "ab" room is left for 2, so "cd" lands and "ef" raises, leaving the position at 4.
  EXPECT_EQ(ErrorOf([&] { Write(*stream, "cdef"); }), "Stream write error");
  EXPECT_EQ(*files.Contents("/f"), "abcd");
  EXPECT_EQ(stream->Position(), 4);
  EXPECT_EQ(ErrorOf([&] { Write(*stream, "g"); }), "Stream write error");
  stream->Seek(0);
  Write(*stream, "AB");  // over bytes the file has: no room needed
  EXPECT_EQ(*files.Contents("/f"), "ABcd");
  // Seeking to 6 would need 2 gap bytes plus 1 byte. The write is refused whole, before any gap is
  // filled.
  stream->Seek(6);
  EXPECT_EQ(ErrorOf([&] { Write(*stream, "x"); }), "Stream write error");
  EXPECT_EQ(*files.Contents("/f"), "ABcd");  // not even the gap before it
  auto source = files.Open("/src", Mode::kRead);
  // CopyFrom and a growing Truncate need space too and raise the same error.
  EXPECT_EQ(ErrorOf([&] { stream->CopyFrom(*source, 3); }), "Stream write error");
  EXPECT_EQ(ErrorOf([&] { stream->Truncate(10); }), "Stream write error");
  stream->Truncate(1);  // shrinking needs no space
  stream->Seek(1);
  // Writing nothing never fails, and setting files up bypasses the limit.
  Write(*stream, "");
  files.AddFile("/setup", "fine");
  // Heal lifts the space limit, so "gh" fits after the truncation to 1 byte.
  files.Heal();
  Write(*stream, "gh");
  EXPECT_EQ(*files.Contents("/f"), "Agh");
}

// FailReadAt marks one byte as unreadable. A read that touches it raises, while reads on either
// side work.
TEST(MemoryFileSystem, AReadErrorAtAByteFailsEveryReadThatCoversIt) {
  TMemoryFileSystem files;
  files.AddFile("/f", "0123456789");
  // Marking a byte in a missing file reports false instead of raising.
  EXPECT_FALSE(files.FailReadAt("/missing", 0));
  ASSERT_TRUE(files.FailReadAt("/f", 6));
  ASSERT_TRUE(files.Replace("/f", "/g"));  // the fault moves with the file
  auto stream = files.Open("/g", Mode::kRead);
  char buffer[10];
  // The read stops before byte 6 and returns in full. A read that reaches the bad byte raises even
  // through Read, which only comes up short at end of file.
  EXPECT_EQ(stream->Read(buffer, 6), 6u);  // up to the bad byte
  EXPECT_EQ(ErrorOf([&] { (void)stream->Read(buffer, 1); }), "Stream read error");
  stream->Seek(7);
  // From 7 the 10-byte file has 3 bytes left, all past the bad byte.
  EXPECT_EQ(stream->Read(buffer, 10), 3u);  // past it
  stream->Seek(0);
  auto target = files.Open("/t", Mode::kCreate);
  // Copying from 0 over 10 bytes covers byte 6, so CopyFrom raises just as ReadBuffer does.
  EXPECT_EQ(ErrorOf([&] { target->CopyFrom(*stream, 10); }), "Stream read error");
  EXPECT_EQ(ErrorOf([&] { stream->ReadBuffer(buffer, 10); }), "Stream read error");
}

// Every failure, switched on or found by the file system itself, keeps its message as it
// always was and carries the path of the stream's file and the reason a POSIX disk gives.
TEST(MemoryFileSystem, EveryFailureCarriesThePathAndTheReasonOfADisk) {
  using TFiles = TMemoryFileSystem;
  // Reads exactly count bytes and raises if fewer are there, turning an end of file into an error.
  const auto readAll = [](TFileStream& stream, size_t count) {
    std::string bytes(count, '\0');
    stream.ReadBuffer(bytes.data(), count);
  };
  // Each case names an action, and the TCaughtError it must throw with the opening path and a
  // POSIX-style reason.
  const struct {
    const char* name;
    std::function<void(TFiles&)> action;
    TCaughtError error;
  } cases[] = {
      {"a write past the room left",
       [](TFiles& f) {
         f.LimitSpace(2);
         // LimitSpace(2) lets "ab" in, then the third byte raises kNoSpace against new.
         Write(*f.Open("new", Mode::kCreate), "abc");
       },
       {"Stream write error", "new", kNoSpace}},
      {"a file grown past the room left",
       [](TFiles& f) {
         f.LimitSpace(0);
         // With no room left, growing a.txt from 3 to 5 bytes fails.
         f.Open("a.txt", Mode::kReadWrite)->Truncate(5);
       },
       {"Stream write error", "a.txt", kNoSpace}},
      {"a copy past the room left",
       [](TFiles& f) {
         f.LimitSpace(1);
         // One byte of room against a 3-byte copy fails on the write side, so the path is new, not
         // a.txt.
         f.Open("new", Mode::kCreate)->CopyFrom(*f.Open("a.txt", Mode::kRead), 3);
       },
       {"Stream write error", "new", kNoSpace}},
      {"a byte that cannot be read",
       [&](TFiles& f) {
         ASSERT_TRUE(f.FailReadAt("a.txt", 1));
         // Byte 1 is bad, so a 3-byte read from 0 reaches it and raises kInputOutput.
         readAll(*f.Open("a.txt", Mode::kRead), 3);
       },
       {"Stream read error", "a.txt", kInputOutput}},
      {"a copy from a byte that cannot be read",
       [](TFiles& f) {
         ASSERT_TRUE(f.FailReadAt("a.txt", 2));
         f.Open("new", Mode::kCreate)->CopyFrom(*f.Open("a.txt", Mode::kRead), 3);
       },
       {"Stream read error", "a.txt", kInputOutput}},
      {"an exact read past the end",
       [&](TFiles& f) { readAll(*f.Open("a.txt", Mode::kRead), 4); },
       {"Stream read error", "a.txt", kEndOfFile}},
      {"a copy past the end of the source",
       [](TFiles& f) {
         // The path reported is the text used to open the source, "sub/../a.txt", not its resolved
         // form.
         f.Open("new", Mode::kCreate)->CopyFrom(*f.Open("sub/../a.txt", Mode::kRead), 4);
       },
       {"Stream read error", "sub/../a.txt", kEndOfFile}},
      {"a flush that fails",
       [](TFiles& f) {
         f.FailSyncs();
         // FailSyncs with no count fails the first sync.
         f.Open("a.txt", Mode::kReadWrite)->Sync();
       },
       {"Stream write error", "a.txt", kInputOutput}},
      {"a close that fails",
       [](TFiles& f) {
         f.FailCloses();
         const auto stream = f.Open("new", Mode::kCreate);
         Write(*stream, "x");
         // The stream has written "x", and a failing close reports a write error for it.
         stream->Close();
       },
       {"Stream write error", "new", kInputOutput}},
      {"a write to a file opened to read",
       [](TFiles& f) { Write(*f.Open("a.txt", Mode::kRead), "x"); },
       {"Stream write error", "a.txt", kBadFile}},
      {"a read of a closed stream",
       [&](TFiles& f) {
         const auto stream = f.Open("a.txt", Mode::kRead);
         stream->Close();
         readAll(*stream, 1);
       },
       {"Stream read error", "a.txt", kBadFile}},
      {"a file cut to a negative size",
       [](TFiles& f) { f.Open("a.txt", Mode::kReadWrite)->Truncate(-1); },
       {"Stream write error", "a.txt", kInvalidArgument}},
      {"a file made in a folder that refuses changes",
       [](TFiles& f) {
         // Creating an entry inside a folder that refuses changes fails at open, with the new
         // file's path.
         ASSERT_TRUE(f.SetRefusesChanges("sub"));
         (void)f.Open("sub/new", Mode::kCreate);
       },
       {"Cannot create file sub/new", "sub/new", kPermissionDenied}},
      {"a read-only file opened to write",
       [](TFiles& f) {
         ASSERT_TRUE(f.SetAccess("a.txt", TAccess::kReadOnly));
         (void)f.Open("a.txt", Mode::kReadWrite);
       },
       {"Cannot open file a.txt", "a.txt", kPermissionDenied}},
      {"a read-only file replaced",
       [](TFiles& f) {
         ASSERT_TRUE(f.SetAccess("a.txt", TAccess::kReadOnly));
         (void)f.Open("a.txt", Mode::kCreate);
       },
       {"Cannot create file a.txt", "a.txt", kPermissionDenied}},
  };
  // Each case runs on a fresh fixture so the fault switches set by one action never reach the
  // next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture fixture;
    EXPECT_EQ(CaughtError([&] { c.action(fixture.Files); }), c.error);
    // Streams held only by temporaries are released even when the action throws, so none stay
    // open.
    EXPECT_EQ(fixture.Files.OpenStreams(), 0);
  }
}

// FailSyncs and FailReplaces take an allowance: that many calls succeed, then every later one
// fails until Heal.
TEST(MemoryFileSystem, FlushesAndRenamesFailAfterAnAllowance) {
  TMemoryFileSystem files;
  files.AddFile("/a", "a");
  auto stream = files.Open("/a", Mode::kReadWrite);
  stream->Sync();
  // The allowance of 1 lets the next sync pass and fails both after it. Syncs() counts all four
  // calls, failed ones included.
  files.FailSyncs(1);
  stream->Sync();
  EXPECT_EQ(ErrorOf([&] { stream->Sync(); }), "Stream write error");
  EXPECT_EQ(ErrorOf([&] { stream->Sync(); }), "Stream write error");
  EXPECT_EQ(files.Syncs(), 4);

  // A close fails only for a file written to, and releases it all the same.
  files.FailCloses(0);
  // The reader wrote nothing, so its close succeeds even though closes are set to fail at once.
  auto reader = files.Open("/a", Mode::kRead);
  reader->Close();
  Write(*stream, "x");
  // The writer's close raises but still releases the stream, so OpenStreams() drops to 0 and later
  // writes see a closed stream.
  EXPECT_EQ(ErrorOf([&] { stream->Close(); }), "Stream write error");
  EXPECT_EQ(files.OpenStreams(), 0);
  EXPECT_EQ(ErrorOf([&] { Write(*stream, "y"); }), "Stream write error");  // closed
  // Reassigning destroys the closed stream and opens /a again for the sync at the end.
  stream = files.Open("/a", Mode::kReadWrite);

  // One replace is allowed, then the second is refused with kInputOutput and /b stays where it
  // was.
  files.FailReplaces(1);
  EXPECT_TRUE(files.Replace("/a", "/b"));
  const TFileResult refused = files.Replace("/b", "/c");
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.Reason(), kInputOutput);
  EXPECT_TRUE(files.IsFile("/b"));
  files.Heal();
  EXPECT_TRUE(files.Replace("/b", "/c"));
  // Heal also clears the sync failures armed earlier, so this sync succeeds.
  stream->Sync();
}

// Between CutPowerAfter and RestorePower, only flushed data and flushed folder entries are certain
// to survive. TPowerLoss chooses what happens to unflushed file bytes.
TEST(MemoryFileSystem, APowerCutKeepsWhatWasFlushedAndLosesTheRest) {
  using TPowerLoss = TMemoryFileSystem::TPowerLoss;
  // Each case: what is done after the power cut is armed, and what the disk holds afterwards
  // for each way of losing unflushed writes (lost, kept, torn).
  const struct {
    const char* name;
    // Runs after the cut is armed, on a system holding /w/a.txt with "abc".
    std::function<void(TMemoryFileSystem&)> act;
    // Expected Snapshot("/w") under each loss mode, where "f" starts a file's bytes and "d" marks
    // a folder. The torn trees mix new bytes, old bytes and zeros.
    TMemoryFileSystem::TTree lost, kept, torn;
  } cases[] = {
      {"a rewrite never flushed",
       [](TMemoryFileSystem& f) { Write(*f.Open("/w/a.txt", Mode::kCreate), "wxyz"); },
       {{"a.txt", "fabc"}},
       {{"a.txt", "fwxyz"}},
       {{"a.txt", std::string("fwxc\0", 5)}}},
      {"a rewrite flushed",
       [](TMemoryFileSystem& f) {
         // Sync flushes "wxyz", so only the "!" written after it depends on the loss mode.
         auto s = f.Open("/w/a.txt", Mode::kCreate);
         Write(*s, "wxyz");
         s->Sync();
         Write(*s, "!");
       },
       {{"a.txt", "fwxyz"}},
       {{"a.txt", "fwxyz!"}},
       {{"a.txt", std::string("fwxyz\0", 6)}}},
      {"a file created, its folder not flushed",
       [](TMemoryFileSystem& f) {
         // The file's bytes are flushed but its folder entry is not, so b.txt vanishes under every
         // loss mode.
         auto s = f.Open("/w/b.txt", Mode::kCreate);
         Write(*s, "new");
         s->Sync();
       },
       {{"a.txt", "fabc"}},
       {{"a.txt", "fabc"}},
       {{"a.txt", "fabc"}}},
      {"a file created and its folder flushed, the file not",
       [](TMemoryFileSystem& f) {
         // The folder entry is flushed and the bytes are not, so kLost leaves b.txt empty while
         // kKept keeps "new!".
         Write(*f.Open("/w/b.txt", Mode::kCreate), "new!");
         EXPECT_TRUE(f.SyncFolder("/w"));
       },
       {{"a.txt", "fabc"}, {"b.txt", "f"}},
       {{"a.txt", "fabc"}, {"b.txt", "fnew!"}},
       {{"a.txt", "fabc"}, {"b.txt", std::string("fne\0\0", 5)}}},
      {"a rename, its folder not flushed",
       [](TMemoryFileSystem& f) { EXPECT_TRUE(f.Replace("/w/a.txt", "/w/c.txt")); },
       {{"a.txt", "fabc"}},
       {{"a.txt", "fabc"}},
       {{"a.txt", "fabc"}}},
      {"a rename and a remove, their folder flushed",
       [](TMemoryFileSystem& f) {
         // gone.txt is added after the cut is armed and removed again, so once /w is flushed it
         // never shows.
         f.AddFile("/w/gone.txt", "x");
         EXPECT_TRUE(f.Replace("/w/a.txt", "/w/c.txt"));
         EXPECT_TRUE(f.Remove("/w/gone.txt"));
         EXPECT_TRUE(f.SyncFolder("/w/"));
       },
       {{"c.txt", "fabc"}},
       {{"c.txt", "fabc"}},
       {{"c.txt", "fabc"}}},
      {"everything written flushed at once",
       [](TMemoryFileSystem& f) {
         EXPECT_TRUE(f.CreateFolder("/w/sub2"));
         Write(*f.Open("/w/sub2/d.txt", Mode::kCreate), "deep");
         // SyncWrittenFiles flushes the new folder and the file within it, so all three modes give
         // the same tree.
         EXPECT_TRUE(f.SyncWrittenFiles("/w"));
       },
       {{"a.txt", "fabc"}, {"sub2", "d"}, {"sub2/d.txt", "fdeep"}},
       {{"a.txt", "fabc"}, {"sub2", "d"}, {"sub2/d.txt", "fdeep"}},
       {{"a.txt", "fabc"}, {"sub2", "d"}, {"sub2/d.txt", "fdeep"}}},
  };
  // Every case runs under all three loss modes, each on a fresh system.
  for (const auto& c : cases) {
    for (const auto& [loss, expected] :
         {std::pair{TPowerLoss::kLost, c.lost}, std::pair{TPowerLoss::kKept, c.kept},
          std::pair{TPowerLoss::kTorn, c.torn}}) {
      SCOPED_TRACE(c.name + std::string(", loss ") + std::to_string(static_cast<int>(loss)));
      TMemoryFileSystem files;
      files.AddFile("/w/a.txt", "abc");
      // -1 arms the power cut without a change limit, so every step of the case goes through
      // before RestorePower.
      files.CutPowerAfter(-1);
      c.act(files);
      // RestorePower applies the loss mode to whatever was not flushed, and Snapshot("/w") shows
      // what remains.
      files.RestorePower(loss);
      EXPECT_EQ(files.Snapshot("/w"), expected);
    }
  }
}

// A system may write its folders back before a file's data: a rename then survives the cut
// that loses the renamed file's bytes.
TEST(MemoryFileSystem, APowerCutMayKeepFolderChangesAndLoseTheirFiles) {
  // TFolderLoss::kKept keeps unflushed folder changes while kLost drops unflushed file bytes.
  TMemoryFileSystem files;
  files.AddFile("/w/a.txt", "abc");
  files.CutPowerAfter(-1);
  Write(*files.Open("/w/new.txt", Mode::kCreate), "fresh");
  EXPECT_TRUE(files.Replace("/w/new.txt", "/w/a.txt"));
  files.RestorePower(TMemoryFileSystem::TPowerLoss::kLost, TMemoryFileSystem::TFolderLoss::kKept);
  // The rename of new.txt over a.txt survives, but "fresh" was never flushed, so a.txt ends up
  // empty.
  EXPECT_EQ(files.Snapshot("/w"), (TMemoryFileSystem::TTree{{"a.txt", "f"}}));
}

// CutPowerAfter(2) lets two changes through. Every change after that fails while reads keep
// working.
TEST(MemoryFileSystem, ThePowerGoesAfterSoManyChangesAndNothingChangesAfterIt) {
  TMemoryFileSystem files;
  files.AddFile("/w/a.txt", "abc");
  files.CutPowerAfter(2);
  auto stream = files.Open("/w/b.txt", Mode::kCreate);  // 1
  Write(*stream, "b");                                  // 2
  // The sync is change 3, past the limit, so it fails, and so do all later changes.
  EXPECT_EQ(ErrorOf([&] { stream->Sync(); }), "Stream write error");
  EXPECT_EQ(ErrorOf([&] { Write(*stream, "more"); }), "Stream write error");
  EXPECT_EQ(ErrorOf([&] { (void)files.Open("/w/c.txt", Mode::kCreate); }),
            "Cannot create file /w/c.txt");
  const TFileResult refused = files.Replace("/w/a.txt", "/w/z.txt");
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.Reason(), kInputOutput);
  EXPECT_FALSE(files.Remove("/w/a.txt"));
  EXPECT_FALSE(files.CreateFolder("/w/sub"));
  EXPECT_FALSE(files.SyncFolder("/w"));
  EXPECT_TRUE(files.IsFile("/w/a.txt"));  // reading goes on
  // Nine changes were tried: the open, the write, the sync, the second write, the open of c.txt,
  // the replace, the remove, CreateFolder and SyncFolder. Refused attempts count too.
  EXPECT_EQ(files.Changes(), 9);
  // The stream is dropped before the power returns.
  stream.reset();
  // b.txt's folder entry was never flushed, so even kKept restores only a.txt.
  files.RestorePower(TMemoryFileSystem::TPowerLoss::kKept);
  EXPECT_EQ(files.Snapshot("/w"), (TMemoryFileSystem::TTree{{"a.txt", "fabc"}}));
  // The power is back for good: changes go through, and need no flush.
  EXPECT_TRUE(files.Replace("/w/a.txt", "/w/z.txt"));
  // After restore no cut is armed, so the rename takes effect without a folder flush.
  EXPECT_TRUE(files.IsFile("/w/z.txt"));
}

// FailFolderSyncs works like FailSyncs for SyncFolder and SyncWrittenFiles.
TEST(MemoryFileSystem, FolderFlushesFailAfterAnAllowance) {
  TMemoryFileSystem files;
  EXPECT_TRUE(files.AddFolder("/w"));
  files.FailFolderSyncs(1);
  EXPECT_TRUE(files.SyncFolder("/w"));
  // The allowance of 1 was used by the SyncFolder above, so SyncWrittenFiles fails.
  EXPECT_EQ(files.SyncWrittenFiles("/w").Reason(), kInputOutput);
  EXPECT_EQ(files.SyncFolder("/missing").Reason(), kNoSuchFile);
  // The 3 counts the successful sync, the failed one and the lookup of the missing folder.
  EXPECT_EQ(files.FolderSyncs(), 3);
  files.Heal();
  EXPECT_TRUE(files.SyncFolder("/w"));
}

// A folder that refuses changes blocks adding, renaming into or out of, and removing its entries,
// but not writing to the files it holds.
TEST(MemoryFileSystem, AFolderThatRefusesChangesKeepsItsEntries) {
  Fixture fixture;
  TMemoryFileSystem& files = fixture.Files;
  files.AddFile("sub/kept", "k");
  // Only folders can refuse changes, so a file gives false.
  EXPECT_FALSE(files.SetRefusesChanges("a.txt"));
  ASSERT_TRUE(files.SetRefusesChanges("sub"));
  EXPECT_EQ(ErrorOf([&] { (void)files.Open("sub/new", Mode::kCreate); }),
            "Cannot create file sub/new");
  // All four attempts touch sub's entries and fail with kPermissionDenied.
  for (const TFileResult& refused :
       {files.CreateFolder("sub/folder"), files.Replace("a.txt", "sub/a.txt"),
        files.Replace("sub/kept", "out"), files.Remove("sub/kept")}) {
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.Reason(), kPermissionDenied);
  }
  // What it holds may still be written.
  Write(*files.Open("sub/kept", Mode::kCreate), "new");
  // kCreate on the existing entry only rewrites its bytes, so the folder lets it through.
  EXPECT_EQ(files.Contents("sub/kept"), "new");
}

// Access is checked when a file is opened. Read-only allows reads only, and kNone blocks every
// open.
TEST(MemoryFileSystem, AccessDecidesHowAFileOpensAndTravelsWithCopyPermissions) {
  Fixture fixture;
  TMemoryFileSystem& files = fixture.Files;
  // SetAccess refuses folders.
  EXPECT_FALSE(files.SetAccess("sub", TAccess::kReadOnly));
  ASSERT_TRUE(files.SetAccess("a.txt", TAccess::kReadOnly));
  EXPECT_EQ(ReadAll(*files.Open("a.txt", Mode::kRead)), "abc");
  for (Mode mode : {Mode::kCreate, Mode::kCreateKeep}) {
    EXPECT_EQ(ErrorOf([&] { (void)files.Open("a.txt", mode); }), "Cannot create file a.txt");
  }
  EXPECT_EQ(ErrorOf([&] { (void)files.Open("a.txt", Mode::kReadWrite); }),
            "Cannot open file a.txt");
  files.AddFile("b.txt", "b");
  auto open = files.Open("b.txt", Mode::kReadWrite);
  // CopyPermissions gives b.txt the read-only access of a.txt. The stream already open keeps
  // writing, because access counts only when a file is opened.
  EXPECT_TRUE(files.CopyPermissions("a.txt", "b.txt"));
  Write(*open, "still writable");  // permissions count when a file is opened
  EXPECT_EQ(ErrorOf([&] { (void)files.Open("b.txt", Mode::kCreate); }), "Cannot create file b.txt");
  EXPECT_FALSE(files.CopyPermissions("missing", "b.txt"));
  // kNone also refuses a plain read.
  ASSERT_TRUE(files.SetAccess("a.txt", TAccess::kNone));
  EXPECT_EQ(ErrorOf([&] { (void)files.Open("a.txt", Mode::kRead); }), "Cannot open file a.txt");
}

// OpenStreams counts live streams, and Snapshot() lists the tree with paths relative to the root,
// marking folders "d" and files "f" plus their bytes.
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
  // Paths in the full snapshot drop the leading slash, and folders appear as entries of their own.
  EXPECT_EQ(files.Snapshot(),
            (TMemoryFileSystem::TTree{
                {"w", "d"}, {"w/a.txt", "fabc"}, {"w/sub", "d"}, {"w/sub/b", "fbb"}}));
  EXPECT_EQ(files.Snapshot("/w/sub"), (TMemoryFileSystem::TTree{{"b", "fbb"}}));
  // Snapshot of a file has no entries, and Contents of a folder is nullopt.
  EXPECT_TRUE(files.Snapshot("/w/a.txt").empty());
  EXPECT_EQ(files.Contents("sub"), std::nullopt);
}

// Process checks report only what the test set. The system's own id always runs.
TEST(MemoryFileSystem, ProcessesAreWhatTheTestSays) {
  TMemoryFileSystem files;
  EXPECT_TRUE(files.ProcessRuns(files.ProcessId()));
  files.SetProcessId(42);
  EXPECT_EQ(files.ProcessId(), 42u);
  EXPECT_TRUE(files.ProcessRuns(42));
  EXPECT_FALSE(files.ProcessRuns(7));
  // SetProcessRuns switches an id on and off, independent of ProcessId.
  files.SetProcessRuns(7, true);
  EXPECT_TRUE(files.ProcessRuns(7));
  files.SetProcessRuns(7, false);
  EXPECT_FALSE(files.ProcessRuns(7));
}

}  // namespace
}  // namespace skerrow
