// The batch run: Process asks for the output folder, hands every input file to the handler of
// the list's format, collects the result log and saves it after an extraction run.
#include "app/chosen_folders.h"
#include "app/format_table.h"
#include "app/main_form.h"
#include "platform/error.h"
#include "platform/escaped_text.h"
#include "platform/paths.h"

namespace skerrow {

namespace {

// Keeps the commands that change the input list or start a run disabled while a run is in
// progress, and gives them back their states afterwards, also when an error ends the run.
class TRunGuard {
 public:
  TRunGuard(bool& running, std::initializer_list<TToolButton*> commands) : running_(running) {
    running_ = true;
    for (TToolButton* command : commands) {
      saved_.push_back({command, command->Enabled});
      command->Enabled = false;
    }
  }
  ~TRunGuard() {
    running_ = false;
    for (const auto& [command, enabled] : saved_) command->Enabled = enabled;
  }
  TRunGuard(const TRunGuard&) = delete;
  TRunGuard& operator=(const TRunGuard&) = delete;

 private:
  bool& running_;
  std::vector<std::pair<TToolButton*, bool>> saved_;
};

}  // namespace

void TMainForm::BProcessClick() {
  if (running_ || LogList.Count() == 0) return;
  State.ResultList.Clear();
  State.WrittenEntryPaths.clear();
  State.OutputDir =
      last_output_folder_.empty() ? State.Files->WorkingFolder() : last_output_folder_;
  stop_requested_ = false;
  stopped_ = false;
  status_text_.clear();

  // A cancelled chooser leaves the pane as it was; a chosen folder starts this run's report.
  if (SelectOutputFolder(State.OutputDir)) {
    const auto started = Clock();
    Results.Text.clear();
    report_.Start(*State.Files, State.OutputDir);
    (void)State.Files->SetWorkingFolder(State.OutputDir);
    Total.SetPosition(0);
    Total.SetMax(100);
    const int done = RunFiles(started);
    CurrentMessage.Caption.clear();
    Extracted.Caption.clear();
    Progress.SetPosition(0);
    Total.SetPosition(0);

    std::string resultLog;
    if (!State.ResultList.Empty() && WritesResultLog()) {
      resultLog = ResultLogPath(State.OutputDir);
      try {
        State.ResultList.SaveToFile(*State.Files, resultLog);
      } catch (const std::exception& error) {
        EndRunByError(done, started, std::string(), error.what());
        throw;
      }
    }
    AppendReport(report_.ClosingLine(stopped_ ? TRunReport::End::kStopped : TRunReport::End::kDone,
                                     done, LogList.Count(), SecondsSince(started), resultLog,
                                     std::string()));
    if (!Results.Text.empty()) SaveLog.Enabled = true;
  }
  toolkit_.ShowMessage("Process status:", stopped_ ? kStoppedText : kCompleteText,
                       TMessageIcon::kInformation);
}

// Hands every file to its handler and writes its report line; returns how many files got one.
// An error ends the run: the failed file's line and the closing line say so, the status line
// says where the run ended, and Stop is no longer offered.
int TMainForm::RunFiles(TClock::time_point started) {
  TRunGuard guard(running_, {&BAddLog, &BRemLog, &BClearAll, &BSaveList, &BProcess});
  int done = 0;
  for (int i = 0; i < LogList.Count(); ++i) {
    const std::string item = LogList.Items[static_cast<size_t>(i)];
    State.ResultList.Add(FormatLine(FilterAt(SelectLog.FilterIndex).FormatName));
    State.ResultList.Add(SourceLine(item));
    State.Done.Clear();
    replay_cut_short_ = false;
    try {
      OnProcessFile(CurrentFormat, item);
    } catch (const std::exception& error) {
      AppendReport(report_.FileLine(item, State.Done, TRunReport::End::kFailed, error.what()));
      EndRunByError(done, started, item, error.what());
      throw;
    }
    ++done;
    AppendReport(report_.FileLine(
        item, State.Done, replay_cut_short_ ? TRunReport::End::kStopped : TRunReport::End::kDone));
    const int n = LogList.Count();
    if (n > 0) Total.SetPosition(i * 100 / n);
    toolkit_.ProcessMessages();
    if (stop_requested_) {
      if (i + 1 < LogList.Count() || replay_cut_short_) stopped_ = true;
      break;
    }
  }
  return done;
}

void TMainForm::EndRunByError(int done, TClock::time_point started, const std::string& file,
                              const std::string& message) {
  Stop.Enabled = false;
  status_text_.clear();
  CurrentMessage.Caption =
      file.empty() ? "Failed: " + message : "Failed at " + FileNamePart(file) + ": " + message;
  AppendReport(report_.ClosingLine(TRunReport::End::kFailed, done, LogList.Count(),
                                   SecondsSince(started), std::string(),
                                   file.empty() ? message : std::string()));
  SaveLog.Enabled = true;
}

double TMainForm::SecondsSince(TClock::time_point started) const {
  return std::chrono::duration<double>(Clock() - started).count();
}

void TMainForm::AppendReport(const std::string& line) {
  // The user may have typed into the pane meanwhile: the report starts a line of its own.
  if (!Results.Text.empty() && Results.Text.back() != '\n') Results.Text += '\n';
  Results.Text += line;
  Results.Text += '\n';
  toolkit_.ReportLine(line);
}

void TMainForm::ProcessFile(uint8_t formatCode, const std::string& path) {
  toolkit_.FocusResults();
  SaveLog.Enabled = false;
  Stop.Enabled = true;
  switch (formatCode) {
    case kFormatPackage:
      handlers_.ExtractPackage(State, path);
      break;
    case kFormatText:
      handlers_.ExtractExeText(State, path);
      break;
    case kFormatLog:
    case kFormatList:
      ReplayLog(path);
      break;
    default:
      break;
  }
  Stop.Enabled = false;
  if (!Results.Text.empty()) SaveLog.Enabled = true;
}

// A result log holds one path a line, so a path with a line break in it can be neither
// written into one nor read back. And an input file at the very place of the run's result log
// would be replaced by it. Either is refused before the run writes anything.
void TMainForm::CheckRunPaths(const std::string& folder) const {
  const auto breaks = [](const std::string& path) {
    return path.find_first_of("\r\n") != std::string::npos;
  };
  const std::string cannotCarry = " holds a line break, which a result log cannot carry";
  if (breaks(folder)) throw Error("The output folder " + EscapedText(folder) + cannotCarry);
  for (const auto& item : LogList.Items) {
    if (breaks(item)) throw Error("The input file " + EscapedText(item) + cannotCarry);
  }
  if (!WritesResultLog()) return;
  const std::string log = ResultLogPath(folder);
  for (const auto& item : LogList.Items) {
    if (State.Files->SameFile(item, log)) {
      throw Error("The result log " + log + " would replace the input file " + item);
    }
  }
}

bool TMainForm::WritesResultLog() const {
  return CurrentFormat != kFormatLog && CurrentFormat != kFormatList;
}

std::string TMainForm::ResultLogPath(const std::string& folder) {
  return JoinPath(folder, "result.log");
}

// The folder chooser: it opens where the last run of this session wrote (the working folder
// at first). A typed path is made absolute against the folder the chooser shows, "~" being
// the home folder; a folder that does not exist is created, with its parents, once the user
// agrees. Declining brings the chooser back as the user left it. The run's paths are checked
// before anything is created.
bool TMainForm::SelectOutputFolder(std::string& folder) {
  TFolderChoice choice{folder, folder};
  for (;;) {
    if (!toolkit_.BrowseForFolder("Select Directory", choice)) return false;
    if (choice.Field.empty()) {
      folder.clear();
      throw Error("Unable to create directory");
    }
    const std::string chosen =
        ResolveTypedFolder(*State.Files, choice.Field, choice.Shown, State.Files->HomeFolder());
    CheckRunPaths(chosen);
    if (!State.Files->IsFolder(chosen)) {
      if (!toolkit_.AskYesNo("Confirm", "The specified directory does not exist. Create it?")) {
        continue;
      }
      // A failure shows when a handler writes into the folder.
      (void)ForceDirectories(*State.Files, chosen);
    }
    folder = chosen;
    last_output_folder_ = chosen;
    return true;
  }
}

}  // namespace skerrow
