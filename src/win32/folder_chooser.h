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
  // Opens with field in the path field and the tree showing shown.
  TFolderChooser(HWND owner, std::wstring title, std::wstring field, std::wstring shown)
      : owner_(owner),
        title_(std::move(title)),
        field_(std::move(field)),
        shown_(std::move(shown)) {}

  const std::wstring& Title() const { return title_; }
  // The text of the path field, and the folder the tree shows (its selected folder).
  const std::wstring& Field() const { return field_; }
  const std::wstring& Shown() const { return shown_; }
  void SetField(std::wstring field) { field_ = std::move(field); }

  // Shows the chooser; true when the user confirmed it.
  bool Execute();

 private:
  static int CALLBACK Callback(HWND dialog, UINT message, LPARAM lParam, LPARAM data);
  static LRESULT CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR data);
  void ShowPath(HWND dialog, const std::wstring& path) const;

  HWND owner_;
  std::wstring title_;
  std::wstring field_;
  std::wstring shown_;
  bool confirmed_ = false;  // OK took the path field's text
};

}  // namespace skerrow
