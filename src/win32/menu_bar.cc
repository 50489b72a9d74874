/*
 * Builds the window's menu bar from the kMenus table, with each item's identifier being
 * firstCommandId plus its command's place in kCommands; SyncMenu enables or greys those items by
 * each command's Enabled rule.
 */
#include "win32/menu_bar.h"

#include <string_view>

#include "app/commands.h"
#include "win32/wide_text.h"

namespace skerrow {

std::wstring MenuItemText(int commandIndex) {
  const TCommand& command = kCommands[static_cast<size_t>(commandIndex)];
  std::wstring text = Widen(command.MenuText);
  // Only the first key follows the tab; a command with no key shows its menu text alone.
  if (command.Keys[0] != nullptr) text += L'\t' + Widen(command.Keys[0]);
  return text;
}

HMENU CreateMenuBar(int firstCommandId) {
  HMENU bar = CreateMenu();
  for (const TMenu& menu : kMenus) {
    HMENU popup = CreatePopupMenu();
    for (const char* control : menu.Controls) {
      // A null entry ends a menu's controls before the array does.
      if (control == nullptr) break;
      if (std::string_view(control) == "-") {
        AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
        continue;
      }
      const int index = CommandIndex(control);
      // With firstCommandId 101, the command at index 2 gets identifier 103, the same as its
      // button.
      AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(firstCommandId + index),
                  MenuItemText(index).c_str());
    }
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), Widen(menu.Title).c_str());
  }
  return bar;
}

void SyncMenu(HMENU menu, const TMainForm& form, int firstCommandId) {
  for (size_t i = 0; i < kCommands.size(); ++i) {
    const UINT id = static_cast<UINT>(firstCommandId + static_cast<int>(i));
    EnableMenuItem(menu, id, MF_BYCOMMAND | (kCommands[i].Enabled(form) ? MF_ENABLED : MF_GRAYED));
  }
}

}  // namespace skerrow
