#include "app/log_walk.h"

#include <algorithm>

#include "app/keyword_line.h"

namespace skerrow {

namespace {

TReplayFormat ReplayFormatNamed(const std::string& argument) {
  const std::string name = FirstWord(argument);
  return name == "DAT"   ? TReplayFormat::kPackage
         : name == "TRC" ? TReplayFormat::kText
                         : TReplayFormat::kUnknown;
}

}  // namespace

bool WalkLog(const TStringList& script, const TLogWalk& walk) {
  TReplayFormat format = TReplayFormat::kUnknown;
  bool keywords = false;
  for (int line = 0; line < script.Count();) {
    walk.BeforeLine(line);
    int next = line + 1;
    const TKeywordLine parsed = ParseKeywordLine(script.At(line));
    if (parsed.Keyword == kKeywordFormat) {
      keywords = true;
      format = ReplayFormatNamed(parsed.Argument);
    } else if (parsed.Keyword == kKeywordSource) {
      keywords = true;
      walk.AtSource(parsed.Argument);
      // A source under no known format is passed over. A handler never moves back; the guard
      // keeps a faulty one from looping for ever.
      if (format != TReplayFormat::kUnknown) {
        next = std::max(next, walk.OnSource(format, parsed.Argument, line, next));
      }
    }
    line = next;
    if (!walk.AfterLine(next)) break;
  }
  return keywords;
}

}  // namespace skerrow
