#include "win32/folder_chooser.h"

#include <shobjidl.h>

#include "platform/error.h"

namespace skerrow {

namespace {

// Owns one reference to a COM object.
template <typename T>
class TComRef {
 public:
  TComRef() = default;
  ~TComRef() {
    if (object_ != nullptr) object_->Release();
  }
  TComRef(const TComRef&) = delete;
  TComRef& operator=(const TComRef&) = delete;
  T* operator->() const { return object_; }
  T* Get() const { return object_; }
  T** Put() { return &object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

std::wstring PathOf(IShellItem& item) {
  wchar_t* name = nullptr;
  if (FAILED(item.GetDisplayName(SIGDN_FILESYSPATH, &name))) return {};
  std::wstring path = name;
  CoTaskMemFree(name);
  return path;
}

// The shell item of folder, or of the nearest folder above it that exists (a last output
// folder may have been removed since).
bool OpenFolderItem(std::wstring folder, TComRef<IShellItem>& item) {
  for (;;) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      return SUCCEEDED(
          SHCreateItemFromParsingName(folder.c_str(), nullptr, IID_PPV_ARGS(item.Put())));
    }
    const size_t separator = folder.find_last_of(L"\\/");
    if (separator == std::wstring::npos || separator == 0) return false;
    folder.resize(separator);
  }
}

}  // namespace

bool TFolderChooser::Execute() {
  TComRef<IFileOpenDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(dialog.Put())))) {
    throw Error("Cannot open the folder chooser");
  }
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  // A folder typed that does not exist yet is the user's to create: the run asks.
  options |= FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR;
  options &= ~static_cast<FILEOPENDIALOGOPTIONS>(FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST);
  dialog->SetOptions(options);
  dialog->SetTitle(title_.c_str());
  // SetFolder, not SetDefaultFolder: the folder of the last run wins over the folder the system
  // remembers for the program.
  TComRef<IShellItem> start;
  if (OpenFolderItem(shown_, start)) dialog->SetFolder(start.Get());
  // The Folder field holds the folder to take, so that Enter takes it at once (and so does
  // Wine's dialog, which takes nothing from an empty field).
  if (!field_.empty()) dialog->SetFileName(field_.c_str());

  if (FAILED(dialog->Show(owner_))) return false;
  TComRef<IShellItem> folder;
  if (SUCCEEDED(dialog->GetFolder(folder.Put())) && folder) shown_ = PathOf(*folder.Get());
  TComRef<IShellItem> chosen;
  std::wstring path;
  if (SUCCEEDED(dialog->GetResult(chosen.Put())) && chosen) path = PathOf(*chosen.Get());
  if (path.empty()) {
    // No folder item for the answer (a name that does not exist): the typed text, which the run
    // takes against the folder shown.
    wchar_t* typed = nullptr;
    if (SUCCEEDED(dialog->GetFileName(&typed)) && typed != nullptr) {
      path = typed;
      CoTaskMemFree(typed);
    }
  }
  field_ = path;
  if (shown_.empty()) shown_ = path;
  return true;
}

}  // namespace skerrow
