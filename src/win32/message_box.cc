#include "win32/message_box.h"

#include <commctrl.h>

#include <algorithm>

namespace skerrow {

namespace {

// What the box being opened on this thread needs once its window exists.
struct TBoxLook {
  const std::wstring* Title;
  bool OkIsReplace;
};
thread_local const TBoxLook* box_look = nullptr;

// Widens the box by the room its title lacks, keeping its contents and itself centred.
void FitTitle(HWND box, const std::wstring& title) {
  RECT frame;
  GetWindowRect(box, &frame);
  const int width = frame.right - frame.left;
  const int missing = TitleBarWidth(box, title) - width;
  if (missing <= 0) return;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    RECT place;
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&place), 2);
    SetWindowPos(child, nullptr, place.left + missing / 2, place.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SetWindowPos(box, nullptr, frame.left - missing / 2, frame.top, width + missing,
               frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The box lays itself out when its dialog starts; it is widened right after that.
LRESULT CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                         DWORD_PTR data) {
  if (message == WM_INITDIALOG) {
    const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
    const TBoxLook& look = *reinterpret_cast<const TBoxLook*>(data);
    if (look.OkIsReplace) SetDlgItemTextW(box, IDOK, L"&Replace");
    FitTitle(box, *look.Title);
    return result;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(box, &BoxProc, 1);
  return DefSubclassProc(box, message, wParam, lParam);
}

LRESULT CALLBACK BoxHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && box_look != nullptr) {
    HWND window = reinterpret_cast<HWND>(wParam);
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (lstrcmpW(name, L"#32770") == 0) {
      SetWindowSubclass(window, &BoxProc, 1, reinterpret_cast<DWORD_PTR>(box_look));
      box_look = nullptr;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

int TitleBarWidth(HWND window, const std::wstring& title) {
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE extent = {};
  GetTextExtentPoint32W(dc, title.c_str(), static_cast<int>(title.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  DeleteObject(font);
  // The text with room on both sides for the caption buttons a window manager may add (some
  // centre the title), and the frame's borders.
  const int buttons = 3 * std::max(metrics.iCaptionWidth, GetSystemMetrics(SM_CXSIZE));
  const int borders = 2 * (GetSystemMetrics(SM_CXFIXEDFRAME) + GetSystemMetrics(SM_CXEDGE)) + 16;
  return extent.cx + 2 * buttons + borders;
}

int ShowMessageBox(HWND owner, const std::wstring& title, const std::wstring& text, UINT style) {
  const TBoxLook* outer = box_look;
  const TBoxLook look{&title, (style & kOkIsReplace) != 0};
  box_look = &look;
  HHOOK hook = SetWindowsHookExW(WH_CBT, &BoxHook, nullptr, GetCurrentThreadId());
  const int answer = MessageBoxW(owner, text.c_str(), title.c_str(), style & ~kOkIsReplace);
  if (hook != nullptr) UnhookWindowsHookEx(hook);
  box_look = outer;
  return answer;
}

}  // namespace skerrow
