#include "platform/pending_leftovers.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

namespace skerrow {

namespace {

// The process id of a leftover's name: prefix, decimal digits, "-", decimal digits, nothing
// more. 0 when the name is not one.
pid_t LeftoverProcess(const std::string& name, const std::string& prefix) {
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  const size_t dash = name.find('-', prefix.size());
  if (dash == std::string::npos || dash == prefix.size() || dash + 1 == name.size()) return 0;
  const auto digits = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      if (name[i] < '0' || name[i] > '9') return false;
    }
    return true;
  };
  if (!digits(prefix.size(), dash) || !digits(dash + 1, name.size())) return 0;
  if (dash - prefix.size() > 9) return 0;  // no pid has more digits
  return static_cast<pid_t>(std::stol(name.substr(prefix.size(), dash - prefix.size())));
}

bool ProcessRuns(pid_t pid) {
  return ::kill(pid, 0) == 0 || errno != ESRCH;
}

}  // namespace

std::string PendingFilePrefix(const std::string& name) {
  return "." + name + ".skerrow-";
}

void RemoveLeftoverPendingFiles(const std::string& folder, const std::string& prefix) {
  const std::string where = folder.empty() ? "." : folder;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(where.c_str()), ::closedir);
  if (!dir) return;
  std::vector<std::string> dead;
  while (const dirent* item = ::readdir(dir.get())) {
    const std::string name = item->d_name;
    const pid_t pid = LeftoverProcess(name, prefix);
    if (pid > 0 && pid != ::getpid() && !ProcessRuns(pid)) dead.push_back(name);
  }
  for (const auto& name : dead) ::unlink((folder + name).c_str());
}

}  // namespace skerrow
