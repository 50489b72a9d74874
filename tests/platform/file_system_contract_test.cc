// The same cases against every file system the core runs on: the platform's own (POSIX, or
// Win32 under Windows) in a scratch folder on the disk, and the in-memory one in both of its
// letter-case modes. What the tests learn on the memory file system holds on the disk too.
//
// Where real systems differ by design (letter case, "\" as a separator, links, what a
// read-only file refuses), each world states what its system does and the case checks that.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <system_error>

#include "platform/file_system.h"
#include "platform/memory_file_system.h"
#include "platform/paths.h"
#include "support/error_of.h"
#include "support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace skerrow {
namespace {

using Mode = TFileStream::Mode;
using testing::ErrorOf;

// How a file system behaves where systems legitimately differ.
struct TTraits {
  bool foldsCase;                // "A.TXT" names the file a.txt
  bool caseOnlyRenameRecases;    // renaming a.txt to A.txt gives the name the new case
  bool backslashSeparates;       // "sub\x" names x in sub, not a file of that name
  char joinSeparator;            // what AbsolutePath puts between the working folder and a name
  std::string absolutePath;      // a path AbsolutePath and IsRelative take as absolute
  bool removedNameGoesAtOnce;    // even while a stream still holds the removed file
  bool readOnlyRefusesWriting;   // a read-only file opens for reading only
  bool readOnlyRefusesRemoving;  // a read-only file is neither removed nor renamed over
};

#ifdef _WIN32
// Wine, which runs the Windows build's tests on Linux, differs from Windows in a few points
// that the traits of the Win32 file system state.
bool RunsUnderWine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
#endif

// A file system with a scratch folder in it that is also the working folder: a.txt holding
// "abc" and an empty folder sub.
class TWorld {
 public:
  virtual ~TWorld() = default;
  virtual TFileSystem& Files() = 0;
  virtual std::string Root() = 0;
  virtual TTraits Traits() = 0;
  // Takes the right to write away from the file at path (relative to Root()).
  virtual void MakeReadOnly(const std::string& path) = 0;
  // Makes link (relative to Root()) a symbolic link to target; false, with the reason, when
  // this file system or this user cannot have one.
  virtual bool MakeLink(const std::string& target, const std::string& link,
                        std::string& reason) = 0;
};

class TMemoryWorld : public TWorld {
 public:
  explicit TMemoryWorld(TMemoryFileSystem::TLetterCase letterCase)
      : files_(letterCase), letter_case_(letterCase) {
    files_.AddFile("/scratch/a.txt", "abc");
    EXPECT_TRUE(files_.AddFolder("/scratch/sub"));
    EXPECT_TRUE(files_.SetWorkingFolder("/scratch"));
  }
  TFileSystem& Files() override { return files_; }
  std::string Root() override { return "/scratch"; }
  TTraits Traits() override {
    return {.foldsCase = letter_case_ == TMemoryFileSystem::TLetterCase::kFolded,
            .caseOnlyRenameRecases = true,
            // The memory file system separates by the separator the core joins with.
            .backslashSeparates = kPathSeparator == '\\',
            .joinSeparator = '/',
            .absolutePath = "/x/../y",
            .removedNameGoesAtOnce = true,
            .readOnlyRefusesWriting = true,
            // Removing and renaming change the folder, which a file's access leaves alone.
            .readOnlyRefusesRemoving = false};
  }
  void MakeReadOnly(const std::string& path) override {
    EXPECT_TRUE(files_.SetAccess(Root() + "/" + path, TMemoryFileSystem::TAccess::kReadOnly));
  }
  bool MakeLink(const std::string&, const std::string&, std::string& reason) override {
    reason = "the memory file system has no symbolic links";
    return false;
  }

