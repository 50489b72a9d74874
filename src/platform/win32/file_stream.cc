#include "platform/win32/file_stream.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/error.h"
#include "platform/error_reasons.h"
#include "platform/win32/system_reason.h"
#include "platform/win32/wide_text.h"

namespace skerrow {

namespace {

// What other openers may do while the file is open. A reader lets everyone in, as a POSIX
// reader would; a writer lets others read and rename over it. An existing file opened for
// reading and writing is held with no sharing: nobody else can open it meanwhile, so a rebuild
// that would write over the very package it reads fails before it writes a byte.
DWORD ShareOf(TFileStream::Mode mode) {
  switch (mode) {
    case TFileStream::Mode::kRead:
      return FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    case TFileStream::Mode::kReadWrite:
      return 0;
    default:
      return FILE_SHARE_READ | FILE_SHARE_DELETE;
  }
}

DWORD DispositionOf(TFileStream::Mode mode) {
  switch (mode) {
    case TFileStream::Mode::kRead:
    case TFileStream::Mode::kReadWrite:
      return OPEN_EXISTING;
    case TFileStream::Mode::kCreateNew:
      return CREATE_NEW;
    default:
      // kCreate truncates after the open: CREATE_ALWAYS would refuse a hidden file and
      // replace the attributes of any other.
      return OPEN_ALWAYS;
  }
}

[[noreturn]] void ThrowModeError(const std::string& path, TFileStream::Mode mode,
                                 const std::string& reason) {
  if (mode == TFileStream::Mode::kRead || mode == TFileStream::Mode::kReadWrite) {
    ThrowCannotOpen(path, reason);
  }
  ThrowCannotCreate(path, reason);
}

// Why no file could be opened at a path: one the system cannot name, or nothing there.
std::string UnnamedReason(const std::string& path) {
  return SystemReason(path.empty() ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_NAME);
}

OVERLAPPED At(int64_t position) {
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(static_cast<uint64_t>(position));
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(position) >> 32);
  return at;
}

// The files written and closed without a flush since TakeUnflushedFiles last took them.
std::mutex unflushed_mutex;
std::vector<std::wstring> unflushed_files;

// One call moves at most this much: DWORD counts, kept well below their limit.
constexpr size_t kLargestTransfer = 1 << 30;

// Why an open failed: the system's code, and the reason to show for it.
struct TOpenFailure {
  DWORD Code = 0;
  std::string Reason;
};

// Opens the file; INVALID_HANDLE_VALUE with failure set when that fails, and for anything that
// is not a file on a disk (a folder, a device such as "NUL").
HANDLE OpenHandle(const std::wstring& widePath, TFileStream::Mode mode, TOpenFailure& failure) {
  const DWORD access =
      mode == TFileStream::Mode::kRead ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  HANDLE handle = ::CreateFileW(widePath.c_str(), access, ShareOf(mode), nullptr,
                                DispositionOf(mode), FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    failure.Code = ::GetLastError();
    // A folder refuses to open as a file with "access denied", which would send the user
    // looking at permissions.
    const DWORD attributes = ::GetFileAttributesW(widePath.c_str());
    const bool folder =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    failure.Reason = failure.Code == ERROR_ACCESS_DENIED && folder
                         ? std::string(reasons::kIsAFolder)
                         : SystemReason(failure.Code);
    return handle;
  }
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    failure = {ERROR_ACCESS_DENIED, reasons::kNotADiskFile};
    return INVALID_HANDLE_VALUE;
  }
  return handle;
}

}  // namespace

std::vector<std::wstring> TakeUnflushedFiles() {
  const std::lock_guard<std::mutex> lock(unflushed_mutex);
  return std::exchange(unflushed_files, {});
}

bool FileIdentity(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
  return ::GetFileInformationByHandle(handle, &info) != 0;
}

std::unique_ptr<TWin32FileStream> TWin32FileStream::Open(const std::string& path, Mode mode) {
  std::wstring widePath;
  if (path.empty() || !WidenText(path, widePath)) ThrowModeError(path, mode, UnnamedReason(path));
  TOpenFailure failure;
  HANDLE handle = OpenHandle(widePath, mode, failure);
  if (handle == INVALID_HANDLE_VALUE) ThrowModeError(path, mode, failure.Reason);
  return Adopt(path, handle, mode);
}

std::unique_ptr<TWin32FileStream> TWin32FileStream::OpenIfExists(const std::string& path) {
  std::wstring widePath;
  if (path.empty() || !WidenText(path, widePath)) return nullptr;
  TOpenFailure failure;
  HANDLE handle = OpenHandle(widePath, Mode::kRead, failure);
  if (handle == INVALID_HANDLE_VALUE) {
    if (failure.Code == ERROR_FILE_NOT_FOUND || failure.Code == ERROR_PATH_NOT_FOUND ||
        failure.Code == ERROR_INVALID_NAME) {
      return nullptr;
    }
    ThrowCannotOpen(path, failure.Reason);
  }
  return Adopt(path, handle, Mode::kRead);
}

