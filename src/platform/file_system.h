// The operating system's files behind one seam: every file, folder and working-folder service
// that the core uses. Nothing in ini/, formats/ or app/ reaches the system any other way.
//
// Implementations: the real one for POSIX (posix/) or Windows (win32/), chosen when building,
// and an in-memory one (memory_file_system.h) whose switches make any operation fail the way
// a disk does, for the tests and the fuzz targets.
//
// Paths are byte strings, taken as they stand: no implementation normalises them. A path that
// is not absolute is taken against the file system's working folder, which belongs to the
// file-system object (the real implementations also make it the process's).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace skerrow {

// What an operation that raises no error reports: done, or failed for the system's reason (as
// Error::Reason() has them). Tested as a bool; never to be ignored.
class [[nodiscard]] TFileResult {
 public:
  TFileResult() = default;  // done
  static TFileResult Failed(std::string reason) { return TFileResult(false, std::move(reason)); }

  explicit operator bool() const { return done_; }
  // Why it failed; empty when it was done (or the reason is not known).
  const std::string& Reason() const { return reason_; }

 private:
  TFileResult(bool done, std::string reason) : done_(done), reason_(std::move(reason)) {}

  bool done_ = true;
  std::string reason_;
};

// A file opened for one operation: exact reads and writes that raise the system's own errors,
// and 64-bit positions. The position is the stream's own; reads and writes advance it. Its
// errors carry its path and the system's reason (error.h).
class TFileStream {
 public:
  enum class Mode {
    kRead,        // an existing file, for reading ("Cannot open file %s")
    kReadWrite,   // an existing file, for reading and writing ("Cannot open file %s")
    kCreate,      // created, or truncated when it exists ("Cannot create file %s")
    kCreateKeep,  // created, or opened as it is when it exists ("Cannot create file %s")
    kCreateNew,   // created; fails when anything exists at the path ("Cannot create file %s")
  };

  virtual ~TFileStream() = default;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  const std::string& Path() const { return path_; }
  // The path the stream's errors name: Path(), unless the file stands in for another one (a
  // pending file names the file it is to replace, not its own temporary name).
  const std::string& ErrorPath() const { return error_path_.empty() ? path_ : error_path_; }
  void SetErrorPath(std::string path) { error_path_ = std::move(path); }

  // Reads up to count bytes at the position; returns how many were read, fewer only at the
  // end of the file. A failing read raises "Stream read error": it never looks like the end.
  [[nodiscard]] virtual size_t Read(void* buffer, size_t count) = 0;
  // Reads exactly count bytes or raises "Stream read error" (the reason: "unexpected end of
  // file" when the file ends first).
  void ReadBuffer(void* buffer, size_t count);
  // Writes exactly count bytes at the position or raises "Stream write error".
  virtual void WriteBuffer(const void* buffer, size_t count) = 0;

  void Seek(int64_t position) { position_ = position < 0 ? 0 : position; }
  int64_t Position() const { return position_; }
  // The file's size now ("Stream read error" when the system cannot tell it).
  virtual int64_t Size() const = 0;
  // The size the file had when it was opened, without asking the system again.
  int64_t SizeAtOpen() const { return size_at_open_; }
  // Cuts the file to size bytes ("Stream write error").
  virtual void Truncate(int64_t size) = 0;

  // Copies exactly count bytes from source's position to this stream's position; both
  // positions advance. A short source raises "Stream read error", a short target "Stream
  // write error". The base copies through one bounded block; an implementation may let the
  // system copy by itself.
  virtual void CopyFrom(TFileStream& source, uint64_t count);

  // Flushes the file's data to the disk ("Stream write error" when that fails).
  virtual void Sync() = 0;

  // Releases the file and reports what the system said: a written file whose release fails
  // ("Stream write error") may not hold what was written, so it must not replace anything.
  // Called before a written file is renamed or handed over; the destructor releases a stream
  // not closed this way, and then stays silent. Nothing may be done with a closed stream.
  virtual void Close() {}

  // Both streams have the very same file open (the same file of the same volume), whatever
  // paths they were opened by.
  virtual bool SameFileAs(const TFileStream& other) const = 0;