 private:
  TMemoryFileSystem files_;
  TMemoryFileSystem::TLetterCase letter_case_;
};

class TDiskWorld : public TWorld {
 public:
  TDiskWorld() {
    testing::WriteFile(dir_.File("a.txt"), "abc");
    testing::MakeDirs(dir_.File("sub"));
    EXPECT_TRUE(Files().SetWorkingFolder(dir_.path()));
  }
  TFileSystem& Files() override { return SystemFileSystem(); }
  std::string Root() override { return dir_.path(); }
#ifdef _WIN32
  TTraits Traits() override {
    // Wine keeps the old case on a rename that changes only the case, removes read-only
    // files and renames over them, and keeps a removed file's name until its last handle
    // goes (as Windows did before it took the POSIX way).
    const bool wine = RunsUnderWine();
    return {.foldsCase = true,
            .caseOnlyRenameRecases = !wine,
            .backslashSeparates = true,
            .joinSeparator = '\\',
            .absolutePath = "C:\\x\\..\\y",
            .removedNameGoesAtOnce = !wine,
            .readOnlyRefusesWriting = true,
            .readOnlyRefusesRemoving = !wine};
  }
#else
  TTraits Traits() override {
    // The superuser writes to any file whatever its permissions say.
    const bool permissionsBind = ::geteuid() != 0;
    return {.foldsCase = false,
            .caseOnlyRenameRecases = true,
            .backslashSeparates = false,
            .joinSeparator = '/',
            .absolutePath = "/x/../y",
            .removedNameGoesAtOnce = true,
            .readOnlyRefusesWriting = permissionsBind,
            .readOnlyRefusesRemoving = false};
  }
#endif
  void MakeReadOnly(const std::string& path) override {
    namespace fs = std::filesystem;
    fs::permissions(dir_.File(path),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }
  bool MakeLink(const std::string& target, const std::string& link, std::string& reason) override {
    std::error_code error;
    std::filesystem::create_symlink(target, dir_.File(link), error);
    // Windows lets only privileged users (or developer mode) make symbolic links.
    if (error) reason = "this user may make no symbolic link here: " + error.message();
    return !error;
  }

 private:
  testing::CwdGuard cwd_;  // first in, last out: the working folder comes back last
  testing::TempDir dir_;
};

// One file system to run the contract on, named for the test's name.
struct TWorldKind {
  const char* name;
  std::function<std::unique_ptr<TWorld>()> make;
};

void PrintTo(const TWorldKind& kind, std::ostream* os) {
  *os << kind.name;
}

class FileSystemContract : public ::testing::TestWithParam<TWorldKind> {
 protected:
  FileSystemContract()
      : world_(GetParam().make()), files_(world_->Files()), traits_(world_->Traits()) {}

  std::string Contents(const std::string& path) {
    const auto stream = files_.Open(path, Mode::kRead);
    std::string bytes(static_cast<size_t>(stream->Size()), '\0');
    stream->ReadBuffer(bytes.data(), bytes.size());
    return bytes;
  }
  void Put(const std::string& path, const std::string& bytes) {
    files_.Open(path, Mode::kCreate)->WriteBuffer(bytes.data(), bytes.size());
  }
  std::set<std::string> Names(const std::string& folder) {
    const std::vector<std::string> names = files_.FolderEntries(folder);
    return {names.begin(), names.end()};
  }

