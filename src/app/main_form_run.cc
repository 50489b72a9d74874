// Process: the output folder asked for, the run started on the engine, and the run shown in
// the window's controls as it goes.
#include <cctype>

#include "app/check_report.h"
#include "app/chosen_folders.h"
#include "app/main_form.h"
#include "app/replace_question.h"
#include "formats/entry_writers.h"
#include "platform/error.h"

namespace skerrow {

namespace {

// Keeps the commands that change the input list or start a run disabled while a run is in
// progress, and gives them back their states afterwards, also when an error ends the run.
class TCommandsOff {
 public:
  explicit TCommandsOff(std::initializer_list<TToolButton*> commands) {
    for (TToolButton* command : commands) {
      saved_.push_back({command, command->Enabled});
      command->Enabled = false;
    }
  }
  ~TCommandsOff() {
    for (const auto& [command, enabled] : saved_) command->Enabled = enabled;
  }
  TCommandsOff(const TCommandsOff&) = delete;
  TCommandsOff& operator=(const TCommandsOff&) = delete;

 private:
  std::vector<std::pair<TToolButton*, bool>> saved_;
};

}  // namespace

void TMainForm::BProcessClick() {
  if (Running() || LogList.Count() == 0) return;
  output_dir_ = last_output_folder_.empty() ? files_.WorkingFolder() : last_output_folder_;
  stopped_ = false;
  status_text_.clear();

  // A cancelled chooser leaves the pane as it was; a chosen folder starts this run's report.
  TRunPlan plan;
  plan.Request = {CurrentKind, LogList.Items, output_dir_};
  plan.Request.Jobs = DefaultEntryJobs();
  // A run the user cancelled at the Replace question has nothing to close with.
  if (SelectOutputFolder(plan) && !RunPlan(plan)) return;
  toolkit_.ShowMessage("Process status:", stopped_ ? kStoppedText : kCompleteText,
                       TMessageIcon::kInformation);
}

// Returns false when the user cancelled the run at the Replace question.
bool TMainForm::RunPlan(const TRunPlan& plan) {
  Results.Text.clear();
  // However the run ends, the keyboard goes back to the list.
  struct TFocusListAfter {
    TToolkit& Toolkit;
    ~TFocusListAfter() { Toolkit.FocusList(); }
  } focus_after{toolkit_};
  TRunResult result;
  try {
    TCommandsOff off({&BAddLog, &BRemLog, &BClearAll, &BSaveList, &BProcess, &BCheck});
    result = engine_.Run(plan, *this);
  } catch (const TRunError& error) {
    if (!error.Replaced().empty()) {
      // Cancel: nothing was written, which the report's closing line and the status line say.
      Stop.Enabled = false;
      status_text_.clear();
      CurrentMessage.Caption = "Cancelled: nothing was written";
      Extracted.Caption.clear();
      SaveLog.Enabled = true;
      return false;
    }
    // The window shows that the run has ended: nothing to stop, and the status line says where
    // and why; the bars stay where the run stopped; the report can be saved.
    Stop.Enabled = false;
    status_text_.clear();
    CurrentMessage.Caption = error.StatusText();
    if (error.File().empty()) Extracted.Caption.clear();
    SaveLog.Enabled = true;
    throw;
  }
  stopped_ = result.Stopped;
  CurrentMessage.Caption.clear();
  Extracted.Caption.clear();
  if (!Results.Text.empty()) SaveLog.Enabled = true;
  return true;
}

bool TMainForm::ConfirmReplace(const std::string& folder, const std::vector<std::string>& files) {
  return toolkit_.AskReplace(kReplaceTitle, ReplaceQuestionText(folder, files));
}

// Check: every problem of every input, found as a run would find them, into the report; nothing
// is written and no folder is asked for. Relative paths are taken against the folder of this
// session's last run (the working folder at first), where a run would go again.
void TMainForm::BCheckClick() {
  if (Running() || LogList.Count() == 0) return;
  const std::string folder =
      last_output_folder_.empty() ? files_.WorkingFolder() : last_output_folder_;
  TRunPlan plan;
  plan.Request = {CurrentKind, LogList.Items, folder};
  const TRunCheck check = engine_.Check(plan);
  Results.Text.clear();
  for (const TProblem& problem : check.Problems) ReportLine(problem.Text());
  for (const TDescriptionRoom& room : check.Room) ReportLine(RoomLine(room));
  for (const std::string& line : ReplacedLines(folder, check.Replaced)) ReportLine(line);
  const int errors = check.Errors();
  ReportLine(CheckClosingLine(LogList.Count(), errors));
  SaveLog.Enabled = true;
  std::string result = CheckResultText(errors);
  result[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(result[0])));
  toolkit_.ShowMessage(kCheckTitle, result + ".",
                       errors == 0 ? TMessageIcon::kInformation : TMessageIcon::kError);
}

// The folder chooser: it opens where the last run of this session wrote (the working folder
// at first). A typed path is made absolute against the folder the chooser shows, "~" being
// the home folder; a folder that does not exist is created, with its parents, once the user
// agrees. Declining brings the chooser back as the user left it. The run is planned before
// anything is created.
bool TMainForm::SelectOutputFolder(TRunPlan& plan) {
  TFolderChoice choice{output_dir_, output_dir_};
  for (;;) {
    if (!toolkit_.BrowseForFolder("Select Directory", choice)) return false;
    if (choice.Field.empty()) {
      output_dir_.clear();
      throw Error("Unable to create directory");
    }
    TRunRequest request = plan.Request;
    request.OutputDir = ResolveTypedFolder(files_, choice.Field, choice.Shown, files_.HomeFolder());
    TRunPlan planned = engine_.Plan(request);
    if (planned.MakesOutputDir &&
        !toolkit_.AskYesNo("Confirm", CreateFolderQuestion(planned.Request.OutputDir))) {
      continue;
    }
    plan = std::move(planned);
    output_dir_ = plan.Request.OutputDir;
    last_output_folder_ = output_dir_;
    return true;
  }
}

void TMainForm::StatusChanged(const std::string& text) {
  status_text_ = text;
  ShowStatus();
}

void TMainForm::BarsChanged(const TProgressBar& file, const TProgressBar& total) {
  Progress = file;
  Total = total;
}

void TMainForm::FileStarted(const std::string&) {
  SaveLog.Enabled = false;
  Stop.Enabled = true;
}

void TMainForm::FileFinished(const std::string&) {
  Stop.Enabled = false;
  if (!Results.Text.empty()) SaveLog.Enabled = true;
}

void TMainForm::ReportLine(const std::string& line) {
  // The user may have typed into the pane meanwhile: the report starts a line of its own.
  if (!Results.Text.empty() && Results.Text.back() != '\n') Results.Text += '\n';
  Results.Text += line;
  Results.Text += '\n';
  toolkit_.ReportLine(line);
}

}  // namespace skerrow
