// The window's keys on Win32: the commands' keys of app/command_keys.h, matched against the
// key messages before any control sees them. A list-only key counts only while the input list
// has the focus.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

namespace skerrow {

// A key in the portable form "Ctrl+Shift+Delete" as an accelerator for command; nullopt for a
// key this window does not know.
std::optional<ACCEL> AcceleratorOf(const char* key, WORD command);

class TShortcuts {
 public:
  // commandOf gives the command identifier of a control's name, or 0 for none.
  explicit TShortcuts(int (*commandOf)(const char* control));

  // The command a key message runs, or 0. list is the input list.
  int CommandOf(const MSG& message, HWND list) const;

 private:
  struct TKey {
    ACCEL Accel;
    bool ListOnly;
  };
  std::vector<TKey> keys_;
};

}  // namespace skerrow
