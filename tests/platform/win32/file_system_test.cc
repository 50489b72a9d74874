// The Windows file system on the real disk: binary files, share modes, 64-bit sizes, identity,
// replacing renames, UTF-8 names, and how Windows reads and compares paths.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/caught_error.h"
#include "platform/error.h"
#include "platform/error_reasons.h"
#include "platform/file_system.h"
#include "platform/win32/path_rules.h"
#include "platform/win32/system_reason.h"
#include "support/error_of.h"
#include "support/temp_dir.h"

namespace skerrow {
namespace {

using testing::CaughtError;
using testing::ErrorOf;
using testing::TCaughtError;
using Mode = TFileStream::Mode;

// A reason in the system's own words, as errors carry them: one line, no final period, and not
// opening with a capital unless the word is all capitals. (Windows and Wine word them
// differently, so only their shape can be checked.)
::testing::AssertionResult IsSystemReason(const std::string& reason) {
  const bool shaped = !reason.empty() && reason.find_first_of("\r\n") == std::string::npos &&
                      reason.back() != '.' && reason.back() != ' ' &&
                      !(reason.size() > 1 && std::isupper(static_cast<unsigned char>(reason[0])) &&
                        std::islower(static_cast<unsigned char>(reason[1])));
  if (shaped) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "not a reason: \"" << reason << '"';
}

// A scratch folder whose files are written and read through the file system under test.
class Scratch : public testing::TempDir {
 public:
  void Write(const std::string& name, const std::string& bytes) {
    SystemFileSystem().Open(File(name), Mode::kCreate)->WriteBuffer(bytes.data(), bytes.size());
  }
  std::string Read(const std::string& name) {
    auto stream = SystemFileSystem().Open(File(name), Mode::kRead);
    std::string bytes(static_cast<size_t>(stream->Size()), '\0');
    stream->ReadBuffer(bytes.data(), bytes.size());
    return bytes;
  }
};

TEST(Win32FileSystem, FilesAreBinary) {
  Scratch dir;
  // A text-mode runtime would write CR LF for LF and stop reading at ^Z.
  const std::string bytes("line\nnext\r\n\x1a after\0end", 24);
  dir.Write("bin", bytes);
  EXPECT_EQ(dir.Read("bin"), bytes);
  EXPECT_EQ(SystemFileSystem().Open(dir.File("bin"), Mode::kRead)->SizeAtOpen(), 24);
}

TEST(Win32FileSystem, OpenErrorsNameThePath) {
  Scratch dir;
  TFileSystem& files = SystemFileSystem();
  dir.Write("there", "x");
  const std::string missing = dir.File("missing");
  const struct {
    std::string path;
    Mode mode;
    std::string error;
    const char* reason;  // none: the system's own words
  } cases[] = {
      {missing, Mode::kRead, "Cannot open file " + missing, nullptr},
      {missing, Mode::kReadWrite, "Cannot open file " + missing, nullptr},
      // Windows refuses a folder as "access denied"; the reason says what it is instead.
      {dir.path(), Mode::kRead, "Cannot open file " + dir.path(), reasons::kIsAFolder},
      {dir.path(), Mode::kCreate, "Cannot create file " + dir.path(), reasons::kIsAFolder},
      {dir.path(), Mode::kCreateKeep, "Cannot create file " + dir.path(), reasons::kIsAFolder},
      {dir.File("there"), Mode::kCreateNew, "Cannot create file " + dir.File("there"), nullptr},
      {dir.File("no\\such\\folder"), Mode::kCreate,
       "Cannot create file " + dir.File("no\\such\\folder"), nullptr},
      // A device is no file, whatever folder it is named in.
      {"NUL", Mode::kCreate, "Cannot create file NUL", reasons::kNotADiskFile},
      // Bytes that are not UTF-8, and a NUL, name no file rather than some other one.
      {dir.File("bad\xff"), Mode::kCreate, "Cannot create file " + dir.File("bad\xff"), nullptr},
      // (The message, a C string, ends at the NUL.)
      {dir.File(std::string("there\0x", 7)), Mode::kCreate,
       "Cannot create file " + dir.File("there"), nullptr},
      {"", Mode::kRead, "Cannot open file ", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const TCaughtError error = CaughtError([&] { (void)files.Open(c.path, c.mode); });
    EXPECT_EQ(error.Message, c.error);
    EXPECT_EQ(error.Path, c.path);
    if (c.reason != nullptr) {
      EXPECT_EQ(error.Reason, c.reason);
    } else {
      EXPECT_TRUE(IsSystemReason(error.Reason));
    }
  }
  EXPECT_EQ(dir.Read("there"), "x");
  EXPECT_FALSE(files.Exists(dir.File("bad")));
}

TEST(Win32FileSystem, OpenIfExistsTellsMissingFromUnreadable) {
  Scratch dir;
  TFileSystem& files = SystemFileSystem();
  dir.Write("there", "abc");
  EXPECT_EQ(files.OpenIfExists(dir.File("missing")), nullptr);
  EXPECT_EQ(files.OpenIfExists(dir.File("no\\folder\\x")), nullptr);
  EXPECT_EQ(files.OpenIfExists(dir.File("there"))->Size(), 3);
  EXPECT_EQ(ErrorOf([&] { (void)files.OpenIfExists(dir.path()); }),
            "Cannot open file " + dir.path());
}

// The reasons Windows gives in words of their own, whatever language or wording the system
// has; the system's own words otherwise.
TEST(Win32FileSystem, ReasonsForTheCodesOfTheSystem) {
  const struct {
    DWORD code;
    const char* reason;
  } cases[] = {
      {ERROR_SHARING_VIOLATION, "it is in use by another program"},
      {ERROR_LOCK_VIOLATION, "it is in use by another program"},
      {ERROR_DISK_FULL, "no space left on device"},
      {ERROR_HANDLE_DISK_FULL, "no space left on device"},
      {ERROR_ACCESS_DENIED, "access is denied"},
  };
  for (const auto& c : cases) EXPECT_EQ(SystemReason(c.code), c.reason) << c.code;
  for (DWORD code : {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_INVALID_NAME,
                     ERROR_FILE_EXISTS, ERROR_WRITE_PROTECT}) {
    EXPECT_TRUE(IsSystemReason(SystemReason(code))) << code;
  }
  EXPECT_NE(SystemReason(ERROR_FILE_NOT_FOUND), SystemReason(ERROR_PATH_NOT_FOUND));
}

// A file another program holds open without sharing: every open of it says so, and a
// composed message reads as a person would want it.
TEST(Win32FileSystem, AFileHeldOpenIsInUseByAnotherProgram) {
  Scratch dir;
  TFileSystem& files = SystemFileSystem();
  dir.Write("held.dat", "data");
  const std::string path = dir.File("held.dat");
  const auto held = files.Open(path, Mode::kReadWrite);  // no sharing
  const struct {
    Mode mode;
    std::string error;
  } cases[] = {
      {Mode::kRead, "Cannot open file " + path},
      {Mode::kReadWrite, "Cannot open file " + path},
      {Mode::kCreate, "Cannot create file " + path},
      {Mode::kCreateKeep, "Cannot create file " + path},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CaughtError([&] { (void)files.Open(path, c.mode); }),
              (TCaughtError{c.error, path, reasons::kInUse}));
  }
  try {
    (void)files.Open(path, Mode::kRead);
  } catch (const Error& e) {
    EXPECT_EQ(FullMessage(e), "Cannot open file " + path + ": it is in use by another program");
  }
  // A rename over it fails too, and says why.
  dir.Write("other", "new");
  const TFileResult over = files.Replace(dir.File("other"), path);
  EXPECT_FALSE(over);
  EXPECT_TRUE(IsSystemReason(over.Reason())) << over.Reason();
}

TEST(Win32FileSystem, CreateModes) {
  Scratch dir;
  TFileSystem& files = SystemFileSystem();
  dir.Write("f", "old contents");
  files.Open(dir.File("f"), Mode::kCreateKeep);
  EXPECT_EQ(dir.Read("f"), "old contents");
  {
    auto stream = files.Open(dir.File("f"), Mode::kCreate);
    EXPECT_EQ(stream->SizeAtOpen(), 0);
  }
  EXPECT_EQ(dir.Read("f"), "");
  files.Open(dir.File("new"), Mode::kCreateNew)->WriteBuffer("n", 1);
  EXPECT_EQ(dir.Read("new"), "n");
}

TEST(Win32FileSystem, ReadWriteHoldsTheFileWithNoSharing) {
  Scratch dir;
  TFileSystem& files = SystemFileSystem();
  dir.Write("source.dat", "data");
  {
    auto held = files.Open(dir.File("source.dat"), Mode::kReadWrite);
    const std::string path = dir.File("source.dat");
    EXPECT_EQ(ErrorOf([&] { (void)files.Open(path, Mode::kRead); }), "Cannot open file " + path);
    EXPECT_EQ(ErrorOf([&] { (void)files.Open(path, Mode::kCreate); }),
              "Cannot create file " + path);
    EXPECT_EQ(held->Size(), 4);
    // Looking at it is no sharing: a rebuild still finds out that its output is its source.
    EXPECT_TRUE(files.Exists(path));
    EXPECT_TRUE(files.IsFile(path));
    EXPECT_TRUE(files.SameFile(path, dir.File("SOURCE.dat")));
  }
  // Readers and a writer may share a file, as on POSIX.
  auto writer = files.Open(dir.File("source.dat"), Mode::kCreateKeep);
  auto reader = files.Open(dir.File("source.dat"), Mode::kRead);
  writer->WriteBuffer("DA", 2);
  char bytes[4];
  reader->ReadBuffer(bytes, 4);
  EXPECT_EQ(std::string(bytes, 4), "DAta");
}

TEST(Win32FileSystem, CloseReleasesTheFileAtOnce) {
  Scratch dir;
  TFileSystem& files = SystemFileSystem();
  auto held = files.Open(dir.File("f"), Mode::kCreate);
  held->WriteBuffer("abc", 3);
  held->Close();
  held->Close();  // once closed, closing again does nothing
  EXPECT_EQ(files.Open(dir.File("f"), Mode::kReadWrite)->Size(), 3);
  EXPECT_TRUE(files.Replace(dir.File("f"), dir.File("g")));
  EXPECT_FALSE(files.IsLink(dir.File("g")));
  EXPECT_FALSE(files.IsLink(dir.path()));
  EXPECT_FALSE(files.IsLink(dir.File("missing")));
}

TEST(Win32FileSystem, ReadsStopAtTheEndAndExactReadsFail) {
  Scratch dir;
  dir.Write("short", "abc");
  auto stream = SystemFileSystem().Open(dir.File("short"), Mode::kRead);
  char bytes[8];
  EXPECT_EQ(stream->Read(bytes, 8), 3u);
  EXPECT_EQ(stream->Read(bytes, 8), 0u);
  stream->Seek(1);
  EXPECT_EQ(ErrorOf([&] { stream->ReadBuffer(bytes, 3); }), "Stream read error");
}

TEST(Win32FileSystem, PositionsAndSizesPast4GiB) {
  Scratch dir;
  auto stream = SystemFileSystem().Open(dir.File("big"), Mode::kCreate);
  const int64_t past = (int64_t{1} << 32) + 10;
  stream->Truncate(past + 6);
  EXPECT_EQ(stream->Size(), past + 6);
  stream->Seek(past);
  stream->WriteBuffer("marker", 6);
  EXPECT_EQ(stream->Position(), past + 6);
  char bytes[6];
  stream->Seek(past);
  stream->ReadBuffer(bytes, 6);
  EXPECT_EQ(std::string(bytes, 6), "marker");
  // The same offset modulo 4 GiB holds nothing.
  stream->Seek(10);
  stream->ReadBuffer(bytes, 6);
  EXPECT_EQ(std::string(bytes, 6), std::string(6, '\0'));
  stream->Truncate(0);
  EXPECT_EQ(stream->Size(), 0);
}

TEST(Win32FileSystem, IdentityIgnoresHowThePathIsSpelt) {
  Scratch dir;
  TFileSystem& files = SystemFileSystem();
  dir.Write("Menu.DAT", "m");
  dir.Write("other.dat", "o");
  EXPECT_TRUE(files.SameFile(dir.File("Menu.DAT"), dir.File("menu.dat")));
  EXPECT_TRUE(files.SameFile(dir.File("Menu.DAT"), dir.path() + "/./MENU.dat"));
  EXPECT_FALSE(files.SameFile(dir.File("Menu.DAT"), dir.File("other.dat")));
  EXPECT_FALSE(files.SameFile(dir.File("Menu.DAT"), dir.File("missing")));
  auto first = files.Open(dir.File("Menu.DAT"), Mode::kRead);
  auto second = files.Open(dir.File("MENU.dat"), Mode::kRead);
  auto other = files.Open(dir.File("other.dat"), Mode::kRead);
  EXPECT_TRUE(first->SameFileAs(*second));
  EXPECT_FALSE(first->SameFileAs(*other));
}

TEST(Win32FileSystem, ReplaceRenamesOverAnExistingFile) {
  Scratch dir;
  TFileSystem& files = SystemFileSystem();
  dir.Write("old", "old");
  dir.Write("new", "new");
  EXPECT_TRUE(files.Replace(dir.File("new"), dir.File("old")));
  EXPECT_EQ(dir.Read("old"), "new");
  EXPECT_FALSE(files.Exists(dir.File("new")));
  EXPECT_FALSE(files.Replace(dir.File("new"), dir.File("old")));
}

TEST(Win32FileSystem, FoldersAndRemoval) {
  Scratch dir;
  TFileSystem& files = SystemFileSystem();
  const std::string sub = dir.File("sub");
  EXPECT_TRUE(files.CreateFolder(sub));
  EXPECT_FALSE(files.CreateFolder(sub));
  EXPECT_TRUE(files.IsFolder(sub));
  EXPECT_FALSE(files.IsFile(sub));
  dir.Write("sub\\f", "");
  EXPECT_TRUE(files.IsFile(sub + "\\f"));
  EXPECT_TRUE(files.Remove(sub + "\\f"));
  EXPECT_FALSE(files.Remove(sub + "\\f"));
  EXPECT_FALSE(files.Exists(sub + "\\f"));
  EXPECT_TRUE(files.CopyPermissions(sub, sub));
}

TEST(Win32FileSystem, NamesAreUtf8) {
  Scratch dir;
  TFileSystem& files = SystemFileSystem();
  const std::string name = "\xe3\x83\xa2\xe3\x83\x88.dat";  // モト.dat
  dir.Write(name, "moto");
  EXPECT_EQ(files.FolderEntries(dir.path()), std::vector<std::string>{name});
  // The same name as UTF-16, through the system's own call.
  const std::wstring wide = L"\u30e2\u30c8.dat";
  const std::string folder = dir.path();  // ASCII: the temporary folder's name
  const DWORD attributes =
      ::GetFileAttributesW((std::wstring(folder.begin(), folder.end()) + L"\\" + wide).c_str());
  EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(dir.Read(name), "moto");
}

TEST(Win32FileSystem, WorkingFolderBelongsToTheProcess) {
  Scratch dir;
  TFileSystem& files = SystemFileSystem();
  const std::string saved = files.WorkingFolder();
  const std::string folder = dir.File("\xc3\xa9tape");  // étape
  ASSERT_TRUE(files.CreateFolder(folder));
  ASSERT_TRUE(files.SetWorkingFolder(folder));
  EXPECT_EQ(files.WorkingFolder(), folder);
  files.Open("rel.txt", Mode::kCreate)->WriteBuffer("r", 1);
  EXPECT_EQ(files.AbsolutePath("rel.txt"), folder + "\\rel.txt");
  EXPECT_EQ(files.PathKey("REL.TXT"), files.PathKey(folder + "\\rel.txt"));
  EXPECT_FALSE(files.SetWorkingFolder(dir.File("missing")));
  ASSERT_TRUE(files.SetWorkingFolder(saved));
  EXPECT_EQ(dir.Read("\xc3\xa9tape\\rel.txt"), "r");
}

TEST(Win32FileSystem, ProcessesThatRunAndThatEnded) {
  TFileSystem& files = SystemFileSystem();
  EXPECT_TRUE(files.ProcessRuns(files.ProcessId()));
  EXPECT_FALSE(files.ProcessRuns(0));
  // This test program itself, run to list no tests, has ended once it is waited for.
  wchar_t self[MAX_PATH];
  ASSERT_GT(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=None.None";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child = {};
  ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                               nullptr, nullptr, &startup, &child));
  ::WaitForSingleObject(child.hProcess, INFINITE);
  ::CloseHandle(child.hThread);
  ::CloseHandle(child.hProcess);
  EXPECT_FALSE(files.ProcessRuns(child.dwProcessId));
}

TEST(Win32Paths, AbsolutePaths) {
  const struct {
    const char* path;
    const char* working;
    const char* absolute;
  } cases[] = {
      {"C:\\x\\y", "D:\\w", "C:\\x\\y"},
      {"c:/x", "D:\\w", "c:/x"},
      {"\\\\server\\share\\x", "C:\\w", "\\\\server\\share\\x"},
      {"//server/share/x", "C:\\w", "//server/share/x"},
      {"\\x", "D:\\w\\v", "D:\\x"},
      {"/x", "D:\\w", "D:/x"},
      {"\\x", "\\\\server\\share\\w", "\\\\server\\share\\x"},
      {"x\\y", "C:\\w", "C:\\w\\x\\y"},
      {"x", "C:\\", "C:\\x"},
      {"..\\x", "C:\\w", "C:\\w\\..\\x"},
      {"C:x", "C:\\w", "C:\\w\\x"},
      {"c:x", "C:\\w", "C:\\w\\x"},
      {"", "C:\\w", "C:\\w\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AbsoluteWindowsPath(c.path, c.working), c.absolute) << c.path << " in " << c.working;
  }
  // Another drive's relative path is taken against that drive's own working folder, which is
  // its root or a folder on it.
  const std::string other = AbsoluteWindowsPath("Q:x", "C:\\w");
  EXPECT_EQ(other.substr(0, 3), "Q:\\");
  EXPECT_EQ(other.substr(other.size() - 2), "\\x");
}

TEST(Win32Paths, RelativeMeansNoRootAndNoDrive) {
  const struct {
    const char* path;
    bool relative;
  } cases[] = {
      {"x", true},
      {"x\\y", true},
      {"..\\x", true},
      {"", true},
      {"\\x", false},
      {"/x", false},
      {"C:x", false},
      {"C:", false},
      {"c:\\x", false},
      {"C:/x", false},
      {"\\\\srv\\share", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsRelativeWindowsPath(c.path), c.relative) << c.path;
}

TEST(Win32Paths, KeysCompareAsWindowsDoes) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"C:\\Out\\TGA\\00000000.tga", "c:/out/tga/00000000.TGA", true},
      {"C:\\out\\q.TGA", "C:\\out\\q.tga.", true},
      {"C:\\out\\name . .", "C:\\out\\NAME", true},
      {"C:\\out. \\x", "C:\\out\\x", true},
      {"C:\\out\\\\x\\", "C:\\out\\x", true},
      {"C:\\out\\\xc3\xa9t\xc3\xa9", "C:\\OUT\\\xc3\x89T\xc3\x89", true},  // été, ÉTÉ
      {"\\\\srv\\share\\x", "\\\\SRV\\Share\\X", true},
      {"C:\\out\\a.tga", "C:\\out\\a.tg", false},
      {"C:\\out\\a b", "C:\\out\\ab", false},
      {"\\\\srv\\share\\x", "\\srv\\share\\x", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WindowsPathKey(c.a) == WindowsPathKey(c.b), c.same) << c.a << " vs " << c.b;
  }
}

}  // namespace
}  // namespace skerrow
