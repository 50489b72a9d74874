// The same cases against the in-memory file system and the real one (in a scratch folder on
// the disk): what the tests learn on the memory file system holds on the disk too.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/file_system.h"
#include "platform/memory_file_system.h"
#include "support/error_of.h"
#include "support/temp_dir.h"

namespace skerrow {
namespace {

using Mode = TFileStream::Mode;
using testing::ErrorOf;

// A file system with a scratch folder in it that is also the working folder: a.txt holding
// "abc" and an empty folder sub.
class TWorld {
 public:
  virtual ~TWorld() = default;
  virtual TFileSystem& Files() = 0;
  virtual std::string Root() = 0;
};

class TMemoryWorld : public TWorld {
 public:
  TMemoryWorld() {
    files_.AddFile("/scratch/a.txt", "abc");
    files_.AddFolder("/scratch/sub");
    files_.SetWorkingFolder("/scratch");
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
    Files().SetWorkingFolder(dir_.path());
  }
  TFileSystem& Files() override { return SystemFileSystem(); }
  std::string Root() override { return dir_.path(); }

 private:
  testing::CwdGuard cwd_;  // first in, last out: the working folder comes back last
  testing::TempDir dir_;
};

using TMakeWorld = std::function<std::unique_ptr<TWorld>()>;

class FileSystemContract : public ::testing::TestWithParam<TMakeWorld> {
 protected:
  FileSystemContract() : world_(GetParam()()), files_(world_->Files()) {}

