/*
 * Deletes the files in folder whose names LeftoverProcessId turns into the id of a process that no
 * longer runs, so that what dead processes left behind goes away.
 */
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "platform/pending_leftovers.h"

namespace skerrow {

void RemoveLeftoverPendingFiles(const std::string& folder, const std::string& prefix) {
  const std::string where = folder.empty() ? "." : folder;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(where.c_str()), ::closedir);
  if (!dir) return;
  std::vector<std::string> dead;
  while (const dirent* item = ::readdir(dir.get())) {
    const std::string name = item->d_name;
    const uint64_t id = LeftoverProcessId(name, prefix);
    // Skips names that yield no id, ids beyond pid_t's positive range, and this process's own
    // files.
    if (id == 0 || id > 0x7FFFFFFF || static_cast<pid_t>(id) == ::getpid()) continue;
    // Only a process that is gone is ESRCH; one of another user (EPERM) still runs.
    if (::kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH) dead.push_back(name);
  }
  // The files are removed only once the listing is finished, so that readdir never walks a folder
  // that is changing under it.
  for (const auto& name : dead) ::unlink((folder + name).c_str());
}

}  // namespace skerrow
