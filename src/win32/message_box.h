// A message box wide enough for its title: the system's box is sized by its text and buttons
// only, so a short text under a longer title ("Process status:") would cut the title short.
#pragma once

#include <windows.h>

#include <string>

namespace skerrow {

// A style flag of ShowMessageBox's own, which no MB_ flag uses: the OK button reads "Replace".
inline constexpr UINT kOkIsReplace = 0x10000000;

// MessageBoxW, widened where its title needs more room; returns the button that closed it.
int ShowMessageBox(HWND owner, const std::wstring& title, const std::wstring& text, UINT style);

// The width a window needs for its title bar to show title in full.
int TitleBarWidth(HWND window, const std::wstring& title);

}  // namespace skerrow