std::unique_ptr<TWin32FileStream> TWin32FileStream::Adopt(const std::string& path, HANDLE handle,
                                                          Mode mode) {
  BY_HANDLE_FILE_INFORMATION info = {};
  LARGE_INTEGER size = {};
  std::string reason;
  if (!FileIdentity(handle, info)) {
    reason = SystemReason(::GetLastError());
  } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    reason = reasons::kIsAFolder;
  } else if (!::GetFileSizeEx(handle, &size)) {
    reason = SystemReason(::GetLastError());
  } else if (mode == Mode::kCreate && size.QuadPart != 0) {
    LARGE_INTEGER start = {};
    if (!::SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) || !::SetEndOfFile(handle)) {
      reason = SystemReason(::GetLastError());
    }
    size.QuadPart = 0;
  }
  if (!reason.empty()) {
    ::CloseHandle(handle);
    ThrowModeError(path, mode, reason);
  }
  return std::unique_ptr<TWin32FileStream>(new TWin32FileStream(path, handle, size.QuadPart, info));
}

TWin32FileStream::TWin32FileStream(const std::string& path, HANDLE handle, int64_t size,
                                   const BY_HANDLE_FILE_INFORMATION& info)
    : TFileStream(path, size),
      handle_(handle),
      volume_(info.dwVolumeSerialNumber),
      index_((static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow) {}

TWin32FileStream::~TWin32FileStream() {
  if (handle_ == INVALID_HANDLE_VALUE) return;
  NoteUnflushed();
  ::CloseHandle(handle_);
}

void TWin32FileStream::NoteUnflushed() {
  if (!unflushed_) return;
  // The path the handle has now, whatever working folder the stream was opened against.
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = ::GetFinalPathNameByHandleW(handle_, path.data(), MAX_PATH, FILE_NAME_NORMALIZED);
  if (length >= MAX_PATH) {
    path.resize(length);
    length = ::GetFinalPathNameByHandleW(handle_, path.data(), length, FILE_NAME_NORMALIZED);
  }
  if (length == 0 || length >= path.size()) return;
  path.resize(length);
  const std::lock_guard<std::mutex> lock(unflushed_mutex);
  unflushed_files.push_back(std::move(path));
}

size_t TWin32FileStream::Read(void* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    OVERLAPPED at = At(position_);
    const DWORD want = static_cast<DWORD>(std::min(count - done, kLargestTransfer));
    DWORD got = 0;
    if (!::ReadFile(handle_, static_cast<char*>(buffer) + done, want, &got, &at)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_HANDLE_EOF) break;
      FailRead(SystemReason(error));
    }
    if (got == 0) break;
    done += got;
    position_ += got;
  }
  return done;
}

void TWin32FileStream::WriteBuffer(const void* buffer, size_t count) {
  unflushed_ = unflushed_ || count > 0;
  size_t done = 0;
  while (done < count) {
    OVERLAPPED at = At(position_);
    const DWORD want = static_cast<DWORD>(std::min(count - done, kLargestTransfer));
    DWORD put = 0;
    if (!::WriteFile(handle_, static_cast<const char*>(buffer) + done, want, &put, &at)) {
      FailWrite(SystemReason(::GetLastError()));
    }
    if (put == 0) FailWrite(std::string());
    done += put;
    position_ += put;
  }
}

int64_t TWin32FileStream::Size() const {
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(handle_, &size)) FailRead(SystemReason(::GetLastError()));
  return size.QuadPart;
}

void TWin32FileStream::Truncate(int64_t size) {
  LARGE_INTEGER end;
  end.QuadPart = size < 0 ? 0 : size;
  unflushed_ = true;
  if (!::SetFilePointerEx(handle_, end, nullptr, FILE_BEGIN) || !::SetEndOfFile(handle_)) {
    FailWrite(SystemReason(::GetLastError()));
  }
}

void TWin32FileStream::Sync() {
  if (!::FlushFileBuffers(handle_)) FailWrite(SystemReason(::GetLastError()));
  unflushed_ = false;
}

void TWin32FileStream::Close() {
  if (handle_ == INVALID_HANDLE_VALUE) return;
  NoteUnflushed();
  const bool closed = ::CloseHandle(handle_) != 0;
  const DWORD error = ::GetLastError();
  handle_ = INVALID_HANDLE_VALUE;
  if (!closed) FailWrite(SystemReason(error));
}

bool TWin32FileStream::SameFileAs(const TFileStream& other) const {
  const auto* file = dynamic_cast<const TWin32FileStream*>(&other);
  return file != nullptr && file->volume_ == volume_ && file->index_ == index_;
}

}  // namespace skerrow
