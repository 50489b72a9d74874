// The folder chooser of a batch run, on the shell's folder browser: the drives and the folder
// tree (sorted, scrolled to the folder it opens at, with a New Folder button) and an editable
// field holding the selected folder's full path. The user may type the path of a folder that
// does not exist yet; the chooser returns the field's text as it stands (whether to create the
// folder is asked afterwards, by the run).
#pragma once

#include <windows.h>

#include <string>

namespace skerrow {

class TFolderChooser {
 public:
  TFolderChooser(HWND owner, std::wstring title, std::wstring folder)
      : owner_(owner), title_(std::move(title)), folder_(std::move(folder)) {}

  const std::wstring& Title() const { return title_; }
  // The folder it opens at, and after a confirmation the text of its path field.
  const std::wstring& Folder() const { return folder_; }
  void SetFolder(std::wstring folder) { folder_ = std::move(folder); }

  // Shows the chooser; true when the user confirmed it.
  bool Execute();

 private:
  static int CALLBACK Callback(HWND dialog, UINT message, LPARAM lParam, LPARAM data);
  void ShowPath(HWND dialog, const std::wstring& path) const;

  HWND owner_;
  std::wstring title_;
  std::wstring folder_;
  bool typed_ = false;  // the field named no existing folder, and its text was taken
};

}  // namespace skerrow
