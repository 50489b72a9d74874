#include "formats/problems.h"

#include "platform/paths.h"

namespace skerrow {

std::string TProblem::Text() const {
  std::string text = Severity == Kind::kWarning ? "warning: " : "";
  if (!File.empty()) {
    text += FileNamePart(File);
    if (Line > 0) text += ":" + std::to_string(Line);
    text += ": ";
  }
  if (!Block.empty()) text += Block + ": ";
  return text + What;
}

int ErrorCount(const TProblems& problems) {
  int count = 0;
  for (const TProblem& problem : problems) count += problem.IsError() ? 1 : 0;
  return count;
}

}  // namespace skerrow
