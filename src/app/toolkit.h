// What the window's logic asks of a toolkit: dialogs, the folder chooser, message boxes, the
// error display, the keyboard focus, closing the window and letting pending messages run.
// The Qt window, the Win32 window and the tests' scripted toolkit implement it.
#pragma once

#include <string>

#include "app/controls.h"

namespace skerrow {

enum class TMessageIcon { kInformation, kError, kQuestion };

// The folder chooser as the user sees it: the text of its path field and the folder it shows
// (its tree's selected folder), against which a typed path that is not absolute is taken.
struct TFolderChoice {
  std::string Field;
  std::string Shown;
};

class TToolkit {
 public:
  virtual ~TToolkit() = default;

  // Shows an open or save dialog. On confirmation it returns true, with dialog.Files holding
  // the chosen paths and dialog.FilterIndex the filter shown when the user confirmed; on
  // cancel it returns false and changes nothing.
  virtual bool ExecuteDialog(TFileDialog& dialog) = 0;

  // The folder chooser's own dialog, opened as choice describes: its path field holding
  // choice.Field and its tree showing choice.Shown. On confirmation it returns true with choice
  // as the user left it; the field's text need not name a folder that exists, nor be absolute.
  virtual bool BrowseForFolder(const std::string& title, TFolderChoice& choice) = 0;

  // A question with Yes and No; true for Yes.
  virtual bool AskYesNo(const std::string& title, const std::string& text) = 0;

  // A warning that something of the user's would be replaced, with Replace and Cancel (the
  // default, so that a stray Enter replaces nothing); true for Replace.
  virtual bool AskReplace(const std::string& title, const std::string& text) = 0;

  // A modal message box with an OK button, owned by the main window.
  virtual void ShowMessage(const std::string& title, const std::string& text,
                           TMessageIcon icon) = 0;

  // Handles every window message already waiting, then returns at once.
  virtual void ProcessMessages() = 0;

  // A line of the run's report has just been added to the results pane (TMainForm::Results),
  // which a window shows by itself; the tests record it.
  virtual void ReportLine(const std::string& line) { (void)line; }

  // Gives the input list the keyboard focus: a run ends with it there, so that the keys of the
  // list (Delete: Remove) act on the list rather than on the report.
  virtual void FocusList() = 0;
  virtual void CloseMainWindow() = 0;

  // The application's title, which the error display uses.
  virtual std::string ApplicationTitle() const = 0;
};

}  // namespace skerrow
