// The walk of a result log's lines, as the replay and the check of a run both make it: the
// format in force, set by each format line ("DAT" packages, "TRC" descriptions, anything else
// none); at each source line under a known format the source is handed on, and the walk goes on
// at the line it returns (never before the next one).
#pragma once

#include <functional>
#include <string>

#include "platform/text_lines.h"

namespace skerrow {

enum class TReplayFormat { kUnknown, kPackage, kText };

struct TLogWalk {
  // Before each line the walk takes up.
  std::function<void(int line)> BeforeLine = [](int) {};
  // At every source line, whatever the format.
  std::function<void(const std::string& source)> AtSource = [](const std::string&) {};
  // At a source line under a known format: the line it stands on and the one after it; returns
  // where the walk goes on.
  std::function<int(TReplayFormat format, const std::string& source, int line, int next)> OnSource;
  // After each line, with where the walk goes on; false ends the walk.
  std::function<bool(int next)> AfterLine = [](int) { return true; };
};

// Walks script; returns whether any of its lines was a format or source line.
bool WalkLog(const TStringList& script, const TLogWalk& walk);

}  // namespace skerrow
