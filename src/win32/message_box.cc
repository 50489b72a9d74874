#include "win32/message_box.h"

#include <algorithm>

namespace skerrow {

namespace {

// The title of the box being opened on this thread, until the hook has widened the box.
thread_local const std::wstring* box_title = nullptr;

// Widens the box by the room its title lacks, keeping its contents and itself centred.
void FitTitle(HWND box) {
  RECT frame;
  GetWindowRect(box, &frame);
  const int width = frame.right - frame.left;
  const int missing = TitleBarWidth(box, *box_title) - width;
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

LRESULT CALLBACK BoxHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && box_title != nullptr) {
    wchar_t name[16] = {};
    GetClassNameW(reinterpret_cast<HWND>(wParam), name, 16);
    if (lstrcmpW(name, L"#32770") == 0) {
      FitTitle(reinterpret_cast<HWND>(wParam));
      box_title = nullptr;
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
  // The text, the window's icon, room for the caption buttons a window manager may add, and
  // the frame's borders.
  const int buttons = 3 * std::max(metrics.iCaptionWidth, GetSystemMetrics(SM_CXSIZE));
  const int icon = GetSystemMetrics(SM_CXSMICON) + 8;
  const int borders = 2 * (GetSystemMetrics(SM_CXFIXEDFRAME) + GetSystemMetrics(SM_CXEDGE)) + 16;
  return extent.cx + buttons + icon + borders;
}

int ShowMessageBox(HWND owner, const std::wstring& title, const std::wstring& text, UINT style) {
  const std::wstring* outer = box_title;
  box_title = &title;
  HHOOK hook = SetWindowsHookExW(WH_CBT, &BoxHook, nullptr, GetCurrentThreadId());
  const int answer = MessageBoxW(owner, text.c_str(), title.c_str(), style);
  if (hook != nullptr) UnhookWindowsHookEx(hook);
  box_title = outer;
  return answer;
}

}  // namespace skerrow
