// The toolkit of the Win32 window: TMainForm's dialogs, boxes and message pumping done with the
// common dialogs, the shell's folder browser and the window's own message loop. Every modal
// dialog and box is shown through one virtual Run... call, so a test can answer it in place of
// a user after the dialog has been set up exactly as the user would see it.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <string>
#include <vector>

#include "app/toolkit.h"

namespace skerrow {

class TFolderChooser;
class TWin32Window;

class TWin32Toolkit : public TToolkit {
 public:
  TWin32Toolkit() = default;
  TWin32Toolkit(const TWin32Toolkit&) = delete;
  TWin32Toolkit& operator=(const TWin32Toolkit&) = delete;
  virtual ~TWin32Toolkit() = default;

  // The window that owns the dialogs and boxes and whose controls follow the models.
  void Attach(TWin32Window* window) { window_ = window; }

  bool ExecuteDialog(TFileDialog& dialog) override;
  bool BrowseForFolder(const std::string& title, TFolderChoice& choice) override;
  bool AskYesNo(const std::string& title, const std::string& text) override;
  bool AskReplace(const std::string& title, const std::string& text) override;
  void ShowMessage(const std::string& title, const std::string& text, TMessageIcon icon) override;
  void ProcessMessages() override;
  void FocusList() override;
  void CloseMainWindow() override;
  std::string ApplicationTitle() const override;

  // The common dialogs' filter text: each filter's text and pattern, each ended by a NUL,
  // and one more NUL after the last.
  static std::wstring FilterText(const std::vector<TFilter>& filters);
  // The files an open or save dialog returns in its buffer: one full path, or (several files
  // chosen) the folder followed by the names, each ended by a NUL, with a NUL after the last.
  static std::vector<std::string> ChosenFiles(const wchar_t* buffer);

 protected:
  // Shows a file dialog (open or save, as its flags say) as set up; true on confirmation, with
  // the chosen files in dialog.lpstrFile and the filter shown in dialog.nFilterIndex.
  virtual bool RunFileDialog(OPENFILENAMEW& dialog, bool save);
  virtual bool RunFolderChooser(TFolderChooser& chooser);
  // Shows a message box; returns the button that closed it (IDOK, IDYES, IDNO).
  virtual int RunMessageBox(const std::wstring& title, const std::wstring& text, UINT style);

  HWND Owner() const;

 private:
  void SyncWindow();

  TWin32Window* window_ = nullptr;
};

}  // namespace skerrow
