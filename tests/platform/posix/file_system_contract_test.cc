// The same cases against the in-memory file system and the real one (in a scratch folder on
// the disk): what the tests learn on the memory file system holds on the disk too, down to the
// reasons its errors give, which are the disk's.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/caught_error.h"
#include "platform/error_reasons.h"
#include "platform/file_system.h"
#include "platform/memory_file_system.h"
#include "support/error_of.h"
#include "support/temp_dir.h"

namespace skerrow {
namespace {

using Mode = TFileStream::Mode;
using testing::CaughtError;
using testing::ErrorOf;
using testing::TCaughtError;
using namespace reasons;

// A file system with a scratch folder in it that is also the working folder: a.txt holding
// "abc" and an empty folder sub.
class TWorld {
 public:
  // Files gives the file system under test. Root gives the absolute scratch folder, which is also
  // the working folder, so a test can build the absolute paths it expects.
  virtual ~TWorld() = default;
  virtual TFileSystem& Files() = 0;
  virtual std::string Root() = 0;
};

// Builds the same layout in a TMemoryFileSystem under "/scratch". EXPECT_TRUE reports a failed
// setup inside whichever test constructs the world.
class TMemoryWorld : public TWorld {
 public:
  TMemoryWorld() {
    files_.AddFile("/scratch/a.txt", "abc");
    EXPECT_TRUE(files_.AddFolder("/scratch/sub"));
    EXPECT_TRUE(files_.SetWorkingFolder("/scratch"));
  }
  TFileSystem& Files() override { return files_; }
  std::string Root() override { return "/scratch"; }

 private:
  TMemoryFileSystem files_;
};

class TDiskWorld : public TWorld {
 public:
  TDiskWorld() {
    testing::WriteFile(dir_.File("a.txt"), "abc");
    testing::MakeDirs(dir_.File("sub"));
    EXPECT_TRUE(Files().SetWorkingFolder(dir_.path()));
  }
  // Always the process-wide system file system, so SetWorkingFolder changes the process's own
  // working folder; cwd_ puts that folder back afterwards.
  TFileSystem& Files() override { return SystemFileSystem(); }
  std::string Root() override { return dir_.path(); }

 private:
  testing::CwdGuard cwd_;  // first in, last out: the working folder comes back last
  testing::TempDir dir_;
};

using TMakeWorld = std::function<std::unique_ptr<TWorld>()>;

// Each parameter is a factory, so every test gets a fresh world with a.txt holding "abc". world_
// is declared before files_, and members are initialised in declaration order, so files_ binds to
// an existing world.
class FileSystemContract : public ::testing::TestWithParam<TMakeWorld> {
 protected:
  FileSystemContract() : world_(GetParam()()), files_(world_->Files()) {}

  // Sizes the buffer from Size and reads it with ReadBuffer, which throws if fewer bytes come
  // back.
  std::string Contents(const std::string& path) {
    const auto stream = files_.Open(path, Mode::kRead);
    std::string bytes(static_cast<size_t>(stream->Size()), '\0');
    stream->ReadBuffer(bytes.data(), bytes.size());
    return bytes;
  }
  // kCreate makes the file or truncates it. The stream is a temporary, destroyed before Put
  // returns.
  void Put(const std::string& path, const std::string& bytes) {
    files_.Open(path, Mode::kCreate)->WriteBuffer(bytes.data(), bytes.size());
  }

