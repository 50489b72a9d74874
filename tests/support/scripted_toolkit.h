// A toolkit whose dialogs answer from a script the test writes, and which records every
// message box and every time pending messages were let run.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/toolkit.h"

namespace skerrow::testing {

struct TShownMessage {
  std::string Title;
  std::string Text;
  TMessageIcon Icon;
  int FocusCallsBefore = 0;  // how often the list had been given the focus when it showed
};

class TScriptedToolkit : public TToolkit {
 public:
  // The answer to the next file dialog: files and the filter shown; nullopt cancels.
  struct TDialogAnswer {
    std::vector<std::string> Files;
    int FilterIndex = 0;  // 0 keeps the dialog's own
  };
  std::deque<std::optional<TDialogAnswer>> DialogAnswers;
  // The answers of the folder chooser, in turn: the text typed into its field, or nullopt for
  // Cancel. The folder it shows stays the one it opened at, unless FolderNavigations holds a
  // folder the user went to first (an empty text: no navigation that time).
  std::deque<std::optional<std::string>> FolderAnswers;
  std::deque<std::string> FolderNavigations;
  std::deque<bool> YesNoAnswers;
  // The answers to AskReplace, in turn: true for Replace. Its questions go to Questions too.
  std::deque<bool> ReplaceAnswers;
  // Runs inside ProcessMessages, as a user's click would.
  std::function<void()> OnProcessMessages;

  std::vector<TShownMessage> Messages;
  std::vector<TFolderChoice> ChoosersOpened;  // each chooser as it opened
  std::vector<std::string> FoldersOffered;    // the field's text as each chooser opened
  std::vector<std::string> Questions;
  std::vector<TFileDialog> DialogsShown;  // as they were when opened
  std::vector<std::string> ReportLines;   // as the run reported them
  int ProcessMessagesCalls = 0;
  int FocusCalls = 0;
  int CloseCalls = 0;

  bool ExecuteDialog(TFileDialog& dialog) override;
  bool BrowseForFolder(const std::string& title, TFolderChoice& choice) override;
  bool AskYesNo(const std::string& title, const std::string& text) override;
  bool AskReplace(const std::string& title, const std::string& text) override;
  void ShowMessage(const std::string& title, const std::string& text, TMessageIcon icon) override;
  void ProcessMessages() override;
  void ReportLine(const std::string& line) override { ReportLines.push_back(line); }
  void FocusList() override { ++FocusCalls; }
  void CloseMainWindow() override { ++CloseCalls; }
  std::string ApplicationTitle() const override { return "skerrow"; }
};

}  // namespace skerrow::testing
