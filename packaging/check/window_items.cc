// window_items.exe SECONDS: what a running Skerrow window (skerrow.exe) shows, read from
// outside it as any program may: the items of its input list, one a line, and the text of
// every message box it has open, each line after "message: ". Waits up to SECONDS for the
// window to show an item or a box, then closes the boxes and the window. Exit status 1 when
// no window appeared.
//
// The check of the installer starts skerrow.exe as an association's command line would and
// runs this beside it, to see the file arrive in the list.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "win32/list_box_text.h"

namespace {

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                      nullptr, nullptr);
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

struct TFound {
  HWND Main = nullptr;
  std::vector<HWND> Boxes;
};

BOOL CALLBACK FindTopLevel(HWND window, LPARAM param) {
  auto* found = reinterpret_cast<TFound*>(param);
  if (ClassOf(window) == L"SkerrowMainForm") found->Main = window;
  return TRUE;
}

// The message boxes of the process that owns the main window.
BOOL CALLBACK FindBoxes(HWND window, LPARAM param) {
  auto* found = reinterpret_cast<TFound*>(param);
  DWORD box_process = 0, main_process = 0;
  GetWindowThreadProcessId(window, &box_process);
  GetWindowThreadProcessId(found->Main, &main_process);
  if (box_process == main_process && ClassOf(window) == L"#32770" && IsWindowVisible(window)) {
    found->Boxes.push_back(window);
  }
  return TRUE;
}

BOOL CALLBACK FindListBox(HWND window, LPARAM param) {
  if (_wcsicmp(ClassOf(window).c_str(), L"ListBox") == 0) {
    *reinterpret_cast<HWND*>(param) = window;
    return FALSE;
  }
  return TRUE;
}

std::vector<std::wstring> ListItems(HWND list) {
  std::vector<std::wstring> items;
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    items.push_back(skerrow::ListBoxItemText(list, static_cast<WPARAM>(i)));
  }
  return items;
}

// A message box shows its text in a static control of id 0xFFFF.
std::wstring BoxText(HWND box) {
  HWND text = GetDlgItem(box, 0xFFFF);
  return text == nullptr ? TextOf(box) : TextOf(text);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int seconds = argc > 1 ? _wtoi(argv[1]) : 20;
  TFound found;
  HWND list = nullptr;
  std::vector<std::wstring> items;
  for (int waited = 0; waited < seconds * 10; ++waited) {
    found = TFound();
    EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&found));
    if (found.Main != nullptr) {
      EnumWindows(FindBoxes, reinterpret_cast<LPARAM>(&found));
      list = nullptr;
      EnumChildWindows(found.Main, FindListBox, reinterpret_cast<LPARAM>(&list));
      if (list != nullptr) items = ListItems(list);
      if (!items.empty() || !found.Boxes.empty()) break;
    }
    Sleep(100);
  }
  if (found.Main == nullptr) {
    std::fputs("no Skerrow window\n", stderr);
    return 1;
  }
  for (const auto& item : items) std::printf("%s\n", Utf8(item).c_str());
  for (HWND box : found.Boxes) {
    std::printf("message: %s\n", Utf8(BoxText(box)).c_str());
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
  std::fflush(stdout);
  Sleep(500);
  PostMessageW(found.Main, WM_CLOSE, 0, 0);
  return 0;
}
