// The folder chooser of a batch run: the system's file dialog in its folder mode (the dialog
// Explorer users know, with the navigation pane, the address bar, a New folder button and a
// Folder field). It opens showing the folder it is given; the user picks a folder, or types the
// path or name of one, which need not exist yet (whether to create it is asked afterwards, by
// the run).
#pragma once

#include <windows.h>

#include <string>

namespace skerrow {

class TFolderChooser {
 public:
  // Opens showing shown, with field (the folder to take, or a path the user typed before) in
  // its Folder field.
  TFolderChooser(HWND owner, std::wstring title, std::wstring field, std::wstring shown)
      : owner_(owner),
        title_(std::move(title)),
        field_(std::move(field)),
        shown_(std::move(shown)) {}

  const std::wstring& Title() const { return title_; }
  // The folder chosen (or the text typed for it), and the folder the dialog showed.
  const std::wstring& Field() const { return field_; }
  const std::wstring& Shown() const { return shown_; }
  void SetField(std::wstring field) { field_ = std::move(field); }

  // Shows the chooser; true when the user confirmed it. Needs COM on the calling thread.
  bool Execute();

 private:
  HWND owner_;
  std::wstring title_;
  std::wstring field_;
  std::wstring shown_;
};

}  // namespace skerrow
