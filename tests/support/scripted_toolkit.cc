/*
 * Each method records what it was asked, then answers from the front of its own queue and throws
 * std::logic_error when that queue is empty, so any dialog the test did not script ends the test.
 */
#include "support/scripted_toolkit.h"

#include <stdexcept>

namespace skerrow::testing {

bool TScriptedToolkit::ExecuteDialog(TFileDialog& dialog) {
  DialogsShown.push_back(dialog);
  if (DialogAnswers.empty()) throw std::logic_error("a dialog opened that the test did not expect");
  auto answer = DialogAnswers.front();
  DialogAnswers.pop_front();
  if (!answer) return false;
  dialog.Files = answer->Files;
  // A scripted FilterIndex of 0 leaves the dialog with the filter it was opened with.
  if (answer->FilterIndex != 0) dialog.FilterIndex = answer->FilterIndex;
  return true;
}

bool TScriptedToolkit::BrowseForFolder(const std::string&, TFolderChoice& choice) {
  ChoosersOpened.push_back(choice);
  FoldersOffered.push_back(choice.Field);
  if (FolderAnswers.empty()) throw std::logic_error("a folder chooser the test did not expect");
  auto answer = FolderAnswers.front();
  FolderAnswers.pop_front();
  // One navigation is taken per chooser and applied before the Cancel check, so Shown can change
  // even when the chooser is cancelled; an empty entry leaves Shown as it opened.
  if (!FolderNavigations.empty()) {
    if (!FolderNavigations.front().empty()) choice.Shown = FolderNavigations.front();
    FolderNavigations.pop_front();
  }
  if (!answer) return false;
  choice.Field = *answer;
  return true;
}

bool TScriptedToolkit::AskYesNo(const std::string&, const std::string& text) {
  Questions.push_back(text);
  if (YesNoAnswers.empty()) throw std::logic_error("a question the test did not expect");
  const bool yes = YesNoAnswers.front();
  YesNoAnswers.pop_front();
  return yes;
}

bool TScriptedToolkit::AskReplace(const std::string&, const std::string& text) {
  Questions.push_back(text);
  if (ReplaceAnswers.empty()) throw std::logic_error("a Replace question the test did not expect");
  const bool replace = ReplaceAnswers.front();
  ReplaceAnswers.pop_front();
  return replace;
}

void TScriptedToolkit::ShowMessage(const std::string& title, const std::string& text,
                                   TMessageIcon icon) {
  // FocusCalls is copied at this moment, which tells whether the list had the focus before this
  // box appeared.
  Messages.push_back({title, text, icon, FocusCalls});
}

void TScriptedToolkit::ProcessMessages() {
  ++ProcessMessagesCalls;
  if (OnProcessMessages) OnProcessMessages();
}

}  // namespace skerrow::testing
