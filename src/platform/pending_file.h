// A file written in place of another, the way git's lock files are: created beside the final
// path under a name of its own, and renamed over it only when complete. Until Commit() the
// final path is untouched; a pending file that is never committed is removed, also when a
// signal ends the program (pending_registry.h). Creating one removes the leftovers that
// processes no longer running left for the same final path (pending_leftovers.h).
//
// The name beside it is ".NAME.skerrow-PID-N": the final file's name (shortened to 64 bytes),
// the id of the process that writes it and a serial number, so that a leftover says whose it
// is should the process be killed midway.
#pragma once

#include <memory>
#include <string>

#include "platform/file_system.h"

namespace skerrow {

class TPendingFile {
 public:
  // Whether a file that replaces nothing goes on the disk before it takes its name, as every
  // file that replaces another does.
  enum class TNewFile {
    kFlushed,    // yes: once renamed, it survives a power cut whole
    kUnflushed,  // no: a power cut may cost it (a file the same work can write again)
  };

  // Creates the file beside finalPath ("Cannot create file %s" with finalPath, and the reason
  // the file beside it could not be made). When it will replace a file, it takes that file's
  // permissions. Stream()'s errors name finalPath too.
  TPendingFile(TFileSystem& files, const std::string& finalPath,
               TNewFile newFile = TNewFile::kFlushed);
  ~TPendingFile();
  TPendingFile(const TPendingFile&) = delete;
  TPendingFile& operator=(const TPendingFile&) = delete;

  TFileStream& Stream() { return *stream_; }

  // Ends the writing: its data reach the disk (unless it is a new file left unflushed), and it
  // is closed. A
  // failed flush or a failed close ("Stream write error") leaves the final path untouched. Files
  // saved together are each finished before any is renamed, so that a write error changes none.
  // Once it has failed, it fails again, and Commit with it.
  void Finish();

  // Renames the file over the final path, finishing it first if that was not done. Its data
  // reach the disk first, so a crash leaves the old file or the new one, never a cut one; then
  // its folder is flushed, so the rename survives a power cut too. A failed flush or close
  // leaves the final path untouched, as does a failed rename ("Cannot create file %s"); the
  // pending file is removed then. A failed flush of the folder ("Stream write error") comes
  // after the rename: the file is in place, but a power cut may still undo that.
  void Commit();

 private:
  TFileSystem& files_;
  std::string final_path_;
  std::string temp_path_;
  std::unique_ptr<TFileStream> stream_;
  bool replaces_ = false;
  bool flushed_ = true;  // its data go on the disk before the rename
  bool finished_ = false;
  bool committed_ = false;
  std::string failure_reason_;  // why Finish failed
  int registry_slot_ = -1;

  // Takes the temporary path out of the signal registry.
  void Forget();
};

}  // namespace skerrow
