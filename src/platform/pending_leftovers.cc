/*
 * Names a pending file's leftovers, reads the process id back out of such a name, and removes
 * those whose process has ended. A return of 0 from LeftoverProcessId means the name is not a
 * leftover and must stay.
 */
#include "platform/pending_leftovers.h"

namespace skerrow {

std::string PendingFilePrefix(const std::string& name) {
  return "." + name + ".skerrow-";
}

uint64_t LeftoverProcessId(const std::string& name, const std::string& prefix) {
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  const size_t dash = name.find('-', prefix.size());
  // An empty PID (the dash right after the prefix) or an empty N after the dash is no leftover
  // name.
  if (dash == std::string::npos || dash == prefix.size() || dash + 1 == name.size()) return 0;
  const auto digits = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      if (name[i] < '0' || name[i] > '9') return false;
    }
    return true;
  };
  if (!digits(prefix.size(), dash) || !digits(dash + 1, name.size())) return 0;
  // Ten digits stay far below 2^64, so stoull can never overflow here.
  if (dash - prefix.size() > 10) return 0;  // no process id has more digits
  return std::stoull(name.substr(prefix.size(), dash - prefix.size()));
}

void RemoveLeftoverPendingFiles(TFileSystem& files, const std::string& folder,
                                const std::string& prefix) {
  // Names are removed as folder + name, so with an empty folder they are relative to the working
  // folder that was listed.
  for (const auto& name : files.FolderEntries(folder.empty() ? files.WorkingFolder() : folder)) {
    const uint64_t id = LeftoverProcessId(name, prefix);
    // A leftover that cannot be removed is only disk space, and not this run's business.
    if (id != 0 && id != files.ProcessId() && !files.ProcessRuns(id)) {
      (void)files.Remove(folder + name);
    }
  }
}

}  // namespace skerrow
