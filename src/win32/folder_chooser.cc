#include "win32/folder_chooser.h"

#include <commctrl.h>
#include <shlobj.h>

namespace skerrow {

namespace {

// The browser's path field: its one edit control.
HWND FindPathField(HWND dialog) {
  HWND field = nullptr;
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM found) -> BOOL {
        wchar_t name[16] = {};
        GetClassNameW(child, name, 16);
        if (lstrcmpiW(name, L"Edit") != 0) return TRUE;
        *reinterpret_cast<HWND*>(found) = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&field));
  return field;
}

std::wstring PathOf(PCIDLIST_ABSOLUTE item) {
  wchar_t path[MAX_PATH * 4] = {};
  if (item == nullptr || !SHGetPathFromIDListEx(item, path, MAX_PATH * 4, GPFIDL_DEFAULT)) {
    return {};
  }
  return path;
}

}  // namespace

void TFolderChooser::ShowPath(HWND dialog, const std::wstring& path) const {
  if (HWND field = FindPathField(dialog)) SetWindowTextW(field, path.c_str());
}

int CALLBACK TFolderChooser::Callback(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
  auto* self = reinterpret_cast<TFolderChooser*>(data);
  switch (message) {
    case BFFM_INITIALIZED: {
      SetWindowTextW(dialog, self->title_.c_str());
      SetWindowSubclass(dialog, &TFolderChooser::DialogProc, 1, reinterpret_cast<DWORD_PTR>(self));
      const std::wstring field = self->field_;
      const DWORD attributes = GetFileAttributesW(self->shown_.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE,
                     reinterpret_cast<LPARAM>(self->shown_.c_str()));
      }
      // The field holds what it was given, also a folder that does not exist (yet).
      self->field_ = field;
      self->ShowPath(dialog, field);
      break;
    }
    case BFFM_SELCHANGED: {
      const std::wstring path = PathOf(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam));
      if (path.empty()) break;
      self->shown_ = path;
      self->field_ = path;
      self->ShowPath(dialog, path);
      break;
    }
    case BFFM_VALIDATEFAILEDW:
      // The field names no existing folder: that text is the answer, and the browser closes.
      self->field_ = reinterpret_cast<const wchar_t*>(lParam);
      self->confirmed_ = true;
      return 0;
    default:
      break;
  }
  return 0;
}

// OK (or Enter) takes the path field's text as it stands, typed or not: browsers differ in
// whether they validate it, and a relative name is resolved later against the folder shown.
LRESULT CALLBACK TFolderChooser::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<TFolderChooser*>(data);
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    if (HWND field = FindPathField(dialog)) {
      std::wstring text(static_cast<size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
      text.resize(
          static_cast<size_t>(GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
      self->field_ = text;
      self->confirmed_ = true;
    }
  } else if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(dialog, &TFolderChooser::DialogProc, 1);
  }
  return DefSubclassProc(dialog, message, wParam, lParam);
}

bool TFolderChooser::Execute() {
  confirmed_ = false;
  BROWSEINFOW info = {};
  info.hwndOwner = owner_;
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_VALIDATE | BIF_NEWDIALOGSTYLE;
  info.lpfn = &TFolderChooser::Callback;
  info.lParam = reinterpret_cast<LPARAM>(this);
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  if (chosen == nullptr) return confirmed_;
  if (!confirmed_) {  // no path field was found: the browser's choice is the answer
    field_ = PathOf(chosen);
    if (!field_.empty()) shown_ = field_;
  }
  CoTaskMemFree(chosen);
  return true;
}

}  // namespace skerrow
