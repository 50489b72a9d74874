// The POSIX file system: its streams and its folder services, on the disk.
#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/paths.h"
#include "support/error_of.h"
#include "support/temp_dir.h"

namespace skerrow {
namespace {

using testing::ErrorOf;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using Mode = TFileStream::Mode;

// Every open goes through SystemFileSystem, and a failure throws; ErrorOf captures the message.
std::unique_ptr<TFileStream> Open(const std::string& path, Mode mode) {
  return SystemFileSystem().Open(path, mode);
}

// While it lives, the process acts as "nobody" when it runs as root, so that permissions bind.
class UnprivilegedUser {
 public:
  // saved_ keeps the effective user to go back to. The switch happens only for root, because
  // permissions already bind for any other user.
  UnprivilegedUser() : saved_(::geteuid()) {
    if (saved_ == 0 && ::seteuid(kNobody) != 0) ADD_FAILURE() << "cannot act as nobody";
  }
  ~UnprivilegedUser() {
    // The user is restored only if it changed. If that fails the process aborts, since later tests
    // would otherwise run as the wrong user.
    if (::geteuid() != saved_ && ::seteuid(saved_) != 0) std::abort();
  }
  // A copy would restore the user a second time, so copying is refused.
  UnprivilegedUser(const UnprivilegedUser&) = delete;
  UnprivilegedUser& operator=(const UnprivilegedUser&) = delete;

 private:
  static constexpr uid_t kNobody = 65534;
  uid_t saved_;
};

TEST(FileSystem, OpenModesAndTheirErrors) {
  TempDir dir;
  const std::string path = dir.File("f.bin");
  EXPECT_EQ(ErrorOf([&] { Open(path, Mode::kRead); }), "Cannot open file " + path);
  EXPECT_EQ(ErrorOf([&] { Open(path, Mode::kReadWrite); }), "Cannot open file " + path);
  EXPECT_EQ(ErrorOf([&] { Open(dir.path(), Mode::kRead); }), "Cannot open file " + dir.path());
  EXPECT_EQ(ErrorOf([&] { Open(dir.path(), Mode::kCreate); }), "Cannot create file " + dir.path());
  // The message names the path as given, so an empty path leaves nothing after "Cannot open file
  // ".
  EXPECT_EQ(ErrorOf([&] { Open("", Mode::kRead); }), "Cannot open file ");

  WriteFile(path, "old content");
  // The stream is destroyed at once; opening with kCreate alone truncated the file.
  Open(path, Mode::kCreate);
  EXPECT_EQ(ReadFile(path), "");  // truncated

  // A new file only: anything at the path refuses it, a file as much as a folder.
  EXPECT_EQ(ErrorOf([&] { Open(path, Mode::kCreateNew); }), "Cannot create file " + path);
  EXPECT_EQ(ErrorOf([&] { Open(dir.path(), Mode::kCreateNew); }),
            "Cannot create file " + dir.path());
  const std::unique_ptr<TFileStream> fresh = Open(dir.File("new.bin"), Mode::kCreateNew);
  fresh->WriteBuffer("ab", 2);
  // The stream is closed before the bytes are read back from the disk.
  fresh->Close();
  EXPECT_EQ(ReadFile(dir.File("new.bin")), "ab");
}

TEST(FileSystem, OpenIfExistsTellsNothingThereFromWhatCannotBeRead) {
  TempDir dir;
  TFileSystem& files = SystemFileSystem();
  WriteFile(dir.File("f.bin"), "12345");
  EXPECT_EQ(files.OpenIfExists(""), nullptr);
  EXPECT_EQ(files.OpenIfExists(dir.File("missing")), nullptr);
  EXPECT_EQ(files.OpenIfExists(dir.File("missing/f.bin")), nullptr);
  // A path under a regular file also counts as nothing there.
  EXPECT_EQ(files.OpenIfExists(dir.File("f.bin/under-a-file")), nullptr);
  // A folder is there but is not a file, so it throws rather than giving null.
  EXPECT_EQ(ErrorOf([&] { (void)files.OpenIfExists(dir.path()); }),
            "Cannot open file " + dir.path());
  const std::unique_ptr<TFileStream> file = files.OpenIfExists(dir.File("f.bin"));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->SizeAtOpen(), 5);
  char buf[5];
  file->ReadBuffer(buf, 5);
  EXPECT_EQ(std::string(buf, 5), "12345");
}

// Something that is there but cannot be opened is an error, never "nothing there": a socket
// (no file of the disk, ENXIO), and a file this user may not read (EACCES). The superuser reads
// every file, so as root the case is tried as the unprivileged user "nobody".
TEST(FileSystem, OpenIfExistsRefusesWhatIsThereButCannotBeOpened) {
  TempDir dir;
  TFileSystem& files = SystemFileSystem();
  const std::string socketPath = dir.File("socket");
  // Binding a Unix socket leaves a socket node at socketPath.
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  // copy adds no terminator; the zeroed address supplies it, and the size check leaves room for
  // it.
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(ErrorOf([&] { (void)files.OpenIfExists(socketPath); }),
            "Cannot open file " + socketPath);
  ::close(sock);

  const std::string unreadable = dir.File("unreadable");
  WriteFile(unreadable, "secret");
  // Mode 0 takes away every permission from the file.
  ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);  // the folder stays searchable
  // Made after the files, so they belong to the original user. It is declared after dir, so it is
  // destroyed first and the user is back before the scratch folder is removed.
  UnprivilegedUser user;
  EXPECT_EQ(ErrorOf([&] { (void)files.OpenIfExists(unreadable); }),
            "Cannot open file " + unreadable);
  EXPECT_EQ(ErrorOf([&] { (void)files.Open(unreadable, Mode::kRead); }),
            "Cannot open file " + unreadable);
}