  std::unique_ptr<TWorld> world_;
  TFileSystem& files_;
};

TEST_P(FileSystemContract, OpenModesAndTheirErrors) {
  struct Case {
    std::string path;
    Mode mode;
    std::string error;   // "" when the open succeeds
    std::string reason;  // the error's reason
    int64_t size;        // the size at open when it does
  };
  // The rows run in order against one world. The kCreateNew row for new.txt makes the file that
  // the IsFile check after the loop expects. For sub, kCreateNew gives kExists rather than
  // kIsAFolder, because anything at the path refuses it. The final kCreate empties a.txt, which
  // the check after the loop reads back as "".
  const Case cases[] = {
      {"a.txt", Mode::kRead, "", "", 3},
      {"a.txt", Mode::kReadWrite, "", "", 3},
      {"a.txt", Mode::kCreateKeep, "", "", 3},
      {"sub/../a.txt", Mode::kRead, "", "", 3},
      {"new.txt", Mode::kCreateNew, "", "", 0},
      {"missing", Mode::kRead, "Cannot open file missing", kNoSuchFile, 0},
      {"missing", Mode::kReadWrite, "Cannot open file missing", kNoSuchFile, 0},
      {"a.txt", Mode::kCreateNew, "Cannot create file a.txt", kExists, 0},
      {"sub", Mode::kRead, "Cannot open file sub", kIsAFolder, 0},
      {"sub", Mode::kCreate, "Cannot create file sub", kIsAFolder, 0},
      {"sub", Mode::kCreateNew, "Cannot create file sub", kExists, 0},
      {"", Mode::kRead, "Cannot open file ", kNoSuchFile, 0},
      {"", Mode::kCreate, "Cannot create file ", kNoSuchFile, 0},
      {"a.txt/x", Mode::kCreate, "Cannot create file a.txt/x", kNotAFolder, 0},
      {"nowhere/x", Mode::kCreate, "Cannot create file nowhere/x", kNoSuchFile, 0},
      {"a.txt", Mode::kCreate, "", "", 0},  // last: it truncates
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::unique_ptr<TFileStream> stream;
    // The caught error holds the message, the path and the reason. A default TCaughtError means
    // nothing was thrown.
    const TCaughtError error = CaughtError([&] { stream = files_.Open(c.path, c.mode); });
    if (c.error.empty()) {
      EXPECT_EQ(error, TCaughtError());
    } else {
      EXPECT_EQ(error, (TCaughtError{c.error, c.path, c.reason}));
    }
    // A failed open leaves stream null, so the size is checked only for rows that open.
    if (stream) {
      EXPECT_EQ(stream->SizeAtOpen(), c.size);
    }
  }
  EXPECT_EQ(Contents("a.txt"), "");
  EXPECT_TRUE(files_.IsFile("new.txt"));
}

TEST_P(FileSystemContract, OpenIfExistsTellsNothingThereFromWhatCannotBeRead) {
  // Each of these is nothing there, including a path under a regular file: OpenIfExists gives null
  // rather than throwing.
  for (const char* nothing : {"", "missing", "missing/a.txt", "a.txt/under-a-file"}) {
    EXPECT_EQ(files_.OpenIfExists(nothing), nullptr) << nothing;
  }
  EXPECT_EQ(CaughtError([&] { (void)files_.OpenIfExists("sub"); }),
            (TCaughtError{"Cannot open file sub", "sub", kIsAFolder}));
  const auto stream = files_.OpenIfExists("a.txt");
  ASSERT_NE(stream, nullptr);
  // OpenIfExists opens for reading only, so a write fails with kBadFile.
  EXPECT_EQ(CaughtError([&] { stream->WriteBuffer("x", 1); }),
            (TCaughtError{"Stream write error", "a.txt", kBadFile}));
}

TEST_P(FileSystemContract, StreamsReadWriteSeekTruncateAndCopy) {
  const auto stream = files_.Open("f", Mode::kCreate);
  stream->WriteBuffer("hello", 5);
  // The seek to 7 lies past the end of "hello", so bytes 5 and 6 stay zero and the size becomes 8.
  stream->Seek(7);
  stream->WriteBuffer("!", 1);
  EXPECT_EQ(stream->Size(), 8);
  stream->Seek(3);
  char buffer[8];
  // Reading 8 bytes from position 3 yields the 5 that are left: "lo", two zeros and "!".
  EXPECT_EQ(stream->Read(buffer, 8), 5u);  // short only at the end
  EXPECT_EQ(std::string(buffer, 5), std::string("lo\0\0!", 5));
  EXPECT_EQ(CaughtError([&] { stream->ReadBuffer(buffer, 1); }),
            (TCaughtError{"Stream read error", "f", kEndOfFile}));
  stream->Truncate(4);
  stream->Sync();
  EXPECT_EQ(Contents("f"), "hell");

  const auto source = files_.Open("a.txt", Mode::kRead);
  const auto target = files_.Open("g", Mode::kCreate);
  source->Seek(1);
  // Copies "bc" from position 1, and both positions move on by 2. The source then sits at 3, its
  // end, so copying 1 more byte fails with an error naming the source.
  target->CopyFrom(*source, 2);
  EXPECT_EQ(source->Position(), 3);
  EXPECT_EQ(target->Position(), 2);
  EXPECT_EQ(CaughtError([&] { target->CopyFrom(*source, 1); }),
            (TCaughtError{"Stream read error", "a.txt", kEndOfFile}));
  EXPECT_EQ(Contents("g"), "bc");
}

TEST_P(FileSystemContract, LooksUpCreatesRenamesAndRemoves) {
  struct Look {
    const char* path;
    bool exists, folder, file;
  };
  // "sub/" and "." count as folders, and the empty path counts as nothing at all.
  for (const Look& c : {Look{"a.txt", true, false, true}, Look{"sub", true, true, false},
                        Look{"sub/", true, true, false}, Look{".", true, true, false},
                        Look{"missing", false, false, false}, Look{"", false, false, false}}) {
    EXPECT_EQ(files_.Exists(c.path), c.exists) << c.path;
    EXPECT_EQ(files_.IsFolder(c.path), c.folder) << c.path;
    EXPECT_EQ(files_.IsFile(c.path), c.file) << c.path;
  }
  EXPECT_TRUE(files_.CreateFolder("sub/inner"));
  const auto failedFor = [](const TFileResult& result) {
    return result ? std::string("(done)") : result.Reason();
  };
  const struct {
    const char* path;
    const char* reason;
  } refused[] = {
      {"sub/inner", kExists}, {"a.txt", kExists}, {"missing/x", kNoSuchFile}, {"", kNoSuchFile}};
  for (const auto& c : refused) {
    EXPECT_EQ(failedFor(files_.CreateFolder(c.path)), c.reason) << c.path;
  }
  Put("b.txt", "old");
  // Opened before the rename: Replace moves a.txt over b.txt, so this stream then reaches the file
  // now named b.txt.
  const auto before = files_.Open("a.txt", Mode::kRead);
  EXPECT_TRUE(files_.Replace("a.txt", "b.txt"));
  EXPECT_FALSE(files_.Exists("a.txt"));
  EXPECT_TRUE(before->SameFileAs(*files_.Open("b.txt", Mode::kRead)));
  // SameFile resolves "..", so the two spellings name one file.
  EXPECT_TRUE(files_.SameFile("b.txt", "sub/../b.txt"));
  EXPECT_EQ(failedFor(files_.Replace("missing", "c.txt")), kNoSuchFile);
  EXPECT_EQ(failedFor(files_.Replace("b.txt", "sub")), kIsAFolder);
  EXPECT_EQ(failedFor(files_.Replace("b.txt", "missing/x")), kNoSuchFile);
  EXPECT_TRUE(files_.CopyPermissions("b.txt", "sub/../b.txt"));
  // FolderEntries promises no order, so the names are sorted first. Neither "." nor ".." is
  // expected among them.
  std::vector<std::string> names = files_.FolderEntries(".");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"b.txt", "sub"}));
  EXPECT_EQ(failedFor(files_.Remove("sub")), kIsAFolder);
  EXPECT_EQ(failedFor(files_.Remove("missing")), kNoSuchFile);
  EXPECT_TRUE(files_.Remove("b.txt"));
  EXPECT_EQ(before->Size(), 3);  // an open stream keeps its file
  EXPECT_FALSE(files_.Exists("b.txt"));
}

