/*
 * Removes files left behind by other processes: an entry whose name yields a nonzero process id
 * that is neither this process nor a running one is deleted.
 */
#include "platform/pending_leftovers.h"
#include "platform/file_system.h"

namespace skerrow {

void RemoveLeftoverPendingFiles(const std::string& folder, const std::string& prefix) {
  TFileSystem& files = SystemFileSystem();
  for (const auto& name : files.FolderEntries(folder.empty() ? "." : folder)) {
    const uint64_t id = LeftoverProcessId(name, prefix);
    // folder + name adds no separator, so a non-empty folder must already end in one.
    if (id != 0 && id != files.ProcessId() && !files.ProcessRuns(id)) files.Remove(folder + name);
  }
}

}  // namespace skerrow
