// The file system of a POSIX system. Its working folder is the process's: relative paths are
// handed to the system as they stand and resolve against it.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/posix/posix_file_stream.h"
#include "platform/posix/system_reason.h"

namespace skerrow {

namespace {

bool StatOf(const std::string& path, struct stat& st) {
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// The result of a call of the system that returned result, errno telling why it failed. An
// empty path names nothing.
TFileResult ResultOf(int result) {
  return result == 0 ? TFileResult() : TFileResult::Failed(SystemReason(errno));
}

TFileResult NoSuchFile() {
  return TFileResult::Failed(SystemReason(ENOENT));
}

// Calls flush on a descriptor of path, opened read-only (a folder opens no other way).
template <typename TFlush>
TFileResult FlushOf(const std::string& path, int flags, TFlush flush) {
  if (path.empty()) return NoSuchFile();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
  if (fd < 0) return ResultOf(-1);
  const int result = flush(fd);
  const int error = errno;
  ::close(fd);
  errno = error;
  return ResultOf(result);
}

// Flushes everything written to the volume that holds path: on Linux that volume's own flush,
// one call however many files were written; elsewhere every volume's.
TFileResult SyncVolumeOf(const std::string& path) {
#ifdef __linux__
  return FlushOf(path, 0, [](int fd) { return ::syncfs(fd); });
#else
  struct stat st;
  if (path.empty()) return NoSuchFile();
  if (::stat(path.c_str(), &st) != 0) return ResultOf(-1);
  ::sync();
  return TFileResult();
#endif
}

class TPosixFileSystem : public TFileSystem {
 public:
  std::unique_ptr<TFileStream> Open(const std::string& path, TFileStream::Mode mode) override {
    return TPosixFileStream::Open(path, mode);
  }

  std::unique_ptr<TFileStream> OpenIfExists(const std::string& path) override {
    return TPosixFileStream::OpenIfExists(path);
  }

  bool Exists(const std::string& path) override {
    struct stat st;
    return StatOf(path, st);
  }

  bool IsFolder(const std::string& path) override {
    struct stat st;
    return StatOf(path, st) && S_ISDIR(st.st_mode);
  }

  bool IsFile(const std::string& path) override {
    struct stat st;
    return StatOf(path, st) && S_ISREG(st.st_mode);
  }

  bool IsLink(const std::string& path) override {
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  }

  bool SameFile(const std::string& a, const std::string& b) override {
    struct stat sa, sb;
    return StatOf(a, sa) && StatOf(b, sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  }

  TFileResult CreateFolder(const std::string& path) override {
    if (path.empty()) return NoSuchFile();
    return ResultOf(::mkdir(path.c_str(), 0777));
  }

  TFileResult Replace(const std::string& from, const std::string& to) override {
    if (from.empty() || to.empty()) return NoSuchFile();
    return ResultOf(::rename(from.c_str(), to.c_str()));
  }

  TFileResult Remove(const std::string& path) override {
    if (path.empty()) return NoSuchFile();
    return ResultOf(::unlink(path.c_str()));
  }

  TFileResult SyncFolder(const std::string& folder) override {
    return FlushOf(folder, O_DIRECTORY, [](int fd) {
      // A file system that cannot flush a folder (EINVAL) keeps its entries by other means.
      const int result = ::fsync(fd);
      return result != 0 && errno == EINVAL ? 0 : result;
    });
  }

  TFileResult SyncWrittenFiles(const std::string& path) override { return SyncVolumeOf(path); }

  TFileResult CopyPermissions(const std::string& from, const std::string& to) override {
    struct stat st;
    if (from.empty() || to.empty()) return NoSuchFile();
    if (::stat(from.c_str(), &st) != 0) return ResultOf(-1);
    return ResultOf(::chmod(to.c_str(), st.st_mode & 07777));
  }

  std::vector<std::string> FolderEntries(const std::string& folder) override {
    std::vector<std::string> names;
    DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
  }

  std::string WorkingFolder() override {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
      if (errno != ERANGE) return std::string();
      buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
  }

  TFileResult SetWorkingFolder(const std::string& path) override {
    if (path.empty()) return NoSuchFile();
    return ResultOf(::chdir(path.c_str()));
  }

  std::string AbsolutePath(const std::string& path) override {
    if (!path.empty() && path[0] == '/') return path;
    return JoinPath(WorkingFolder(), path);
  }

  bool IsRelative(const std::string& path) override { return path.empty() || path[0] != '/'; }

  std::string PathKey(const std::string& path) override { return path; }

  std::string HomeFolder() override {
    const char* home = std::getenv("HOME");
    return home != nullptr ? std::string(home) : std::string();
  }

  uint64_t ProcessId() override { return static_cast<uint64_t>(::getpid()); }

  bool ProcessRuns(uint64_t id) override {
    const pid_t pid = static_cast<pid_t>(id);
    if (pid <= 0 || static_cast<uint64_t>(pid) != id) return false;
    // A process of another user runs too, though no signal may be sent to it.
    return ::kill(pid, 0) == 0 || errno == EPERM;
  }
};

}  // namespace

TFileSystem& SystemFileSystem() {
  static TPosixFileSystem files;
  return files;
}

}  // namespace skerrow
