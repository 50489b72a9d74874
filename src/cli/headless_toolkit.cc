/*
 * Answers the window logic's questions from the command line: the open dialog gets the given files
 * and filter position, the folder chooser gets the given output folder, and a Yes/No question gets
 * Yes. Messages go to stdout and errors to stderr. ProcessMessages draws the form's status and
 * bars on stderr and turns the first Ctrl-C into the form's Stop.
 */
#include "cli/headless_toolkit.h"

#include <cstdio>
#include <iostream>

#include "app/main_form.h"
#include "cli/console.h"

namespace skerrow {

THeadlessToolkit::THeadlessToolkit(std::vector<std::string> files, int filterPosition,
                                   std::string outputDir)
    : files_(std::move(files)),
      filter_position_(filterPosition),
      output_dir_(std::move(outputDir)),
      show_status_(StatusLineShown()) {}

bool THeadlessToolkit::ExecuteDialog(TFileDialog& dialog) {
  // Only the open dialog of Add has an answer on the command line.
  if (dialog.DialogKind != TFileDialog::Kind::kOpen) return false;
  // The same files and filter position are handed over on every call.
  dialog.Files = files_;
  dialog.FilterIndex = filter_position_;
  return true;
}

bool THeadlessToolkit::BrowseForFolder(const std::string&, TFolderChoice& choice) {
  // Only the path field is set; Shown stays as the caller gave it.
  choice.Field = output_dir_;
  return true;
}

bool THeadlessToolkit::AskYesNo(const std::string&, const std::string&) {
  return true;  // a missing output folder is created
}

void THeadlessToolkit::ShowMessage(const std::string&, const std::string& text, TMessageIcon icon) {
  ClearStatus();
  if (icon == TMessageIcon::kError) {
    error_shown_ = true;
    std::cerr << "skerrow-batch: " << text << std::endl;
  } else {
    std::cout << text << std::endl;
  }
}

void THeadlessToolkit::ReportLine(const std::string& line) {
  if (!verbose_) return;
  ClearStatus();
  std::cerr << line << std::endl;
}

void THeadlessToolkit::ProcessMessages() {
  if (ConsoleInterrupts() > 0 && !stop_pressed_ && form_ != nullptr) {
    stop_pressed_ = true;
    form_->StopClick();
    if (show_status_) std::cerr << "\nStopping after the file in hand...\n";
  }
  // Without a form there is nothing to read the status from.
  if (!show_status_ || form_ == nullptr) return;
  const std::string status = form_->CurrentMessage.Caption + "  " +
                             std::to_string(form_->Progress.Position) + "%  (run " +
                             std::to_string(form_->Total.Position) + "%)";
  if (status == last_status_) return;
  last_status_ = status;
  // A carriage return and the erase-to-end-of-line sequence redraw the line in place.
  std::fprintf(stderr, "\r\033[K%s", status.c_str());
  std::fflush(stderr);
}

void THeadlessToolkit::ClearStatus() {
  if (show_status_ && !last_status_.empty()) {
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    last_status_.clear();
  }
}

}  // namespace skerrow
