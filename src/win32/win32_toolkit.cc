/*
 * Carries out TMainForm's dialog and box requests on Win32. Each dialog and box request first
 * syncs the attached window's controls from the models. It then widens its texts, sets up the
 * dialog and hands it to one virtual Run... call, and narrows the answers back with NarrowText.
 * Before Attach, the owner is null and the window calls do nothing. FilterText and ChosenFiles are
 * static, so the double-NUL formats of the common dialogs can be built and read on their own.
 */
#include "win32/win32_toolkit.h"

#include "app/main_form.h"
#include "win32/folder_chooser.h"
#include "win32/main_window.h"
#include "win32/message_box.h"
#include "win32/wide_text.h"

namespace skerrow {

namespace {

// Room for many chosen files: the buffer holds their names one after another.
constexpr size_t kFileBufferSize = 64 * 1024;

// The process's working folder, where a dialog with no folder of its own opens.
std::wstring WorkingFolder() {
  // Called with 0, the function returns the length including the NUL. The second call returns the
  // length without it, so resize drops the terminator.
  std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
  folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
  return folder;
}

}  // namespace

HWND TWin32Toolkit::Owner() const {
  return window_ != nullptr ? window_->Handle() : nullptr;
}

void TWin32Toolkit::SyncWindow() {
  if (window_ != nullptr) window_->SyncFromModels();
}

std::wstring TWin32Toolkit::FilterText(const std::vector<TFilter>& filters) {
  std::wstring text;
  for (const auto& filter : filters) {
    // For example, a filter with text "Logs" and pattern "*.log" gives "Logs\0*.log\0", and the
    // final NUL below ends the list.
    text += Widen(filter.Text) + L'\0';
    text += Widen(filter.Pattern) + L'\0';
  }
  text += L'\0';
  return text;
}

std::vector<std::string> TWin32Toolkit::ChosenFiles(const wchar_t* buffer) {
  std::vector<std::wstring> parts;
  // Each part ends at its NUL, and the walk stops at the empty string that the closing double NUL
  // marks.
  for (const wchar_t* part = buffer; *part != L'\0'; part += parts.back().size() + 1) {
    parts.emplace_back(part);
  }
  std::vector<std::string> files;
  // A lone part is already a full path.
  if (parts.size() == 1) {
    files.push_back(NarrowText(parts.front()));
    return files;
  }
  const std::wstring& folder = parts.front();
  const bool root = !folder.empty() && folder.back() == L'\\';  // "C:\" ends in its separator
  for (size_t i = 1; i < parts.size(); ++i) {
    files.push_back(NarrowText(root ? folder + parts[i] : folder + L'\\' + parts[i]));
  }
  return files;
}

bool TWin32Toolkit::RunFileDialog(OPENFILENAMEW& dialog, bool save) {
  return save ? GetSaveFileNameW(&dialog) != FALSE : GetOpenFileNameW(&dialog) != FALSE;
}

bool TWin32Toolkit::ExecuteDialog(TFileDialog& dialog) {
  SyncWindow();
  const bool open = dialog.DialogKind == TFileDialog::Kind::kOpen;
  const std::wstring title = Widen(dialog.Title);
  const std::wstring filters = FilterText(dialog.Filters);
  // "*" asks for no particular extension.
  const std::wstring defaultExt = dialog.DefaultExt == "*" ? L"" : Widen(dialog.DefaultExt);
  const std::wstring initialDir =
      dialog.InitialDir.empty() ? WorkingFolder() : Widen(dialog.InitialDir);
  std::vector<wchar_t> buffer(kFileBufferSize, L'\0');

  OPENFILENAMEW ofn = {};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = Owner();
  // These pointers refer to locals that outlive the modal RunFileDialog call.
  ofn.lpstrFilter = filters.c_str();
  ofn.nFilterIndex = static_cast<DWORD>(dialog.FilterIndex);
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrInitialDir = initialDir.c_str();
  ofn.lpstrTitle = title.c_str();
  ofn.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
  // OFN_NOCHANGEDIR leaves the process's working folder where it was after the dialog closes.
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (dialog.AllowMultiSelect) ofn.Flags |= OFN_ALLOWMULTISELECT;
  if (dialog.MustExist) ofn.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  if (dialog.OverwritePrompt) ofn.Flags |= OFN_OVERWRITEPROMPT;
  if (dialog.Resizable) ofn.Flags |= OFN_ENABLESIZING;

  if (!RunFileDialog(ofn, !open)) return false;
  // The last two characters are forced to NUL, so ChosenFiles always meets a double NUL inside the
  // buffer, even when the dialog filled it to the end.
  buffer.back() = L'\0';
  buffer[buffer.size() - 2] = L'\0';
  dialog.Files = ChosenFiles(buffer.data());
  // An index outside 1..Filters.size() leaves dialog.FilterIndex as it was.
  if (ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= dialog.Filters.size()) {
    dialog.FilterIndex = static_cast<int>(ofn.nFilterIndex);
  }
  return true;
}

bool TWin32Toolkit::RunFolderChooser(TFolderChooser& chooser) {
  return chooser.Execute();
}

bool TWin32Toolkit::BrowseForFolder(const std::string& title, TFolderChoice& choice) {
  SyncWindow();
  // The chooser starts from the current field and shown values and changes them only on
  // confirmation.
  TFolderChooser chooser(Owner(), Widen(title), Widen(choice.Field), Widen(choice.Shown));
  if (!RunFolderChooser(chooser)) return false;
  choice.Field = NarrowText(chooser.Field());
  choice.Shown = NarrowText(chooser.Shown());
  return true;
}

int TWin32Toolkit::RunMessageBox(const std::wstring& title, const std::wstring& text, UINT style) {
  return ShowMessageBox(Owner(), title, text, style);
}

bool TWin32Toolkit::AskYesNo(const std::string& title, const std::string& text) {
  SyncWindow();
  // Yes is the default button, and any answer other than IDYES gives false.
  return RunMessageBox(Widen(title), Widen(text), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1) ==
         IDYES;
}

// The box's OK button is captioned Replace (message_box.h); Cancel is the default.
bool TWin32Toolkit::AskReplace(const std::string& title, const std::string& text) {
  SyncWindow();
  return RunMessageBox(Widen(title), Widen(text),
                       MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2 | kOkIsReplace) == IDOK;
}

void TWin32Toolkit::ShowMessage(const std::string& title, const std::string& text,
                                TMessageIcon icon) {
  SyncWindow();
  // Any icon other than error or question is shown as information.
  const UINT style = icon == TMessageIcon::kError      ? MB_ICONERROR
                     : icon == TMessageIcon::kQuestion ? MB_ICONQUESTION
                                                       : MB_ICONINFORMATION;
  RunMessageBox(Widen(title), Widen(text), MB_OK | style);
}

void TWin32Toolkit::ProcessMessages() {
  SyncWindow();
  // Syncing first lets the controls show the latest models before the waiting messages run.
  if (window_ != nullptr) window_->PumpWaitingMessages();
}

void TWin32Toolkit::FocusList() {
  if (window_ != nullptr) window_->FocusList();
}

void TWin32Toolkit::CloseMainWindow() {
  if (window_ != nullptr) window_->Destroy();
}

std::string TWin32Toolkit::ApplicationTitle() const {
  return TMainForm::kTitle;
}

}  // namespace skerrow