TEST(FileSystem, CreateKeepLeavesTheContentAndSameFileComparesInodes) {
  TempDir dir;
  WriteFile(dir.File("f.bin"), "12345");
  ASSERT_EQ(::link(dir.File("f.bin").c_str(), dir.File("hard.bin").c_str()), 0);
  {
    // kCreateKeep keeps the five bytes of f.bin, while for the missing new.bin it makes an empty
    // file.
    const std::unique_ptr<TFileStream> kept = Open(dir.File("f.bin"), Mode::kCreateKeep);
    EXPECT_EQ(kept->SizeAtOpen(), 5);
    const std::unique_ptr<TFileStream> reader = Open(dir.File("f.bin"), Mode::kRead);
    const std::unique_ptr<TFileStream> linked = Open(dir.File("hard.bin"), Mode::kRead);
    const std::unique_ptr<TFileStream> other = Open(dir.File("new.bin"), Mode::kCreateKeep);
    EXPECT_TRUE(kept->SameFileAs(*reader));
    EXPECT_TRUE(kept->SameFileAs(*linked));  // another name of the same file
    EXPECT_FALSE(kept->SameFileAs(*other));
    EXPECT_EQ(other->SizeAtOpen(), 0);
    // Truncating through the kept stream; the streams close at the end of the scope, before the
    // files are read back.
    kept->Truncate(2);
  }
  EXPECT_EQ(ReadFile(dir.File("f.bin")), "12");
  EXPECT_EQ(ReadFile(dir.File("new.bin")), "");
  EXPECT_EQ(ErrorOf([&] { Open(dir.path(), Mode::kCreateKeep); }),
            "Cannot create file " + dir.path());
}

TEST(FileSystem, ExactReadsWritesAndPositions) {
  TempDir dir;
  const std::string path = dir.File("f.bin");
  WriteFile(path, "0123456789");
  const std::unique_ptr<TFileStream> s = Open(path, Mode::kReadWrite);
  EXPECT_EQ(s->Size(), 10);
  char buf[4] = {};
  s->Seek(6);
  s->ReadBuffer(buf, 4);
  EXPECT_EQ(std::string(buf, 4), "6789");
  EXPECT_EQ(s->Position(), 10);
  // At the end, ReadBuffer throws, whereas Read further down returns a short count.
  EXPECT_EQ(ErrorOf([&] { s->ReadBuffer(buf, 1); }), "Stream read error");
  s->Seek(8);
  EXPECT_EQ(s->Read(buf, 4), 2u);  // short at the end
  s->Seek(2);
  s->WriteBuffer("ab", 2);
  s->Seek(12);  // past the end: the gap fills with zeros
  s->WriteBuffer("z", 1);
  s->Sync();
  s->Close();
  // Bytes 2 and 3 hold "ab", bytes 10 and 11 the zeros of the gap, and byte 12 holds "z": 13 bytes
  // in all.
  EXPECT_EQ(ReadFile(path), std::string("01ab456789\0\0z", 13));
}