TEST_P(FileSystemContract, RelativePathsFollowTheWorkingFolder) {
  const std::string root = world_->Root();
  EXPECT_EQ(files_.AbsolutePath("a.txt"), root + "/a.txt");
  // An absolute path is returned as given, with ".." left in place.
  EXPECT_EQ(files_.AbsolutePath("/x/../y"), "/x/../y");
  EXPECT_TRUE(files_.SetWorkingFolder("sub"));
  EXPECT_EQ(files_.WorkingFolder(), root + "/sub");
  EXPECT_TRUE(files_.IsFile("../a.txt"));
  EXPECT_EQ(files_.SetWorkingFolder("../a.txt").Reason(), kNotAFolder);
  EXPECT_EQ(files_.SetWorkingFolder("missing").Reason(), kNoSuchFile);
  // The two failed changes left the working folder where it was.
  EXPECT_EQ(files_.WorkingFolder(), root + "/sub");
  EXPECT_TRUE(files_.ProcessRuns(files_.ProcessId()));
}

// Every TEST_P runs once on the memory world and once on the disk world.
INSTANTIATE_TEST_SUITE_P(Memory, FileSystemContract, ::testing::Values(TMakeWorld([] {
                           return std::unique_ptr<TWorld>(new TMemoryWorld);
                         })));
INSTANTIATE_TEST_SUITE_P(Disk, FileSystemContract, ::testing::Values(TMakeWorld([] {
                           return std::unique_ptr<TWorld>(new TDiskWorld);
                         })));

}  // namespace
}  // namespace skerrow
