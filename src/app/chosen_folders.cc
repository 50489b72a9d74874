#include "app/chosen_folders.h"

#include "platform/paths.h"

namespace skerrow {

std::string ResolveTypedFolder(TFileSystem& files, const std::string& typed,
                               const std::string& shown, const std::string& home) {
  if (!typed.empty() && typed[0] == '~' && !home.empty()) {
    if (typed.size() == 1) return home;
    // "~user" is a name like any other; only "~" alone or before a separator is home.
    if (IsFolderSeparator(typed[1])) {
      size_t rest = 1;
      while (rest < typed.size() && IsFolderSeparator(typed[rest])) ++rest;
      return rest == typed.size() ? home : JoinPath(home, typed.substr(rest));
    }
  }
  if (shown.empty()) return typed;
  if (!files.IsRelative(typed)) return files.AbsolutePath(typed);
  // A shown folder that already ends in a separator (a root) takes the name directly.
  if (IsFolderSeparator(shown.back())) return shown + typed;
  return JoinPath(shown, typed);
}

std::string ContainingFolder(const std::string& path) {
  size_t cut = path.size();
  while (cut > 0 && !IsFolderSeparator(path[cut - 1])) --cut;
  if (cut == 0) return std::string();
  size_t end = cut - 1;
  while (end > 0 && IsFolderSeparator(path[end - 1])) --end;  // doubled separators
  // "/x" and "C:\x" keep their root's separator.
  if (end == 0 || (end == 2 && path[1] == ':')) return path.substr(0, end + 1);
  return path.substr(0, end);
}

}  // namespace skerrow
