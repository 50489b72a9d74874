#include "app/main_form.h"

#include "app/chosen_folders.h"
#include "app/format_table.h"
#include "app/rtf_writer.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/pending_file.h"
#include "platform/text_lines.h"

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
  for (const auto& row : kFilterTable) dialog.Filters.push_back({row.Text, row.Pattern});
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
      State(files),
      toolkit_(toolkit),
      handlers_(handlers) {
  State.Host = this;
}

void TMainForm::FormCreate() {
  OnProcessFile = [this](uint8_t code, const std::string& path) { ProcessFile(code, path); };
  State.ResultList.Clear();
  State.ScriptList.Clear();
}

void TMainForm::FormDestroy() {
  State.ResultList.Clear();
  State.ScriptList.Clear();
  State.SourceStream.reset();
}

void TMainForm::EnableListCommands(bool enabled) {
  BClearAll.Enabled = enabled;
  BRemLog.Enabled = enabled;
  BProcess.Enabled = enabled;
  BSaveList.Enabled = enabled;
}

void TMainForm::BAddLogClick() {
  if (running_) return;
  BRemLog.Enabled = false;
  BProcess.Enabled = false;
  BSaveList.Enabled = false;
  if (toolkit_.ExecuteDialog(SelectLog)) {
    // The next Add opens where this one was confirmed.
    SelectLog.InitialDir = ContainingFolder(SelectLog.FileName());
    AddChosenFiles();
  }
  if (LogList.Count() > 0) EnableListCommands(true);
}

// What a confirmed SelectLog adds: SelectLog.Files under the filter in force.
void TMainForm::AddChosenFiles() {
  const uint8_t code = FilterAt(SelectLog.FilterIndex).FormatCode;
  if (code != CurrentFormat) LogList.Clear();
  CurrentFormat = code;
  if (code == kFormatList) {
    // Every list chosen is read, in order: the input list becomes the logs of all of them.
    // All are read before the input list changes, so a list that cannot be read leaves it
    // as it was.
    std::vector<std::string> logs;
    project_list_.clear();
    for (const auto& file : SelectLog.Files) {
      project_list_ += (project_list_.empty() ? "" : ", ") + FileNamePart(file);
      TStringList list;
      list.LoadFromFile(*State.Files, file);
      logs.insert(logs.end(), list.Lines().begin(), list.Lines().end());
    }
    LogList.SetItems(std::move(logs));
  } else {
    for (const auto& file : SelectLog.Files) LogList.Add(file);
  }
}

void TMainForm::AddDroppedFiles(const std::vector<std::string>& paths) {
  if (running_ || paths.empty()) return;
  int position = 0;
  for (const auto& path : paths) {
    const int own = FilterPositionOfExt(ExtractExt(path));
    if (own == 0 || (position != 0 && own != position)) throw Error(kMixedDropText);
    position = own;
  }
  BRemLog.Enabled = false;
  BProcess.Enabled = false;
  BSaveList.Enabled = false;
  SelectLog.FilterIndex = position;
  SelectLog.Files = paths;
  AddChosenFiles();
  if (LogList.Count() > 0) EnableListCommands(true);
}

std::string TMainForm::ListKindText() const {
  const int n = LogList.Count();
  if (n == 0) return std::string();
  const auto counted = [n](const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  switch (CurrentFormat) {
    case kFormatPackage:
      return counted("package", "packages");
    case kFormatText:
      return counted("block description", "block descriptions");
    case kFormatLog:
      return counted("result log", "result logs");
    case kFormatList:
      return counted("result log", "result logs") + " from " + project_list_;
    default:
      return counted("file", "files");
  }
}

void TMainForm::BSaveListClick() {
  if (running_) return;
  if (!toolkit_.ExecuteDialog(SaveLST)) return;
  TStringList(LogList.Items).SaveToFile(*State.Files, SaveLST.FileName());
}

void TMainForm::BRemLogClick() {
  if (running_) return;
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
  if (running_) return;
  LogList.Clear();
  EnableListCommands(false);
}

void TMainForm::BExitClick() {
  if (CloseQuery()) toolkit_.CloseMainWindow();
}

// Closing during a run presses Stop: the run ends after the file in hand, and the window
// closes after the run's closing box.
bool TMainForm::CloseQuery() {
  if (!running_) return true;
  close_after_run_ = true;
  StopClick();
  return false;
}

void TMainForm::StopClick() {
  Stop.Enabled = false;
  if (!running_) return;
  stop_requested_ = true;
  ShowStatus();
}

void TMainForm::SetStatus(const std::string& text) {
  status_text_ = text;
  ShowStatus();
}

// The status line: the handler's text, and once Stop or the close box was pressed, what will
// happen after the file in hand.
void TMainForm::ShowStatus() {
  std::string note;
  if (running_ && close_after_run_) {
    note = " (stopping after this file; then Skerrow closes)";
  } else if (running_ && stop_requested_) {
    note = " (stopping after this file)";
  }
  CurrentMessage.Caption = status_text_ + note;
}

void TMainForm::SaveLogClick() {
  if (!toolkit_.ExecuteDialog(SaveRes)) return;
  const std::string path = SaveRes.FileName();
  {
    // Written beside and renamed: a full disk never leaves an earlier file cut short.
    TPendingFile file(*State.Files, path);
    const std::string rtf = PlainTextToRtf(Results.Text);
    try {
      file.Stream().WriteBuffer(rtf.data(), rtf.size());
    } catch (const Error& e) {
      throw Error("Failed to Save Stream", e.Path(), e.Reason());
    }
    file.Commit();
  }
  toolkit_.ShowMessage("Operation status", FileNamePart(path), TMessageIcon::kInformation);
  SaveLog.Enabled = false;
}

std::string TMainForm::ErrorDisplayText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

void TMainForm::ShowException(const std::exception& error) {
  toolkit_.ShowMessage(toolkit_.ApplicationTitle(), ErrorDisplayText(error.what()),
                       TMessageIcon::kError);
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
  if (close_after_run_ && !running_) {
    close_after_run_ = false;
    toolkit_.CloseMainWindow();
  }
  return ok;
}

}  // namespace skerrow
