// A file opened through the Windows API: binary, 64-bit positions through OVERLAPPED offsets,
// and share modes that say what other openers may do meanwhile.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace skerrow {

class TWin32FileStream : public TFileStream {
 public:
  // The file at path opened in mode; raises the mode's error.
  [[nodiscard]] static std::unique_ptr<TWin32FileStream> Open(const std::string& path, Mode mode);
  // As Open for kRead, but none when nothing exists at the path (nothing can, for a path
  // Windows cannot name).
  [[nodiscard]] static std::unique_ptr<TWin32FileStream> OpenIfExists(const std::string& path);
  ~TWin32FileStream() override;

  [[nodiscard]] size_t Read(void* buffer, size_t count) override;
  void WriteBuffer(const void* buffer, size_t count) override;
  int64_t Size() const override;
  void Truncate(int64_t size) override;
  void Sync() override;
  void Close() override;
  bool SameFileAs(const TFileStream& other) const override;

 private:
  // Takes over an open handle: checks that it is a file and, for kCreate, empties it. Closes
  // the handle and raises the mode's error when either fails.
  [[nodiscard]] static std::unique_ptr<TWin32FileStream> Adopt(const std::string& path,
                                                               HANDLE handle, Mode mode);
  TWin32FileStream(const std::string& path, HANDLE handle, int64_t size,
                   const BY_HANDLE_FILE_INFORMATION& info);

  // Notes the file among those written and not flushed since, when it is.
  void NoteUnflushed();

  HANDLE handle_;
  uint32_t volume_;
  uint64_t index_;
  bool unflushed_ = false;  // written to since it was opened or last flushed
};

// The full paths of the files this process wrote and closed without flushing them since the
// last call: what a flush of everything written has to reach.
std::vector<std::wstring> TakeUnflushedFiles();

// The identity of an open file: its volume's serial number and its index on that volume.
[[nodiscard]] bool FileIdentity(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info);

}  // namespace skerrow
