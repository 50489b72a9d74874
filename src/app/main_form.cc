#include "app/main_form.h"

#include "app/chosen_folders.h"
#include "app/error_display.h"
#include "app/saved_files.h"
#include "platform/error.h"
#include "platform/number_text.h"
#include "platform/paths.h"

namespace skerrow {

namespace {

// The three file dialogs as the window declares them. Built whole, with designated
// initialisers, rather than member by member.
TFileDialog SelectLogDialog() {
  TFileDialog dialog{.DialogKind = TFileDialog::Kind::kOpen,
                     .Title = "Select file...",
                     .FilterIndex = 1,
                     .DefaultExt = "*",
                     .AllowMultiSelect = true,
                     .MustExist = true};
  for (const auto& row : kInputKinds) dialog.Filters.push_back({row.FilterText, row.Pattern});
  return dialog;
}

TFileDialog SaveListDialog() {
  return {.DialogKind = TFileDialog::Kind::kSave,
          .Title = "Select file...",
          .Filters = {{"Project list files (*.lst)", "*.lst"}},
          .DefaultExt = "lst",
          .OverwritePrompt = true,
          .Resizable = true};
}

// The file is Rich Text whatever its name; the text filter stays for those who want .txt.
TFileDialog SaveResultsDialog() {
  return {.DialogKind = TFileDialog::Kind::kSave,
          .Title = "Select target...",
          .Filters = {{"Rich Text Format (*.rtf)", "*.rtf"}, {"Text files (*.txt)", "*.txt"}},
          .DefaultExt = "rtf",
          .OverwritePrompt = true};
}

}  // namespace

TMainForm::TMainForm(TToolkit& toolkit, THandlerSet& handlers, TFileSystem& files)
    : SelectLog(SelectLogDialog()),
      SaveLST(SaveListDialog()),
      SaveRes(SaveResultsDialog()),
      toolkit_(toolkit),
      files_(files),
      engine_(files, handlers) {}

// The window's state is whole from construction on; the run's lists live in the engine.
void TMainForm::FormCreate() {}
void TMainForm::FormDestroy() {}

void TMainForm::EnableListCommands(bool enabled) {
  BClearAll.Enabled = enabled;
  BRemLog.Enabled = enabled;
  BProcess.Enabled = enabled;
  BCheck.Enabled = enabled;
  BSaveList.Enabled = enabled;
}

void TMainForm::BAddLogClick() {
  if (Running()) return;
  BRemLog.Enabled = false;
  BProcess.Enabled = false;
  BCheck.Enabled = false;
  BSaveList.Enabled = false;
  // However the Add ends (a list that cannot be read, a question answered Cancel), a list
  // that holds files gets its commands back.
  struct TEnableAfter {
    TMainForm& Form;
    ~TEnableAfter() {
      if (Form.LogList.Count() > 0) Form.EnableListCommands(true);
    }
  } enableAfter{*this};
  if (toolkit_.ExecuteDialog(SelectLog)) {
    // The next Add opens where this one was confirmed.
    SelectLog.InitialDir = ContainingFolder(SelectLog.FileName());
    AddChosenFiles();
  }
}

// What a confirmed SelectLog adds: SelectLog.Files under the filter in force. Files of another
// kind than the list holds, and project lists (whose logs take the list's place), replace the
// list: where it holds anything, the user is asked first, and Cancel leaves it as it was.
void TMainForm::AddChosenFiles() {
  const TInputKind kind = KindAtFilter(SelectLog.FilterIndex);
  std::vector<std::string> items = SelectLog.Files;
  std::string lists;
  if (kind == TInputKind::kList) {
    // Every list chosen is read, in order: the input list becomes the logs of all of them.
    // All are read before the input list changes, so a list that cannot be read leaves it
    // as it was.
    try {
      items = TRunEngine::RunFilesOf(files_, kind, SelectLog.Files);
    } catch (const Error&) {
      if (CurrentKind != TInputKind::kNone) SelectLog.FilterIndex = FilterPositionOf(CurrentKind);
      throw;
    }
    for (const auto& file : SelectLog.Files) {
      lists += (lists.empty() ? "" : ", ") + FileNamePart(file);
    }
  }
  const bool replaces = kind != CurrentKind || kind == TInputKind::kList;
  if (replaces && LogList.Count() > 0 &&
      !toolkit_.AskReplace(kReplaceListTitle,
                           "Replace the " + ListKindText() + " in the list with " +
                               KindCountText(kind, static_cast<int>(items.size()), lists) + "?")) {
    // The filter in force stays that of the files in the list.
    SelectLog.FilterIndex = FilterPositionOf(CurrentKind);
    return;
  }
  if (replaces) LogList.Clear();
  CurrentKind = kind;
  if (kind == TInputKind::kList) project_list_ = lists;
  for (auto& item : items) LogList.Add(std::move(item));
}

void TMainForm::AddDroppedFiles(const std::vector<std::string>& paths) {
  if (Running() || paths.empty()) return;
  TInputKind kind = TInputKind::kNone;
  for (const auto& path : paths) {
    const TInputKind own = KindOfExt(ExtractExt(path));
    if (own == TInputKind::kNone || (kind != TInputKind::kNone && own != kind)) {
      throw Error(kMixedDropText);
    }
    kind = own;
  }
  BRemLog.Enabled = false;
  BProcess.Enabled = false;
  BCheck.Enabled = false;
  BSaveList.Enabled = false;
  struct TEnableAfter {
    TMainForm& Form;
    ~TEnableAfter() {
      if (Form.LogList.Count() > 0) Form.EnableListCommands(true);
    }
  } enableAfter{*this};
  SelectLog.FilterIndex = FilterPositionOf(kind);
  SelectLog.Files = paths;
  AddChosenFiles();
}

std::string TMainForm::KindCountText(TInputKind kind, int n, const std::string& lists) {
  const TInputKindRow* row = InputKindRow(kind);
  std::string text =
      GroupedDigits(static_cast<uint64_t>(n)) + " " +
      (row == nullptr ? (n == 1 ? "file" : "files") : (n == 1 ? row->One : row->Many));
  if (kind == TInputKind::kList) text += " from " + lists;
  return text;
}

std::string TMainForm::ListKindText() const {
  const int n = LogList.Count();
  return n == 0 ? std::string() : KindCountText(CurrentKind, n, project_list_);
}

void TMainForm::BSaveListClick() {
  if (Running()) return;
  if (!toolkit_.ExecuteDialog(SaveLST)) return;
  SaveProjectList(files_, SaveLST.FileName(), LogList.Items);
}

void TMainForm::BRemLogClick() {
  if (Running()) return;
  std::vector<std::string> kept;
  for (int i = 0; i < LogList.Count(); ++i) {
    if (!LogList.Selected[static_cast<size_t>(i)])
      kept.push_back(LogList.Items[static_cast<size_t>(i)]);
  }
  LogList.SetItems(std::move(kept));
  if (LogList.Count() > 0) {
    LogList.ItemIndex = LogList.Count() - 1;
  } else {
    EnableListCommands(false);
  }
}

void TMainForm::BClearAllClick() {
  if (Running()) return;
  LogList.Clear();
  EnableListCommands(false);
}

void TMainForm::BExitClick() {
  if (CloseQuery()) toolkit_.CloseMainWindow();
}

// Closing during a run presses Stop: the run ends after the file in hand, and the window
// closes after the run's closing box.
bool TMainForm::CloseQuery() {
  if (!Running()) return true;
  close_after_run_ = true;
  StopClick();
  return false;
}

void TMainForm::StopClick() {
  Stop.Enabled = false;
  if (!Running()) return;
  engine_.RequestStop();
  ShowStatus();
}

// The status line: the handler's text, and once Stop or the close box was pressed, what will
// happen after the file in hand.
void TMainForm::ShowStatus() {
  std::string note;
  if (Running() && close_after_run_) {
    note = " (stopping after this file; then Skerrow closes)";
  } else if (Running() && engine_.StopRequested()) {
    note = " (stopping after this file)";
  }
  CurrentMessage.Caption = status_text_ + note;
}

void TMainForm::SaveLogClick() {
  if (!toolkit_.ExecuteDialog(SaveRes)) return;
  const std::string path = SaveRes.FileName();
  SaveResults(files_, path, Results.Text);
  toolkit_.ShowMessage("Operation status", FileNamePart(path), TMessageIcon::kInformation);
  SaveLog.Enabled = false;
}

void TMainForm::ShowException(const std::exception& error) {
  toolkit_.ShowMessage(toolkit_.ApplicationTitle(), ErrorDisplayText(error), TMessageIcon::kError);
}

bool TMainForm::Invoke(void (TMainForm::*command)()) {
  return Invoke([this, command] { (this->*command)(); });
}

bool TMainForm::Invoke(const std::function<void()>& command) {
  bool ok = true;
  try {
    command();
  } catch (const std::exception& error) {
    ok = false;
    ShowException(error);
  }
  if (close_after_run_ && !Running()) {
    close_after_run_ = false;
    toolkit_.CloseMainWindow();
  }
  return ok;
}

}  // namespace skerrow
