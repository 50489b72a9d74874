#include "formats/problems.h"

#include "platform/paths.h"

namespace skerrow {

std::string TProblem::Text() const {
  std::string text;
  const std::string* const paths[] = {&Input, &Source, &File};
  for (size_t i = 0; i < 3; ++i) {
    const std::string& path = *paths[i];
    // A name said later (the file, with its line) is not said before it too.
    bool saidLater = false;
    for (size_t j = i + 1; j < 3; ++j) saidLater = saidLater || path == *paths[j];
    if (path.empty() || saidLater) continue;
    // A path that names a folder ("/tmp/") has no name part: it is said whole.
    const std::string name = FileNamePart(path);
    text += name.empty() ? path : name;
    if (i == 2 && Line > 0) text += ":" + std::to_string(Line);
    text += ": ";
  }
  if (Severity == Kind::kWarning) text += "warning: ";
  if (!Block.empty()) text += Block + ": ";
  return text + What;
}

int ErrorCount(const TProblems& problems) {
  int count = 0;
  for (const TProblem& problem : problems) count += problem.IsError() ? 1 : 0;
  return count;
}

}  // namespace skerrow
