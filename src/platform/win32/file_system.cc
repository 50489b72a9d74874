// The file system of Windows, on the Windows API itself rather than the C runtime, whose
// files are text by default, whose sizes are 32-bit and whose rename never replaces.
#include <windows.h>

#include <cstdlib>

#include "platform/file_system.h"
#include "platform/win32/file_stream.h"
#include "platform/win32/path_rules.h"
#include "platform/win32/system_reason.h"
#include "platform/win32/wide_text.h"

namespace skerrow {

namespace {

DWORD AttributesOf(const std::string& path) {
  std::wstring wide;
  if (path.empty() || !WidenText(path, wide)) return INVALID_FILE_ATTRIBUTES;
  return ::GetFileAttributesW(wide.c_str());
}

// The identity of what exists at path (a file or a folder), without opening it for data.
bool IdentityOf(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
  std::wstring wide;
  if (path.empty() || !WidenText(path, wide)) return false;
  HANDLE handle = ::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool known = FileIdentity(handle, info);
  ::CloseHandle(handle);
  return known;
}

// The result of a call of the system that returned done, GetLastError() telling why it failed.
TFileResult ResultOf(BOOL done) {
  return done ? TFileResult() : TFileResult::Failed(SystemReason(::GetLastError()));
}

// path as UTF-16 in wide; false with failed set when no file can have that name.
bool WidePath(const std::string& path, std::wstring& wide, TFileResult& failed) {
  if (!path.empty() && WidenText(path, wide)) return true;
  failed =
      TFileResult::Failed(SystemReason(path.empty() ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_NAME));
  return false;
}

// Nothing at a path that AttributesOf found nothing at.
TFileResult Missing() {
  return TFileResult::Failed(SystemReason(ERROR_PATH_NOT_FOUND));
}

class TWin32FileSystem : public TFileSystem {
 public:
  std::unique_ptr<TFileStream> Open(const std::string& path, TFileStream::Mode mode) override {
    return TWin32FileStream::Open(path, mode);
  }

  std::unique_ptr<TFileStream> OpenIfExists(const std::string& path) override {
    return TWin32FileStream::OpenIfExists(path);
  }

  bool Exists(const std::string& path) override {
    return AttributesOf(path) != INVALID_FILE_ATTRIBUTES;
  }

  bool IsFolder(const std::string& path) override {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  }

  bool IsFile(const std::string& path) override {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
  }

  // A symbolic link or a junction: a reparse point of either kind, to anything or nothing.
  bool IsLink(const std::string& path) override {
    std::wstring wide;
    if (path.empty() || !WidenText(path, wide)) return false;
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW(wide.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    ::FindClose(search);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           (found.dwReserved0 == IO_REPARSE_TAG_SYMLINK ||
            found.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT);
  }

  bool SameFile(const std::string& a, const std::string& b) override {
    BY_HANDLE_FILE_INFORMATION first, second;
    return IdentityOf(a, first) && IdentityOf(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
  }

  TFileResult CreateFolder(const std::string& path) override {
    std::wstring wide;
    TFileResult failed;
    if (!WidePath(path, wide, failed)) return failed;
    return ResultOf(::CreateDirectoryW(wide.c_str(), nullptr));
  }

  TFileResult Replace(const std::string& from, const std::string& to) override {
    std::wstring wideFrom, wideTo;
    TFileResult failed;
    if (!WidePath(from, wideFrom, failed) || !WidePath(to, wideTo, failed)) return failed;
    // Write-through: the rename is on the disk when the call returns.
    return ResultOf(::MoveFileExW(wideFrom.c_str(), wideTo.c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  }

  TFileResult Remove(const std::string& path) override {
    std::wstring wide;
    TFileResult failed;
    if (!WidePath(path, wide, failed)) return failed;
    return ResultOf(::DeleteFileW(wide.c_str()));
  }

  // A rename is written through (Replace above), and NTFS keeps its folders in its journal:
  // there is nothing left for a flush of the folder to do.
  TFileResult SyncFolder(const std::string& folder) override {
    const DWORD attributes = AttributesOf(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES) return Missing();
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      return TFileResult::Failed(SystemReason(ERROR_DIRECTORY));
    }
    return TFileResult();
  }

  // Windows flushes a whole volume only for an administrator: each file that this process
  // wrote and did not flush is flushed instead. One that is gone since (renamed or removed)
  // has nothing left to lose under its old name.
  TFileResult SyncWrittenFiles(const std::string& path) override {
    if (AttributesOf(path) == INVALID_FILE_ATTRIBUTES) return Missing();
    TFileResult result;
    for (const std::wstring& path : TakeUnflushedFiles()) {
      HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle == INVALID_HANDLE_VALUE) continue;
      const TFileResult flushed = ResultOf(::FlushFileBuffers(handle));
      ::CloseHandle(handle);
      if (!flushed && result) result = flushed;
    }
    return result;
  }

  // A Windows file has no permission bits to carry over.
  TFileResult CopyPermissions(const std::string&, const std::string&) override {
    return TFileResult();
  }

  std::vector<std::string> FolderEntries(const std::string& folder) override {
    std::vector<std::string> names;
    std::wstring pattern;
    if (folder.empty() || !WidenText(folder, pattern)) return names;
    if (pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") names.push_back(NarrowText(name));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
  }

  std::string WorkingFolder() override {
    const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
    if (size == 0) return std::string();
    std::wstring folder(size, L'\0');
    const DWORD length = ::GetCurrentDirectoryW(size, folder.data());
    if (length == 0 || length >= size) return std::string();
    folder.resize(length);
    return NarrowText(folder);
  }

  TFileResult SetWorkingFolder(const std::string& path) override {
    std::wstring wide;
    TFileResult failed;
    if (!WidePath(path, wide, failed)) return failed;
    return ResultOf(::SetCurrentDirectoryW(wide.c_str()));
  }

  std::string AbsolutePath(const std::string& path) override {
    return AbsoluteWindowsPath(path, WorkingFolder());
  }

  bool IsRelative(const std::string& path) override { return IsRelativeWindowsPath(path); }

  std::string PathKey(const std::string& path) override {
    return WindowsPathKey(AbsolutePath(path));
  }

  std::string HomeFolder() override {
    // The wide variable: the narrow one holds the ANSI code page's bytes, not UTF-8, and loses
    // every letter of a user name that the code page lacks.
    const wchar_t* home = ::_wgetenv(L"USERPROFILE");
    return home != nullptr ? NarrowText(home) : std::string();
  }

  uint64_t ProcessId() override { return ::GetCurrentProcessId(); }

  bool ProcessRuns(uint64_t id) override {
    if (id == 0 || id > 0xFFFFFFFFu) return false;
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE,
                                   static_cast<DWORD>(id));
    // A process this one may not look at still runs; only a missing one has ended.
    if (process == nullptr) return ::GetLastError() != ERROR_INVALID_PARAMETER;
    const bool runs = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return runs;
  }
};

}  // namespace

TFileSystem& SystemFileSystem() {
  static TWin32FileSystem system;
  return system;
}

}  // namespace skerrow
