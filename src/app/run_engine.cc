#include "app/run_engine.h"

#include <utility>

#include "app/check_report.h"
#include "app/keyword_line.h"
#include "app/replace_question.h"
#include "platform/escaped_text.h"
#include "platform/paths.h"
#include "platform/replace_file.h"

namespace skerrow {

std::string TRunError::StatusText() const {
  std::string text = file_.empty() ? "Failed: " + std::string(what())
                                   : "Failed at " + FileNamePart(file_) + ": " + what();
  if (logged_files_ > 0) {
    text += "; result log of " + std::to_string(logged_files_) +
            (logged_files_ == 1 ? " file" : " files") + " written";
  }
  return text;
}

TRunEngine::TRunEngine(TFileSystem& files, THandlerSet& handlers)
    : files_(files), handlers_(handlers) {}

std::string TRunEngine::ResultLogPath(const std::string& folder) {
  return JoinPath(folder, "result.log");
}

std::vector<std::string> TRunEngine::RunFilesOf(TFileSystem& files, TInputKind kind,
                                                const std::vector<std::string>& chosen) {
  if (kind != TInputKind::kList) return chosen;
  // All lists are read before anything changes, so one that cannot be read changes nothing.
  std::vector<std::string> logs;
  for (const auto& file : chosen) {
    TStringList list;
    list.LoadFromFile(files, file);
    logs.insert(logs.end(), list.Lines().begin(), list.Lines().end());
  }
  return logs;
}

// A result log holds one path a line, so a path with a line break in it can be neither
// written into one nor read back. And an input file at the very place of the run's result log
// would be replaced by it. Either is refused before the run writes anything.
TRunPlan TRunEngine::Plan(const TRunRequest& request) const {
  const auto breaks = [](const std::string& path) {
    return path.find_first_of("\r\n") != std::string::npos;
  };
  const std::string cannotCarry = " holds a line break, which a result log cannot carry";
  if (breaks(request.OutputDir)) {
    throw Error("The output folder " + EscapedText(request.OutputDir) + cannotCarry);
  }
  for (const auto& file : request.Files) {
    if (breaks(file)) throw Error("The input file " + EscapedText(file) + cannotCarry);
  }
  TRunPlan plan{request, std::string(), !files_.IsFolder(request.OutputDir)};
  if (!WritesResultLog(request.Kind)) return plan;
  plan.ResultLog = ResultLogPath(request.OutputDir);
  for (const auto& file : request.Files) {
    if (files_.SameFile(file, plan.ResultLog)) {
      throw Error("The result log " + plan.ResultLog + " would replace the input file " + file);
    }
  }
  return plan;
}

TRunResult TRunEngine::Run(const TRunPlan& plan, TRunObserver& observer) {
  // However the run ends, it is no longer in progress.
  struct TInProgress {
    TRunObserver*& Observer;
    ~TInProgress() { Observer = nullptr; }
  } inProgress{observer_ = &observer};
  auto started = Clock();
  stop_requested_ = false;
  output_dir_ = plan.Request.OutputDir;
  jobs_ = plan.Request.Jobs;
  result_lines_.Clear();
  written_entries_.clear();
  kept_log_.Clear();
  report_.Start(files_, output_dir_);
  // Relative entry paths of a result log are taken against the output folder. A folder that
  // cannot be entered shows when a handler writes into it.
  (void)files_.SetWorkingFolder(output_dir_);
  total_bar_.SetPosition(0);
  total_bar_.SetMax(100);
  ShowBars();

  // Every input is checked before the first file is written: a run with a problem anywhere
  // writes nothing at all, and lists them all.
  TRunCheck check = Check(plan);
  for (const TProblem& problem : check.Problems) Report(problem.Text());
  for (const TDescriptionRoom& room : check.Room) Report(RoomLine(room));
  if (check.Errors() > 0) {
    DropCheckedScript();
    Refuse(check, plan, started);
  }
  if (!check.Replaced.empty() && !plan.Request.Overwrite) {
    // The time a question waits for its answer is no part of the run, whatever the answer.
    const auto asked = Clock();
    if (!observer.ConfirmReplace(output_dir_, check.Replaced)) {
      RefuseReplacing(check, plan, std::chrono::duration<double>(asked - started).count());
    }
    started += Clock() - asked;
  }
  // Taken over, not copied: a kept log of many entries is held once.
  written_entries_ = std::move(check.KeptLog.Entries);
  kept_log_ = std::move(check.KeptLog.Lines);
  // Only a run that goes on to write makes its folder, with its parents; one that cannot be
  // made ends the run here, named, before any file is written.
  if (plan.MakesOutputDir) {
    const TFileResult made = ForceDirectories(files_, output_dir_);
    if (!made) {
      Fail(std::string(),
           FullMessage(Error::NamingPath("Unable to create directory " + output_dir_, output_dir_,
                                         made.Reason())),
           0, plan, started);
    }
    (void)files_.SetWorkingFolder(output_dir_);
  }

  TRunResult result;
  result.FilesDone = RunFiles(plan, started);
  const int count = static_cast<int>(plan.Request.Files.size());
  result.Stopped = stop_requested_ && (result.FilesDone < count || replay_cut_short_);
  file_bar_.SetPosition(0);
  total_bar_.SetPosition(0);
  ShowBars();
  observer.StatusChanged(std::string());

  if (!result_lines_.Empty() && !plan.ResultLog.empty()) {
    try {
      SaveResultLog(plan);
    } catch (const std::exception& error) {
      Fail(std::string(), FullMessage(error), result.FilesDone, plan, started);
    }
    result.ResultLog = plan.ResultLog;
  }
  Report(report_.ClosingLine(result.Stopped ? TRunReport::End::kStopped : TRunReport::End::kDone,
                             result.FilesDone, count, SecondsSince(started), result.ResultLog,
                             std::string()));
  return result;
}

// Hands every file to its handler and reports it; returns how many files were handled.
int TRunEngine::RunFiles(const TRunPlan& plan, TClock::time_point started) {
  const TInputKind kind = plan.Request.Kind;
  const TInputKindRow* row = InputKindRow(kind);
  const std::vector<std::string>& items = plan.Request.Files;
  const int count = static_cast<int>(items.size());
  int done = 0;
  for (int i = 0; i < count; ++i) {
    const std::string& item = items[static_cast<size_t>(i)];
    const int linesBefore = result_lines_.Count();
    result_lines_.Add(FormatLine(row != nullptr ? row->FormatName : ""));
    result_lines_.Add(SourceLine(item));
    done_.Clear();
    replay_cut_short_ = false;
    try {
      observer_->FileStarted(item);
      RunFile(kind, item);
    } catch (const std::exception& error) {
      Report(report_.FileLine(item, done_, TRunReport::End::kFailed, FullMessage(error)));
      // The result log names only the files that were finished.
      result_lines_.CutBack(linesBefore);
      Fail(item, FullMessage(error), done, plan, started);
    }
    observer_->FileFinished(item);
    ++done;
    Report(report_.FileLine(
        item, done_, replay_cut_short_ ? TRunReport::End::kStopped : TRunReport::End::kDone));
    total_bar_.SetPosition(i * 100 / count);
    ShowBars();
    observer_->ProcessMessages();
    if (stop_requested_) break;
  }
  return done;
}

void TRunEngine::RunFile(TInputKind kind, const std::string& path) {
  switch (kind) {
    case TInputKind::kPackage:
      handlers_.ExtractPackage(Context(), path, written_entries_, result_lines_);
      break;
    case TInputKind::kText:
      handlers_.ExtractExeText(Context(), path, sections_);
      break;
    case TInputKind::kLog:
    case TInputKind::kList:
      ReplayLog(path);
      break;
    case TInputKind::kNone:
      break;
  }
}

// A run that an input file failed still writes the result log of the files it finished, as
// Stop does, so that a replay puts back what was extracted. (A failure to write the log itself
// comes here with no file, and tries no second time.)
void TRunEngine::Fail(const std::string& file, const std::string& message, int done,
                      const TRunPlan& plan, TClock::time_point started) {
  std::string resultLog;
  std::string reason = file.empty() ? message : std::string();
  if (!file.empty() && done > 0 && !plan.ResultLog.empty() && !result_lines_.Empty()) {
    try {
      SaveResultLog(plan);
      resultLog = plan.ResultLog;
    } catch (const std::exception& error) {
      reason = "the result log was not written: " + FullMessage(error);
    }
  }
  Report(report_.ClosingLine(TRunReport::End::kFailed, done,
                             static_cast<int>(plan.Request.Files.size()), SecondsSince(started),
                             resultLog, reason));
  throw TRunError(message, file, {}, resultLog.empty() ? 0 : done);
}

// The run's own lines after what it keeps of the log it replaces.
void TRunEngine::SaveResultLog(const TRunPlan& plan) {
  // The log names the entry files the run wrote, which were not flushed one by one: everything
  // written so far goes on the disk before the log does, so that no power cut leaves a log
  // naming files that lost their bytes.
  const TFileResult synced = files_.SyncWrittenFiles(output_dir_);
  if (!synced) ThrowWriteError(plan.ResultLog, synced.Reason());
  WriteFileReplacing(files_, plan.ResultLog, kept_log_.Size() + result_lines_.Size(),
                     [&](TFileStream& log) {
                       kept_log_.WriteTo(log);
                       result_lines_.WriteTo(log);
                     });
}

void TRunEngine::RefuseReplacing(const TRunCheck& check, const TRunPlan& plan, double seconds) {
  const std::string what = ReplacedText(output_dir_, check.Replaced.size());
  Report(report_.ClosingLine(TRunReport::End::kFailed, 0,
                             static_cast<int>(plan.Request.Files.size()), seconds, std::string(),
                             what));
  throw TRunError(what, std::string(), {}, 0, check.Replaced);
}

void TRunEngine::Refuse(const TRunCheck& check, const TRunPlan& plan, TClock::time_point started) {
  const int errors = check.Errors();
  const std::string found =
      std::to_string(errors) + (errors == 1 ? " problem" : " problems") + " found";
  Report(report_.ClosingLine(TRunReport::End::kFailed, 0,
                             static_cast<int>(plan.Request.Files.size()), SecondsSince(started),
                             std::string(), found));
  const TProblem* first = nullptr;
  for (const TProblem& problem : check.Problems) {
    if (problem.IsError()) {
      first = &problem;
      break;
    }
  }
  std::string message = first->Text();
  if (errors > 1) {
    message += " (and " + std::to_string(errors - 1) + " more " +
               (errors == 2 ? "problem" : "problems") + "; nothing was written)";
  }
  throw TRunError(message, std::string(), check.Problems);
}

THandlerContext TRunEngine::Context() {
  return {files_, *this, done_, output_dir_, jobs_};
}

void TRunEngine::Report(const std::string& line) {
  observer_->ReportLine(line);
}

void TRunEngine::ShowBars() {
  observer_->BarsChanged(file_bar_, total_bar_);
}

double TRunEngine::SecondsSince(TClock::time_point started) const {
  return std::chrono::duration<double>(Clock() - started).count();
}

void TRunEngine::SetStatus(const std::string& text) {
  observer_->StatusChanged(text);
}

void TRunEngine::SetProgressPosition(int position) {
  file_bar_.SetPosition(position);
  ShowBars();
}

void TRunEngine::SetProgressMax(int maximum) {
  file_bar_.SetMax(maximum);
  ShowBars();
}

void TRunEngine::ProcessMessages() {
  observer_->ProcessMessages();
}

}  // namespace skerrow