#ifdef __linux__
// Devices that fail as a disk can: a full one, one that cannot be flushed, memory that cannot
// be read where nothing is mapped.
TEST(FileSystem, FailuresOfTheSystemAreTheStreamErrorsNeverAnEarlyEnd) {
  const std::unique_ptr<TFileStream> full = Open("/dev/full", Mode::kReadWrite);
  EXPECT_EQ(ErrorOf([&] { full->WriteBuffer("x", 1); }), "Stream write error");
  const std::unique_ptr<TFileStream> null = Open("/dev/null", Mode::kReadWrite);
  EXPECT_EQ(ErrorOf([&] { null->Sync(); }), "Stream write error");  // fsync has no disk
  // Address 0 is never mapped: the read fails (EIO) rather than ending.
  const std::unique_ptr<TFileStream> memory = Open("/proc/self/mem", Mode::kRead);
  char byte = 0;
  EXPECT_EQ(ErrorOf([&] { (void)memory->Read(&byte, 1); }), "Stream read error");
}
#endif

TEST(FileSystem, CopyMovesExactlyCountBytesFromBothPositions) {
  TempDir dir;
  // Three whole copy blocks plus 123 bytes, so the copy spans several blocks and ends on a partial
  // one.
  std::string data(3 * TFileStream::kCopyBlockSize + 123, '\0');
  // The byte changes with its position, so any shifted or repeated block shows in the comparison.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 251);
  WriteFile(dir.File("src"), data);
  const std::unique_ptr<TFileStream> src = Open(dir.File("src"), Mode::kRead);
  const std::unique_ptr<TFileStream> dst = Open(dir.File("dst"), Mode::kCreate);
  dst->WriteBuffer("head", 4);
  src->Seek(5);
  // dst starts at 4 and src at 5. After copying size − 10 bytes, src stands at size − 5 and dst at
  // 4 + size − 10 = size − 6.
  dst->CopyFrom(*src, data.size() - 10);
  EXPECT_EQ(src->Position(), static_cast<int64_t>(data.size() - 5));
  EXPECT_EQ(dst->Position(), static_cast<int64_t>(data.size() - 6));
  EXPECT_EQ(ReadFile(dir.File("dst")), "head" + data.substr(5, data.size() - 10));

  dst->CopyFrom(*src, 0);  // nothing
  // Only 5 bytes are left in src, so asking for 6 fails.
  EXPECT_EQ(ErrorOf([&] { dst->CopyFrom(*src, 6); }), "Stream read error");

  // Positions at the same offset within their pages, where the kernel may do the copying.
  const std::unique_ptr<TFileStream> aligned = Open(dir.File("aligned"), Mode::kCreate);
  aligned->WriteBuffer("abc", 3);
  // src at 4099 and aligned at 3 lie 3 bytes into their pages.
  src->Seek(4096 + 3);
  aligned->CopyFrom(*src, 2 * TFileStream::kCopyBlockSize);
  EXPECT_EQ(src->Position(), static_cast<int64_t>(4096 + 3 + 2 * TFileStream::kCopyBlockSize));
  EXPECT_EQ(aligned->Position(), static_cast<int64_t>(3 + 2 * TFileStream::kCopyBlockSize));
  EXPECT_EQ(ReadFile(dir.File("aligned")),
            "abc" + data.substr(4096 + 3, 2 * TFileStream::kCopyBlockSize));
  src->Seek(static_cast<int64_t>(data.size()) - 2);
  // Both positions again lie at the same offset within a page. The source has only 2 bytes left,
  // so asking for 3 must fail there too.
  aligned->Seek(static_cast<int64_t>(data.size()) - 2 - 4096);  // lined up again, source short
  EXPECT_EQ(ErrorOf([&] { aligned->CopyFrom(*src, 3); }), "Stream read error");
}

TEST(FileSystem, FoldersFilesAndTheirKinds) {
  TempDir dir;
  TFileSystem& files = SystemFileSystem();
  const std::string a = dir.File("a");
  EXPECT_FALSE(files.Exists(a));
  EXPECT_TRUE(files.CreateFolder(a));
  EXPECT_TRUE(files.Exists(a));
  EXPECT_TRUE(files.IsFolder(a));
  EXPECT_FALSE(files.IsFile(a));
  EXPECT_FALSE(files.CreateFolder(a));                // already there
  // x is missing, so x/y cannot be made.
  EXPECT_FALSE(files.CreateFolder(dir.File("x/y")));  // one level only

  WriteFile(dir.File("f"), "x");
  EXPECT_TRUE(files.IsFile(dir.File("f")));
  EXPECT_FALSE(files.IsFolder(dir.File("f")));
  EXPECT_FALSE(files.IsLink(dir.File("f")));
  ASSERT_EQ(::symlink("nowhere", dir.File("dangling").c_str()), 0);
  // The link reports as a link even though its target does not exist.
  EXPECT_TRUE(files.IsLink(dir.File("dangling")));
  // The empty path and a missing one answer false to every question.
  for (const std::string& nothing : {std::string(), dir.File("missing")}) {
    EXPECT_FALSE(files.Exists(nothing));
    EXPECT_FALSE(files.IsFile(nothing));
    EXPECT_FALSE(files.IsFolder(nothing));
    EXPECT_FALSE(files.IsLink(nothing));
  }

  std::vector<std::string> names = files.FolderEntries(dir.path());
  std::sort(names.begin(), names.end());
  // The dangling link is listed, but "." and ".." are not.
  EXPECT_EQ(names, (std::vector<std::string>{"a", "dangling", "f"}));
  // A missing folder gives an empty list rather than an error.
  EXPECT_TRUE(files.FolderEntries(dir.File("missing")).empty());
}

