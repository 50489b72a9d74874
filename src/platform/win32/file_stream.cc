#include "platform/win32/file_stream.h"

#include <algorithm>

#include "platform/error.h"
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

[[noreturn]] void ThrowModeError(const std::string& path, TFileStream::Mode mode) {
  if (mode == TFileStream::Mode::kRead || mode == TFileStream::Mode::kReadWrite) {
    ThrowCannotOpen(path);
  }
  ThrowCannotCreate(path);
}

OVERLAPPED At(int64_t position) {
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(static_cast<uint64_t>(position));
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(position) >> 32);
  return at;
}

// One call moves at most this much: DWORD counts, kept well below their limit.
constexpr size_t kLargestTransfer = 1 << 30;

// Opens the file; INVALID_HANDLE_VALUE with the system's error in GetLastError() when that
// fails, and for anything that is not a file on a disk (a folder, a device such as "NUL").
HANDLE OpenHandle(const std::wstring& widePath, TFileStream::Mode mode) {
  const DWORD access =
      mode == TFileStream::Mode::kRead ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  HANDLE handle = ::CreateFileW(widePath.c_str(), access, ShareOf(mode), nullptr,
                                DispositionOf(mode), FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return handle;
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    ::SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  return handle;
}

}  // namespace

bool FileIdentity(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
  return ::GetFileInformationByHandle(handle, &info) != 0;
}

std::unique_ptr<TWin32FileStream> TWin32FileStream::Open(const std::string& path, Mode mode) {
  std::wstring widePath;
  if (path.empty() || !WidenText(path, widePath)) ThrowModeError(path, mode);
  HANDLE handle = OpenHandle(widePath, mode);
  if (handle == INVALID_HANDLE_VALUE) ThrowModeError(path, mode);
  return Adopt(path, handle, mode);
}

std::unique_ptr<TWin32FileStream> TWin32FileStream::OpenIfExists(const std::string& path) {
  std::wstring widePath;
  if (path.empty() || !WidenText(path, widePath)) return nullptr;
  HANDLE handle = OpenHandle(widePath, Mode::kRead);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
        error == ERROR_INVALID_NAME) {
      return nullptr;
    }
    ThrowCannotOpen(path);
  }
  return Adopt(path, handle, Mode::kRead);
}

std::unique_ptr<TWin32FileStream> TWin32FileStream::Adopt(const std::string& path, HANDLE handle,
                                                          Mode mode) {
  BY_HANDLE_FILE_INFORMATION info = {};
  LARGE_INTEGER size = {};
  const bool folder =
      !FileIdentity(handle, info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  bool usable = !folder && ::GetFileSizeEx(handle, &size) != 0;
  if (usable && mode == Mode::kCreate && size.QuadPart != 0) {
    LARGE_INTEGER start = {};
    usable = ::SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) && ::SetEndOfFile(handle);
    size.QuadPart = 0;
  }
  if (!usable) {
    ::CloseHandle(handle);
    ThrowModeError(path, mode);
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
  if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
}

size_t TWin32FileStream::Read(void* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    OVERLAPPED at = At(position_);
    const DWORD want = static_cast<DWORD>(std::min(count - done, kLargestTransfer));
    DWORD got = 0;
    if (!::ReadFile(handle_, static_cast<char*>(buffer) + done, want, &got, &at)) {
      if (::GetLastError() == ERROR_HANDLE_EOF) break;
      ThrowReadError();
    }
    if (got == 0) break;
    done += got;
    position_ += got;
  }
  return done;
}

void TWin32FileStream::WriteBuffer(const void* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    OVERLAPPED at = At(position_);
    const DWORD want = static_cast<DWORD>(std::min(count - done, kLargestTransfer));
    DWORD put = 0;
    if (!::WriteFile(handle_, static_cast<const char*>(buffer) + done, want, &put, &at) ||
        put == 0) {
      ThrowWriteError();
    }
    done += put;
    position_ += put;
  }
}

int64_t TWin32FileStream::Size() const {
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(handle_, &size)) ThrowReadError();
  return size.QuadPart;
}

void TWin32FileStream::Truncate(int64_t size) {
  LARGE_INTEGER end;
  end.QuadPart = size < 0 ? 0 : size;
  if (!::SetFilePointerEx(handle_, end, nullptr, FILE_BEGIN) || !::SetEndOfFile(handle_)) {
    ThrowWriteError();
  }
}

void TWin32FileStream::Sync() {
  if (!::FlushFileBuffers(handle_)) ThrowWriteError();
}

void TWin32FileStream::Close() {
  if (handle_ == INVALID_HANDLE_VALUE) return;
  const bool closed = ::CloseHandle(handle_) != 0;
  handle_ = INVALID_HANDLE_VALUE;
  if (!closed) ThrowWriteError();
}

bool TWin32FileStream::SameFileAs(const TFileStream& other) const {
  const auto* file = dynamic_cast<const TWin32FileStream*>(&other);
  return file != nullptr && file->volume_ == volume_ && file->index_ == index_;
}

}  // namespace skerrow
