// The replay of a result log: walks its lines, keeps the format in force, and hands every
// source to the handler of that format, resuming at the line the handler returns.
#include <algorithm>

#include "app/keyword_line.h"
#include "app/run_engine.h"
#include "platform/paths.h"

namespace skerrow {

namespace {

// The format in force: set by a format line, unknown until the first one.
enum class TReplayFormat { kUnknown, kPackage, kText };

TReplayFormat ReplayFormatNamed(const std::string& argument) {
  const std::string name = FirstWord(argument);
  return name == "DAT"   ? TReplayFormat::kPackage
         : name == "TRC" ? TReplayFormat::kText
                         : TReplayFormat::kUnknown;
}

}  // namespace

void TRunEngine::ReplayLog(const std::string& path) {
  TStringList script;
  script.LoadFromFile(files_, path);
  SetStatus(ProcessingText(path));
  total_bar_.SetMax(100);
  total_bar_.SetPosition(0);
  ShowBars();
  TReplayFormat format = TReplayFormat::kUnknown;

  int line = 0;
  while (line < script.Count()) {
    SetStatus(ProcessingText(path));
    const int lines = script.Count();
    // A one-line log is wholly done once its line is in hand.
    total_bar_.SetPosition(
        lines > 1 ? static_cast<int>(static_cast<long long>(line) * 100 / (lines - 1)) : 100);
    ShowBars();
    int next = line + 1;
    const TKeywordLine parsed = ParseKeywordLine(script.At(line));
    if (parsed.Keyword == kKeywordFormat) {
      format = ReplayFormatNamed(parsed.Argument);
    } else if (parsed.Keyword == kKeywordSource) {
      SetStatus(ProcessingText(parsed.Argument));
      // A source under no known format is passed over. A handler never moves back; the guard
      // keeps a faulty one from looping for ever.
      if (format == TReplayFormat::kPackage) {
        next = std::max(next, RebuildSource(script, parsed.Argument, next));
      } else if (format == TReplayFormat::kText) {
        next = std::max(next, InsertSource(parsed.Argument, next));
      }
    }
    file_bar_.SetPosition(file_bar_.Position + 1);
    ShowBars();
    ProcessMessages();
    line = next;
    if (stop_requested_) {
      if (line < script.Count()) replay_cut_short_ = true;
      break;
    }
  }
}

// The package of a source line rebuilt into the output folder under its own name from the
// entry lines that follow; returns the first line it did not consume.
int TRunEngine::RebuildSource(const TStringList& script, const std::string& source, int firstLine) {
  // Without its package a rebuild has nothing to read: say so instead of skipping it.
  std::unique_ptr<TFileStream> package = files_.OpenIfExists(source);
  if (!package) ThrowCannotOpen(source);
  return handlers_.RebuildPackage(Context(), *package, script, firstLine,
                                  JoinPath(output_dir_, FileNamePart(source)));
}

// The edited text of the block description of a source line, into its executable; it
// consumes no line.
int TRunEngine::InsertSource(const std::string& description, int firstLine) {
  handlers_.InsertExeText(Context(), description, sections_);
  return firstLine;
}

}  // namespace skerrow
