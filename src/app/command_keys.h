// The window's commands as a desktop user reaches them: the tooltip naming each tool button's
// command and the keys that run it. Keys are written in the portable form "Ctrl+Shift+Delete"
// (Qt's key sequences read it as it stands). A key runs its command only when the command is
// enabled, as a click would; a list-only key acts only while the input list has the focus,
// so that Delete still deletes text in the results pane.
#pragma once

#include <array>

namespace skerrow {

struct TCommandKeys {
  const char* Control;              // the control's name in TMainForm
  const char* ToolTip;              // empty: the control has a caption of its own
  std::array<const char*, 2> Keys;  // nullptr where there is no second key
  bool ListOnly;
};

inline constexpr std::array<TCommandKeys, 7> kCommandKeys = {{
    {"BAddLog", "Add files...", {"Ctrl+O", nullptr}, false},
    {"BSaveList", "Save list...", {"Ctrl+S", nullptr}, false},
    {"BRemLog", "Remove", {"Delete", nullptr}, true},
    {"BClearAll", "Clear all", {"Ctrl+Shift+Delete", nullptr}, false},
    {"BProcess", "Process...", {"Ctrl+R", "F5"}, false},
    {"BExit", "Exit", {"Ctrl+Q", nullptr}, false},
    {"Stop", "", {"Escape", nullptr}, false},  // during a run
}};

// The entry of the control named name; nullptr when it has none.
constexpr const TCommandKeys* CommandKeysOf(const char* name) {
  for (const auto& keys : kCommandKeys) {
    const char* a = keys.Control;
    const char* b = name;
    while (*a != '\0' && *a == *b) ++a, ++b;
    if (*a == *b) return &keys;
  }
  return nullptr;
}

}  // namespace skerrow
