// The replay of a result log: walks its lines, keeps the format in force, and hands every
// source to the handler of that format, resuming at the line the handler returns.
#include "app/log_walk.h"
#include "app/run_engine.h"
#include "platform/error_reasons.h"
#include "platform/paths.h"

namespace skerrow {

void TRunEngine::ReplayLog(const std::string& path) {
  TStringList script;
  if (!checked_log_.empty() && checked_log_ == path) {
    script = std::move(checked_script_);
  } else {
    script.LoadFromFile(files_, path);
  }
  DropCheckedScript();
  SetStatus(ProcessingText(path));
  total_bar_.SetMax(100);
  total_bar_.SetPosition(0);
  ShowBars();

  TLogWalk walk;
  walk.BeforeLine = [&](int line) {
    SetStatus(ProcessingText(path));
    const int lines = script.Count();
    // A one-line log is wholly done once its line is in hand.
    total_bar_.SetPosition(
        lines > 1 ? static_cast<int>(static_cast<long long>(line) * 100 / (lines - 1)) : 100);
    ShowBars();
  };
  walk.AtSource = [&](const std::string& source) { SetStatus(ProcessingText(source)); };
  walk.OnSource = [&](TReplayFormat format, const std::string& source, int, int next) {
    return format == TReplayFormat::kPackage ? RebuildSource(script, source, next)
                                             : InsertSource(source, next);
  };
  walk.AfterLine = [&](int next) {
    file_bar_.SetPosition(file_bar_.Position + 1);
    ShowBars();
    ProcessMessages();
    if (!stop_requested_) return true;
    if (next < script.Count()) replay_cut_short_ = true;
    return false;
  };
  WalkLog(script, walk);
}

// The package of a source line rebuilt into the output folder under its own name from the
// entry lines that follow; returns the first line it did not consume.
int TRunEngine::RebuildSource(const TStringList& script, const std::string& source, int firstLine) {
  // Without its package a rebuild has nothing to read: say so instead of skipping it.
  std::unique_ptr<TFileStream> package = files_.OpenIfExists(source);
  if (!package) ThrowCannotOpen(source, reasons::kNoSuchFile);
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
