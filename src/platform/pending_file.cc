#include "platform/pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/pending_leftovers.h"
#include "platform/pending_registry.h"

namespace skerrow {

TPendingFile::TPendingFile(const std::string& finalPath) : final_path_(finalPath) {
  const size_t cut = finalPath.rfind(kPathSeparator);
  const std::string folder = cut == std::string::npos ? "" : finalPath.substr(0, cut + 1);
  // The file's own name, shortened, tells a user whose leftover this is should the process be
  // killed midway.
  const std::string prefix = PendingFilePrefix(FileNamePart(finalPath).substr(0, 64));
  // What a process killed midway left for this very file goes now.
  RemoveLeftoverPendingFiles(folder, prefix);
  struct stat existing;
  replaces_ = ::stat(finalPath.c_str(), &existing) == 0;
  const bool replacesFile = replaces_ && S_ISREG(existing.st_mode);
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 100 && !stream_; ++attempt) {
    temp_path_ = folder + prefix + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    // Registered before it exists, so that a signal never leaves it behind.
    registry_slot_ = RegisterPendingPath(temp_path_.c_str());
    const int fd = ::open(temp_path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      const int error = errno;
      Forget();
      if (error == EEXIST) continue;
      ThrowCannotCreate(finalPath);
    }
    if (replacesFile) ::fchmod(fd, existing.st_mode & 07777);
    ::close(fd);
    try {
      stream_ = std::make_unique<TFileStream>(temp_path_, TFileStream::Mode::kReadWrite);
    } catch (const Error&) {
      ::unlink(temp_path_.c_str());  // a throwing constructor runs no destructor
      Forget();
      ThrowCannotCreate(finalPath);
    }
  }
  if (!stream_) ThrowCannotCreate(finalPath);
}

TPendingFile::~TPendingFile() {
  stream_.reset();
  if (!committed_ && !temp_path_.empty()) ::unlink(temp_path_.c_str());
  Forget();
}

void TPendingFile::Forget() {
  UnregisterPendingPath(registry_slot_);
  registry_slot_ = -1;
}

void TPendingFile::Commit() {
  if (replaces_) stream_->Sync();
  stream_.reset();
  if (::rename(temp_path_.c_str(), final_path_.c_str()) != 0) ThrowCannotCreate(final_path_);
  committed_ = true;
  Forget();
}

}  // namespace skerrow