TEST(FileSystem, ReplaceRemoveAndPermissions) {
  TempDir dir;
  TFileSystem& files = SystemFileSystem();
  WriteFile(dir.File("old"), "old");
  WriteFile(dir.File("new"), "new");
  ASSERT_EQ(::chmod(dir.File("old").c_str(), 0640), 0);
  EXPECT_TRUE(files.CopyPermissions(dir.File("old"), dir.File("new")));
  struct stat st;
  ASSERT_EQ(::stat(dir.File("new").c_str(), &st), 0);
  // The mask keeps the permission and special bits and drops the file type.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_FALSE(files.CopyPermissions(dir.File("missing"), dir.File("new")));

  // Renames new onto old, so old now holds "new" and the name new is gone.
  EXPECT_TRUE(files.Replace(dir.File("new"), dir.File("old")));
  EXPECT_EQ(ReadFile(dir.File("old")), "new");
  EXPECT_FALSE(files.Exists(dir.File("new")));
  EXPECT_FALSE(files.Replace(dir.File("new"), dir.File("old")));  // nothing to rename

  EXPECT_TRUE(files.Remove(dir.File("old")));
  EXPECT_FALSE(files.Exists(dir.File("old")));
  // A second removal finds nothing and fails.
  EXPECT_FALSE(files.Remove(dir.File("old")));
}

TEST(FileSystem, WorkingFolderIsTheProcesssAndMakesPathsAbsolute) {
  TempDir dir;
  // Declared after dir, so the working folder is restored before the scratch folder is removed.
  testing::CwdGuard guard;
  TFileSystem& files = SystemFileSystem();
  ASSERT_TRUE(files.SetWorkingFolder(dir.path()));
  // Compared as files rather than as text, since the two spellings of the folder can differ.
  EXPECT_TRUE(files.SameFile(files.WorkingFolder(), dir.path()));
  EXPECT_FALSE(files.SetWorkingFolder(dir.File("missing")));
  EXPECT_FALSE(files.SetWorkingFolder(""));

  WriteFile(dir.File("p.dat"), "x");
  WriteFile(dir.File("q.dat"), "x");
  // Relative paths resolve against the working folder.
  EXPECT_TRUE(files.SameFile(dir.File("p.dat"), "p.dat"));
  // A doubled separator and "." still reach p.dat.
  EXPECT_TRUE(files.SameFile(dir.File("p.dat"), dir.path() + "//./p.dat"));
  EXPECT_FALSE(files.SameFile(dir.File("p.dat"), dir.File("q.dat")));
  EXPECT_FALSE(files.SameFile(dir.File("p.dat"), dir.File("missing")));
  // A relative path is joined to the working folder.
  EXPECT_EQ(files.AbsolutePath("p.dat"), JoinPath(files.WorkingFolder(), "p.dat"));
  EXPECT_EQ(files.AbsolutePath("/abs"), "/abs");
  EXPECT_EQ(files.PathKey("Dir/P.dat"), "Dir/P.dat");  // letter case counts here
}

TEST(FileSystem, ProcessIds) {
  TFileSystem& files = SystemFileSystem();
  EXPECT_EQ(files.ProcessId(), static_cast<uint64_t>(::getpid()));
  EXPECT_TRUE(files.ProcessRuns(files.ProcessId()));
  EXPECT_TRUE(files.ProcessRuns(1));  // init runs, though it takes no signal from us
  // Zero names no process here.
  EXPECT_FALSE(files.ProcessRuns(0));
  EXPECT_FALSE(files.ProcessRuns(uint64_t{1} << 40));  // no such id
}

}  // namespace
}  // namespace skerrow