  // Size of the block that copies use when the system cannot copy by itself.
  static constexpr size_t kCopyBlockSize = 1 << 20;

 protected:
  TFileStream(std::string path, int64_t sizeAtOpen)
      : path_(std::move(path)), size_at_open_(sizeAtOpen) {}

  // "Stream read error" and "Stream write error" about this stream's file, for reason.
  [[noreturn]] void FailRead(const std::string& reason) const;
  [[noreturn]] void FailWrite(const std::string& reason) const;

  std::string path_;
  std::string error_path_;  // empty: path_
  int64_t position_ = 0;
  int64_t size_at_open_ = 0;
};

class TFileSystem {
 public:
  virtual ~TFileSystem() = default;

  // The file at path, opened in mode; folders never open. The errors are those of the mode,
  // with the system's reason.
  [[nodiscard]] virtual std::unique_ptr<TFileStream> Open(const std::string& path,
                                                          TFileStream::Mode mode) = 0;
  // The file at path open for reading, or none when nothing at all exists there. Something
  // that exists but cannot be read as a file (a folder, no access) is "Cannot open file %s".
  [[nodiscard]] virtual std::unique_ptr<TFileStream> OpenIfExists(const std::string& path) = 0;

  // Something of any kind (file, folder, with any attributes) exists at path.
  virtual bool Exists(const std::string& path) = 0;
  virtual bool IsFolder(const std::string& path) = 0;
  virtual bool IsFile(const std::string& path) = 0;
  // path is a symbolic link (to anything, or to nothing): a file written beside it and renamed
  // over it would replace the link instead of the file it points to.
  virtual bool IsLink(const std::string& /*path*/) { return false; }
  // Both paths name one existing file.
  virtual bool SameFile(const std::string& a, const std::string& b) = 0;

  // Creates one folder.
  virtual TFileResult CreateFolder(const std::string& path) = 0;
  // Renames from over to, replacing a file at to in one step.
  virtual TFileResult Replace(const std::string& from, const std::string& to) = 0;
  // Removes a file.
  virtual TFileResult Remove(const std::string& path) = 0;
  // Puts the folder's entries on the disk: a file created, renamed or removed in it before
  // survives a power cut from now on. (A file's own bytes are put there by its stream's Sync.)
  virtual TFileResult SyncFolder(const std::string& folder) = 0;
  // Puts everything this program has written so far to the volume that holds path on the
  // disk, files and folders alike: one call in place of a flush of each of many files, before
  // a file that names them (a result log) is written.
  virtual TFileResult SyncWrittenFiles(const std::string& path) = 0;
  // Gives the file at to the permissions of the file at from, as far as the platform has
  // them (nothing on Windows).
  virtual TFileResult CopyPermissions(const std::string& from, const std::string& to) = 0;
  // The names (not paths) of what the folder holds, "." and ".." left out; empty when it
  // cannot be read.
  virtual std::vector<std::string> FolderEntries(const std::string& folder) = 0;

  // The working folder, against which relative paths are taken.
  virtual std::string WorkingFolder() = 0;
  virtual TFileResult SetWorkingFolder(const std::string& path) = 0;

  // path made absolute against the working folder, with no other normalisation.
  virtual std::string AbsolutePath(const std::string& path) = 0;
  // path names a place below the folder it is taken against: it starts at no root and names
  // no drive. (On Windows "\x" starts at a drive's root and "C:x" names a drive: neither is
  // relative, though AbsolutePath still completes them.)
  virtual bool IsRelative(const std::string& path) = 0;
  // The text by which this file system tells paths apart: two paths with equal keys name
  // the same place (on Windows letter case, trailing dots and blanks do not count).
  virtual std::string PathKey(const std::string& path) = 0;
  // The user's home folder, where a typed "~" leads: HOME, or USERPROFILE on Windows; empty
  // when the environment names none.
  virtual std::string HomeFolder() = 0;

  // This process's id, and whether a process of that id still runs: a pending file left
  // behind by a process that no longer runs is a leftover that may be removed.
  virtual uint64_t ProcessId() = 0;
  virtual bool ProcessRuns(uint64_t id) = 0;
};

// The real file system of the platform this program was built for.
TFileSystem& SystemFileSystem();

}  // namespace skerrow
