#include "formats/problems.h"

#include "platform/paths.h"

namespace skerrow {

std::string TProblem::Text() const {
  std::string text;
  std::string named;  // the last name said
  for (const std::string* path : {&Input, &Source, &File}) {
    if (path->empty() || *path == named) continue;
    named = *path;
    // A path that names a folder ("/tmp/") has no name part: it is said whole.
    const std::string name = FileNamePart(*path);
    text += name.empty() ? *path : name;
    if (path == &File && Line > 0) text += ":" + std::to_string(Line);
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
