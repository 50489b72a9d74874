#include "platform/pending_file.h"

#include <atomic>

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/pending_leftovers.h"
#include "platform/pending_registry.h"

namespace skerrow {

TPendingFile::TPendingFile(TFileSystem& files, const std::string& finalPath, TNewFile newFile)
    : files_(files), final_path_(finalPath) {
  const size_t cut = finalPath.rfind(kPathSeparator);
  const std::string folder = cut == std::string::npos ? "" : finalPath.substr(0, cut + 1);
  const std::string prefix = PendingFilePrefix(FileNamePart(finalPath).substr(0, 64));
  // What a process killed midway left for this very file goes now.
  RemoveLeftoverPendingFiles(files, folder, prefix);
  replaces_ = files.Exists(finalPath);
  flushed_ = replaces_ || newFile == TNewFile::kFlushed;
  const bool replacesFile = replaces_ && files.IsFile(finalPath);
  // Only the disk's own files can be removed by a signal handler.
  const bool onDisk = &files == &SystemFileSystem();
  const std::string own = folder + prefix + std::to_string(files.ProcessId()) + "-";
  // Threads writing files at once take numbers of their own.
  static std::atomic<unsigned> serial = 0;
  std::string reason;
  for (int attempt = 0; attempt < 100 && !stream_; ++attempt) {
    temp_path_ = own + std::to_string(++serial);
    // Registered before it exists, so that a signal never leaves it behind.
    if (onDisk) registry_slot_ = RegisterPendingPath(temp_path_.c_str());
    try {
      const TRegisteredCreation creation;
      stream_ = files.Open(temp_path_, TFileStream::Mode::kCreateNew);
    } catch (const Error& e) {
      Forget();
      reason = e.Reason();
      // Taken by a file of an earlier process with this id: try the next number.
      if (files.Exists(temp_path_)) continue;
      ThrowCannotCreate(finalPath, reason);
    }
  }
  if (!stream_) ThrowCannotCreate(finalPath, reason);
  // Its errors are about the file it is to become: the temporary name is gone afterwards.
  stream_->SetErrorPath(finalPath);
  // A failure is left alone: the owner of a file just created may always change its mode,
  // except on a volume that has no modes to change (FAT refuses with EPERM), where every file
  // has the same ones anyway.
  if (replacesFile) (void)files.CopyPermissions(finalPath, temp_path_);
}

TPendingFile::~TPendingFile() {
  stream_.reset();
  // A pending file that cannot be removed stays as a leftover, which a later pending file for
  // the same path removes once this process has ended; a destructor has nobody to tell.
  if (!committed_ && !temp_path_.empty()) (void)files_.Remove(temp_path_);
  Forget();
}

void TPendingFile::Forget() {
  UnregisterPendingPath(registry_slot_);
  registry_slot_ = -1;
}

void TPendingFile::Finish() {
  if (!stream_) {
    // An earlier Finish failed: it stays failed, for the same reason.
    if (!finished_) ThrowWriteError(final_path_, failure_reason_);
    return;
  }
  // Released whatever happens next, so a failed flush or close is never tried again.
  const std::unique_ptr<TFileStream> stream = std::move(stream_);
  try {
    if (flushed_) stream->Sync();
    stream->Close();
  } catch (const Error& e) {
    failure_reason_ = e.Reason();
    throw;
  }
  finished_ = true;
}

void TPendingFile::Commit() {
  Finish();
  const TFileResult renamed = files_.Replace(temp_path_, final_path_);
  if (!renamed) ThrowCannotCreate(final_path_, renamed.Reason());
  committed_ = true;
  Forget();
  // A file whose data may be lost anyway gains nothing from a rename that survives: its
  // folder is left to be flushed by whatever comes next.
  if (!flushed_) return;
  const TFileResult folderFlushed = files_.SyncFolder(FolderPart(final_path_));
  if (!folderFlushed) ThrowWriteError(final_path_, folderFlushed.Reason());
}

}  // namespace skerrow
