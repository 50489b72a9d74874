// The window's menu bar, as Windows users reach every command without the mouse: Alt or F10
// and the underlined letters, each item showing its key. Laid out by kMenus of
// app/commands.h; an item's identifier is its command's (the first command's identifier + its
// place in the table).
#pragma once

#include <windows.h>

#include <string>

#include "app/main_form.h"

namespace skerrow {

// The menu bar; the window that gets it (SetMenu) destroys it with itself.
HMENU CreateMenuBar(int firstCommandId);

// Enables each item of menu as its command's rule says; run before the menu opens.
void SyncMenu(HMENU menu, const TMainForm& form, int firstCommandId);

// An item's text: its menu text and, after a tab, its first key ("&Process...\tCtrl+R").
std::wstring MenuItemText(int commandIndex);

}  // namespace skerrow