  std::string Contents(const std::string& path) {
    const auto stream = files_.Open(path, Mode::kRead);
    std::string bytes(static_cast<size_t>(stream->Size()), '\0');
    stream->ReadBuffer(bytes.data(), bytes.size());
    return bytes;
  }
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
    std::string error;  // "" when the open succeeds
    int64_t size;       // the size at open when it does
  };
  const Case cases[] = {
      {"a.txt", Mode::kRead, "", 3},
      {"a.txt", Mode::kReadWrite, "", 3},
      {"a.txt", Mode::kCreateKeep, "", 3},
      {"sub/../a.txt", Mode::kRead, "", 3},
      {"new.txt", Mode::kCreateNew, "", 0},
      {"missing", Mode::kRead, "Cannot open file missing", 0},
      {"missing", Mode::kReadWrite, "Cannot open file missing", 0},
      {"a.txt", Mode::kCreateNew, "Cannot create file a.txt", 0},
      {"sub", Mode::kRead, "Cannot open file sub", 0},
      {"sub", Mode::kCreate, "Cannot create file sub", 0},
      {"sub", Mode::kCreateNew, "Cannot create file sub", 0},
      {"", Mode::kRead, "Cannot open file ", 0},
      {"", Mode::kCreate, "Cannot create file ", 0},
      {"a.txt/x", Mode::kCreate, "Cannot create file a.txt/x", 0},
      {"nowhere/x", Mode::kCreate, "Cannot create file nowhere/x", 0},
      {"a.txt", Mode::kCreate, "", 0},  // last: it truncates
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::unique_ptr<TFileStream> stream;
    EXPECT_EQ(ErrorOf([&] { stream = files_.Open(c.path, c.mode); }),
              c.error.empty() ? "(no error)" : c.error);
    if (stream) {
      EXPECT_EQ(stream->SizeAtOpen(), c.size);
    }
  }
  EXPECT_EQ(Contents("a.txt"), "");
  EXPECT_TRUE(files_.IsFile("new.txt"));
}

TEST_P(FileSystemContract, OpenIfExistsTellsNothingThereFromWhatCannotBeRead) {
  for (const char* nothing : {"", "missing", "missing/a.txt", "a.txt/under-a-file"}) {
    EXPECT_EQ(files_.OpenIfExists(nothing), nullptr) << nothing;
  }
  EXPECT_EQ(ErrorOf([&] { files_.OpenIfExists("sub"); }), "Cannot open file sub");
  const auto stream = files_.OpenIfExists("a.txt");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(ErrorOf([&] { stream->WriteBuffer("x", 1); }), "Stream write error");
}

TEST_P(FileSystemContract, StreamsReadWriteSeekTruncateAndCopy) {
  const auto stream = files_.Open("f", Mode::kCreate);
  stream->WriteBuffer("hello", 5);
  stream->Seek(7);
  stream->WriteBuffer("!", 1);
  EXPECT_EQ(stream->Size(), 8);
  stream->Seek(3);
  char buffer[8];
  EXPECT_EQ(stream->Read(buffer, 8), 5u);  // short only at the end
  EXPECT_EQ(std::string(buffer, 5), std::string("lo\0\0!", 5));
  EXPECT_EQ(ErrorOf([&] { stream->ReadBuffer(buffer, 1); }), "Stream read error");
  stream->Truncate(4);
  stream->Sync();
  EXPECT_EQ(Contents("f"), "hell");

  const auto source = files_.Open("a.txt", Mode::kRead);
  const auto target = files_.Open("g", Mode::kCreate);
  source->Seek(1);
  target->CopyFrom(*source, 2);
  EXPECT_EQ(source->Position(), 3);
  EXPECT_EQ(target->Position(), 2);
  EXPECT_EQ(ErrorOf([&] { target->CopyFrom(*source, 1); }), "Stream read error");
  EXPECT_EQ(Contents("g"), "bc");
}

TEST_P(FileSystemContract, LooksUpCreatesRenamesAndRemoves) {
  struct Look {
    const char* path;
    bool exists, folder, file;
  };
  for (const Look& c : {Look{"a.txt", true, false, true}, Look{"sub", true, true, false},
                        Look{"sub/", true, true, false}, Look{".", true, true, false},
                        Look{"missing", false, false, false}, Look{"", false, false, false}}) {
    EXPECT_EQ(files_.Exists(c.path), c.exists) << c.path;
    EXPECT_EQ(files_.IsFolder(c.path), c.folder) << c.path;
    EXPECT_EQ(files_.IsFile(c.path), c.file) << c.path;
  }
  EXPECT_TRUE(files_.CreateFolder("sub/inner"));
  for (const char* refused : {"sub/inner", "a.txt", "missing/x", ""}) {
    EXPECT_FALSE(files_.CreateFolder(refused)) << refused;
  }
  Put("b.txt", "old");
  const auto before = files_.Open("a.txt", Mode::kRead);
  EXPECT_TRUE(files_.Replace("a.txt", "b.txt"));
  EXPECT_FALSE(files_.Exists("a.txt"));
  EXPECT_TRUE(before->SameFileAs(*files_.Open("b.txt", Mode::kRead)));
  EXPECT_TRUE(files_.SameFile("b.txt", "sub/../b.txt"));
  EXPECT_FALSE(files_.Replace("missing", "c.txt"));
  EXPECT_FALSE(files_.Replace("b.txt", "sub"));
  EXPECT_FALSE(files_.Replace("b.txt", "missing/x"));
  EXPECT_TRUE(files_.CopyPermissions("b.txt", "sub/../b.txt"));
  std::vector<std::string> names = files_.FolderEntries(".");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"b.txt", "sub"}));
  EXPECT_FALSE(files_.Remove("sub"));
  EXPECT_FALSE(files_.Remove("missing"));
  EXPECT_TRUE(files_.Remove("b.txt"));
  EXPECT_EQ(before->Size(), 3);  // an open stream keeps its file
  EXPECT_FALSE(files_.Exists("b.txt"));
}

TEST_P(FileSystemContract, RelativePathsFollowTheWorkingFolder) {
  const std::string root = world_->Root();
  EXPECT_EQ(files_.AbsolutePath("a.txt"), root + "/a.txt");
  EXPECT_EQ(files_.AbsolutePath("/x/../y"), "/x/../y");
  EXPECT_TRUE(files_.SetWorkingFolder("sub"));
  EXPECT_EQ(files_.WorkingFolder(), root + "/sub");
  EXPECT_TRUE(files_.IsFile("../a.txt"));
  EXPECT_FALSE(files_.SetWorkingFolder("../a.txt"));
  EXPECT_FALSE(files_.SetWorkingFolder("missing"));
  EXPECT_EQ(files_.WorkingFolder(), root + "/sub");
  EXPECT_TRUE(files_.ProcessRuns(files_.ProcessId()));
}

INSTANTIATE_TEST_SUITE_P(Memory, FileSystemContract, ::testing::Values(TMakeWorld([] {
                           return std::unique_ptr<TWorld>(new TMemoryWorld);
                         })));
INSTANTIATE_TEST_SUITE_P(Disk, FileSystemContract, ::testing::Values(TMakeWorld([] {
                           return std::unique_ptr<TWorld>(new TDiskWorld);
                         })));

}  // namespace
}  // namespace skerrow
