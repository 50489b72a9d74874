// The text of an item of a list box: what the window draws, what its tests read, and what a
// program outside it reads of its list.
#pragma once

#include <windows.h>

#include <string>

namespace skerrow {

inline std::wstring ListBoxItemText(HWND list, WPARAM index) {
  std::wstring text(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, index, 0)) + 1, L'\0');
  text.resize(static_cast<size_t>(
      SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

}  // namespace skerrow
