#include "formats/executable_backup.h"

#include "platform/paths.h"
#include "platform/pending_file.h"

namespace skerrow {

std::string BackupPath(const std::string& executablePath) {
  return executablePath + ".bak";
}

bool KeepOriginalExecutable(TFileSystem& files, TFileStream& exe) {
  const std::string backup = BackupPath(exe.Path());
  // Anything else there (a folder) makes the rename fail: no copy, and no patch either.
  if (files.IsFile(backup)) return false;
  TPendingFile copy(files, backup);
  exe.Seek(0);
  copy.Stream().CopyFrom(exe, static_cast<uint64_t>(exe.Size()));
  copy.Stream().Sync();
  copy.Commit();
  return true;
}

}  // namespace skerrow
