// The window's keys on Win32: the commands' keys of app/commands.h, matched against the key
// messages before any control sees them. A list-only key counts only while the input list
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
  // A command's identifier is firstCommandId + its place in the table of commands.
  explicit TShortcuts(int firstCommandId);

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