  std::unique_ptr<TWorld> world_;
  TFileSystem& files_;
  const TTraits traits_;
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
  EXPECT_EQ(ErrorOf([&] { (void)files_.OpenIfExists("sub"); }), "Cannot open file sub");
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
  std::unique_ptr<TFileStream> before = files_.Open("a.txt", Mode::kRead);
  EXPECT_TRUE(files_.Replace("a.txt", "b.txt"));
  EXPECT_FALSE(files_.Exists("a.txt"));
  EXPECT_TRUE(before->SameFileAs(*files_.Open("b.txt", Mode::kRead)));
  EXPECT_TRUE(files_.SameFile("b.txt", "sub/../b.txt"));
  {
    // A file just made is the file its path opens, and no other: also while it is new.
    const std::unique_ptr<TFileStream> made = files_.Open("new.txt", Mode::kCreateNew);
    const std::unique_ptr<TFileStream> other = files_.Open("new2.txt", Mode::kCreateNew);
    EXPECT_FALSE(made->SameFileAs(*other));
    EXPECT_TRUE(made->SameFileAs(*files_.Open("new.txt", Mode::kRead)));
    EXPECT_FALSE(files_.Open("b.txt", Mode::kRead)->SameFileAs(*made));
    EXPECT_EQ(made->SizeAtOpen(), 0);
  }
  EXPECT_TRUE(files_.Remove("new.txt"));
  EXPECT_TRUE(files_.Remove("new2.txt"));
  EXPECT_FALSE(files_.Replace("missing", "c.txt"));
  EXPECT_FALSE(files_.Replace("b.txt", "sub"));
  EXPECT_FALSE(files_.Replace("b.txt", "missing/x"));
  EXPECT_TRUE(files_.CopyPermissions("b.txt", "sub/../b.txt"));
  EXPECT_EQ(Names("."), (std::set<std::string>{"b.txt", "sub"}));
  EXPECT_FALSE(files_.Remove("sub"));
  EXPECT_FALSE(files_.Remove("missing"));
  EXPECT_TRUE(files_.Remove("b.txt"));
  EXPECT_EQ(before->Size(), 3);  // an open stream keeps its file
  if (traits_.removedNameGoesAtOnce) {
    EXPECT_FALSE(files_.Exists("b.txt"));
  }
  before.reset();
  EXPECT_FALSE(files_.Exists("b.txt"));
}

TEST_P(FileSystemContract, FlushesFoldersAndEverythingWritten) {
  Put("written.txt", "unflushed");
  for (const char* folder : {".", "sub", "sub/"}) {
    EXPECT_TRUE(files_.SyncFolder(folder)) << folder;
    EXPECT_TRUE(files_.SyncWrittenFiles(folder)) << folder;
  }
  EXPECT_TRUE(files_.SyncWrittenFiles("a.txt"));  // a file names its volume as well
  for (const char* missing : {"missing", ""}) {
    EXPECT_FALSE(files_.SyncFolder(missing)) << missing;
    EXPECT_FALSE(files_.SyncWrittenFiles(missing)) << missing;
  }
  EXPECT_EQ(files_.Open("written.txt", Mode::kRead)->Size(), 9);
}

TEST_P(FileSystemContract, RelativePathsFollowTheWorkingFolder) {
  const std::string root = world_->Root();
  const char separator = traits_.joinSeparator;
  EXPECT_EQ(files_.AbsolutePath("a.txt"), root + separator + "a.txt");
  EXPECT_TRUE(files_.IsRelative("a.txt"));
  EXPECT_EQ(files_.AbsolutePath(traits_.absolutePath), traits_.absolutePath);
  EXPECT_FALSE(files_.IsRelative(traits_.absolutePath));
  EXPECT_TRUE(files_.SetWorkingFolder("sub"));
  EXPECT_EQ(files_.WorkingFolder(), root + separator + "sub");
  EXPECT_TRUE(files_.IsFile("../a.txt"));
  EXPECT_FALSE(files_.SetWorkingFolder("../a.txt"));
  EXPECT_FALSE(files_.SetWorkingFolder("missing"));
  EXPECT_EQ(files_.WorkingFolder(), root + separator + "sub");
  EXPECT_TRUE(files_.ProcessRuns(files_.ProcessId()));
}

TEST_P(FileSystemContract, LetterCaseCountsUnlessTheSystemFoldsIt) {
  const bool folds = traits_.foldsCase;
  EXPECT_EQ(files_.Exists("A.TXT"), folds);
  EXPECT_EQ(files_.IsFolder("SUB"), folds);
  EXPECT_EQ(files_.PathKey("SUB/A.TXT") == files_.PathKey("sub/a.txt"), folds);
  EXPECT_EQ(ErrorOf([&] { (void)files_.Open("A.Txt", Mode::kRead); }),
            folds ? "(no error)" : "Cannot open file A.Txt");
  // Where case is folded "A.TXT" is taken, and what is written to it lands in a.txt.
  EXPECT_EQ(ErrorOf([&] { (void)files_.Open("A.TXT", Mode::kCreateNew); }),
            folds ? "Cannot create file A.TXT" : "(no error)");
  Put("A.TXT", "new");
  EXPECT_EQ(Contents("a.txt"), folds ? "new" : "abc");
  EXPECT_EQ(files_.SameFile("a.txt", "A.TXT"), folds);
  EXPECT_EQ(Names("."), folds ? (std::set<std::string>{"a.txt", "sub"})
                              : (std::set<std::string>{"A.TXT", "a.txt", "sub"}));
}

TEST_P(FileSystemContract, ARenameThatChangesOnlyTheLetterCaseKeepsTheOneFile) {
  EXPECT_TRUE(files_.Replace("a.txt", "A.txt"));
  const char* name = traits_.caseOnlyRenameRecases ? "A.txt" : "a.txt";
  EXPECT_EQ(Names("."), (std::set<std::string>{name, "sub"}));
  EXPECT_EQ(Contents("A.txt"), "abc");
}

TEST_P(FileSystemContract, BackslashSeparatesOnlyWhereTheSystemSaysSo) {
  Put("sub\\x.txt", "x");
  if (traits_.backslashSeparates) {
    EXPECT_EQ(Names("sub"), std::set<std::string>{"x.txt"});
    EXPECT_TRUE(files_.IsFile("sub/x.txt"));
    EXPECT_TRUE(files_.IsFolder("sub\\"));
  } else {
    // A name like any other: the file stands beside sub, which stays empty.
    EXPECT_EQ(Names("."), (std::set<std::string>{"a.txt", "sub", "sub\\x.txt"}));
    EXPECT_EQ(Names("sub"), std::set<std::string>{});
    EXPECT_FALSE(files_.IsFolder("sub\\"));
  }
  EXPECT_EQ(Contents("sub\\x.txt"), "x");
}

TEST_P(FileSystemContract, ReadOnlyFilesRefuseWhatTheSystemRefuses) {
  Put("ro.txt", "kept");
  world_->MakeReadOnly("ro.txt");
  const bool refusesWriting = traits_.readOnlyRefusesWriting;
  EXPECT_EQ(Contents("ro.txt"), "kept");
  EXPECT_NE(files_.OpenIfExists("ro.txt"), nullptr);
  EXPECT_EQ(ErrorOf([&] { (void)files_.Open("ro.txt", Mode::kReadWrite); }),
            refusesWriting ? "Cannot open file ro.txt" : "(no error)");
  EXPECT_EQ(ErrorOf([&] { (void)files_.Open("ro.txt", Mode::kCreateKeep); }),
            refusesWriting ? "Cannot create file ro.txt" : "(no error)");
  EXPECT_EQ(ErrorOf([&] { (void)files_.Open("ro.txt", Mode::kCreate); }),
            refusesWriting ? "Cannot create file ro.txt" : "(no error)");
  EXPECT_EQ(Contents("ro.txt"), refusesWriting ? "kept" : "");

  // The file a pending write renames over it, and removing it, change the folder.
  const bool refusesRemoving = traits_.readOnlyRefusesRemoving;
  Put("new.txt", "new");
  EXPECT_EQ(static_cast<bool>(files_.Replace("new.txt", "ro.txt")), !refusesRemoving);
  EXPECT_EQ(files_.Exists("new.txt"), refusesRemoving);
  EXPECT_EQ(static_cast<bool>(files_.Remove("ro.txt")), !refusesRemoving);
}

TEST_P(FileSystemContract, LinksAreToldApartFromWhatTheyName) {
  for (const char* plain : {"a.txt", "sub", "missing", ""}) {
    EXPECT_FALSE(files_.IsLink(plain)) << plain;
  }
  std::string reason;
  if (!world_->MakeLink("a.txt", "link.txt", reason)) GTEST_SKIP() << reason;
  EXPECT_TRUE(files_.IsLink("link.txt"));
  EXPECT_TRUE(files_.IsFile("link.txt"));  // the rest looks through the link
  EXPECT_TRUE(files_.SameFile("link.txt", "a.txt"));
  EXPECT_EQ(Contents("link.txt"), "abc");
  // A rename over the link replaces the link, not the file it names.
  Put("new.txt", "new");
  EXPECT_TRUE(files_.Replace("new.txt", "link.txt"));
  EXPECT_FALSE(files_.IsLink("link.txt"));
  EXPECT_EQ(Contents("link.txt"), "new");
  EXPECT_EQ(Contents("a.txt"), "abc");
}

INSTANTIATE_TEST_SUITE_P(
    Memory, FileSystemContract,
    ::testing::Values(TWorldKind{"CaseKept",
                                 [] {
                                   return std::make_unique<TMemoryWorld>(
                                       TMemoryFileSystem::TLetterCase::kKept);
                                 }},
                      TWorldKind{"CaseFolded",
                                 [] {
                                   return std::make_unique<TMemoryWorld>(
                                       TMemoryFileSystem::TLetterCase::kFolded);
                                 }}),
    [](const ::testing::TestParamInfo<TWorldKind>& info) { return info.param.name; });

// The system file system of the platform built for.
#ifdef _WIN32
constexpr const char* kSystemName = "Win32";
#else
constexpr const char* kSystemName = "Posix";
#endif

INSTANTIATE_TEST_SUITE_P(
    Disk, FileSystemContract,
    ::testing::Values(TWorldKind{kSystemName, [] { return std::make_unique<TDiskWorld>(); }}),
    [](const ::testing::TestParamInfo<TWorldKind>& info) { return info.param.name; });

}  // namespace
}  // namespace skerrow
