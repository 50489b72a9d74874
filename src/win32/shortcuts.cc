/*
 * Turns each command's portable key names from the command table into Win32 accelerators once, at
 * construction, and then matches key-down messages against them. The command at table place i gets
 * the identifier firstCommandId + i, and keys that are null or unknown are skipped, so CommandOf
 * can return the stored identifier as it is. A match needs both the same virtual key and exactly
 * the same set of held modifiers.
 */
#include "win32/shortcuts.h"

#include <string>

#include "app/commands.h"

namespace skerrow {

// Modifiers are taken off the front one '+' at a time, and whatever is left names the key. For
// example, "Ctrl+Shift+Delete" gives FCONTROL|FSHIFT and VK_DELETE, while "Ctrl++" leaves "+" as
// the key, which is unknown, so the result is nullopt.
std::optional<ACCEL> AcceleratorOf(const char* key, WORD command) {
  ACCEL accel = {FVIRTKEY, 0, command};
  std::string rest = key;
  for (;;) {
    const size_t plus = rest.find('+');
    // A trailing '+' is kept as part of the key name rather than read as a separator.
    if (plus == std::string::npos || plus + 1 == rest.size()) break;
    const std::string modifier = rest.substr(0, plus);
    if (modifier == "Ctrl") {
      accel.fVirt |= FCONTROL;
    } else if (modifier == "Shift") {
      accel.fVirt |= FSHIFT;
    } else if (modifier == "Alt") {
      accel.fVirt |= FALT;
    } else {
      return std::nullopt;
    }
    rest.erase(0, plus + 1);
  }
  if (rest.size() == 1 &&
      ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= '0' && rest[0] <= '9'))) {
    // Uppercase letters and digits are their own virtual-key codes; lowercase letters fall through
    // to nullopt.
    accel.key = static_cast<WORD>(rest[0]);
  } else if (rest == "Delete") {
    accel.key = VK_DELETE;
  } else if (rest == "Escape") {
    accel.key = VK_ESCAPE;
  } else if (rest.size() >= 2 && rest[0] == 'F' &&
             rest.find_first_not_of("0123456789", 1) == std::string::npos) {
    const int number = std::stoi(rest.substr(1));
    if (number < 1 || number > 24) return std::nullopt;
    // "F13" gives VK_F1 + 12.
    accel.key = static_cast<WORD>(VK_F1 + number - 1);
  } else {
    return std::nullopt;
  }
  return accel;
}

TShortcuts::TShortcuts(int firstCommandId) {
  for (size_t i = 0; i < kCommands.size(); ++i) {
    const TCommand& entry = kCommands[i];
    const int command = firstCommandId + static_cast<int>(i);
    for (const char* key : entry.Keys) {
      if (key == nullptr) continue;
      if (const auto accel = AcceleratorOf(key, static_cast<WORD>(command))) {
        keys_.push_back({*accel, entry.ListOnly});
      }
    }
  }
}

int TShortcuts::CommandOf(const MSG& message, HWND list) const {
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return 0;
  // GetKeyState is negative while a key is down. held is built in the same FVIRTKEY form as the
  // stored accelerators, so the flags can be compared with ==, and Ctrl+S does not match while
  // Ctrl+Shift is held.
  BYTE held = FVIRTKEY;
  if (GetKeyState(VK_CONTROL) < 0) held |= FCONTROL;
  if (GetKeyState(VK_SHIFT) < 0) held |= FSHIFT;
  if (GetKeyState(VK_MENU) < 0) held |= FALT;
  for (const TKey& key : keys_) {
    // List-only keys count only for messages sent to the list itself.
    if (key.ListOnly && message.hwnd != list) continue;
    // The first match in table order wins.
    if (key.Accel.key == message.wParam && key.Accel.fVirt == held) return key.Accel.cmd;
  }
  return 0;
}

}  // namespace skerrow
