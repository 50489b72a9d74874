// The window's commands, each once: the control that carries it, how a desktop user reaches it
// (tooltip, keys, the tool bar's image), when it may run, and what it runs. Both windows build
// their tool bars, keys and tooltips from this table.
//
// Keys are written in the portable form "Ctrl+Shift+Delete" (Qt's key sequences read it as it
// stands). A key runs its command only when the command is enabled, as a click would; a
// list-only key acts only while the input list has the focus, so that Delete still deletes
// text in the results pane. A menu text marks its access key with "&"; the window that has a
// menu bar (Win32) lays it out by kMenus.
#pragma once

#include <array>
#include <string_view>

#include "app/main_form.h"

namespace skerrow {

struct TCommand {
  const char* Control;              // the control's name in TMainForm
  const char* ToolTip;              // empty: the control has a caption of its own
  const char* MenuText;             // the command's menu item, "&" before its access key
  std::array<const char*, 2> Keys;  // nullptr where there is no (second) key
  bool ListOnly;                    // its keys act only while the input list has the focus
  int ImageIndex;                   // the tool button's image; -1: not on the tool bar
  bool (*Enabled)(const TMainForm& form);
  void (TMainForm::*Run)();

  constexpr bool OnToolBar() const { return ImageIndex >= 0; }
};

// Tool buttons first, left to right as on the tool bar; then the buttons of the status group.
inline constexpr std::array<TCommand, 9> kCommands = {{
    {"BAddLog",
     "Add files...",
     "&Add files...",
     {"Ctrl+O", nullptr},
     false,
     0,
     [](const TMainForm& f) { return f.BAddLog.Enabled; },
     &TMainForm::BAddLogClick},
    {"BSaveList",
     "Save list...",
     "&Save list...",
     {"Ctrl+S", nullptr},
     false,
     1,
     [](const TMainForm& f) { return f.BSaveList.Enabled; },
     &TMainForm::BSaveListClick},
    {"BRemLog",
     "Remove",
     "&Remove",
     {"Delete", nullptr},
     true,
     2,
     [](const TMainForm& f) { return f.BRemLog.Enabled; },
     &TMainForm::BRemLogClick},
    {"BClearAll",
     "Clear all",
     "&Clear all",
     {"Ctrl+Shift+Delete", nullptr},
     false,
     5,
     [](const TMainForm& f) { return f.BClearAll.Enabled; },
     &TMainForm::BClearAllClick},
    {"BCheck",
     "Check: find every problem, write nothing",
     "&Check",
     {"F7", "Ctrl+Shift+R"},
     false,
     6,
     [](const TMainForm& f) { return f.BCheck.Enabled; },
     &TMainForm::BCheckClick},
    {"BProcess",
     "Process...",
     "&Process...",
     {"Ctrl+R", "F5"},
     false,
     3,
     [](const TMainForm& f) { return f.BProcess.Enabled; },
     &TMainForm::BProcessClick},
    {"BExit",
     "Exit",
     "E&xit",
     {"Ctrl+Q", nullptr},
     false,
     4,
     [](const TMainForm& f) { return f.BExit.Enabled; },
     &TMainForm::BExitClick},
    {"SaveLog",
     "",
     "Save &results...",
     {"Ctrl+Shift+S", nullptr},
     false,
     -1,
     [](const TMainForm& f) { return f.SaveLog.Enabled; },
     &TMainForm::SaveLogClick},
    {"Stop",
     "",
     "&Stop",
     {"Escape", nullptr},
     false,
     -1,
     [](const TMainForm& f) { return f.Stop.Enabled; },
     &TMainForm::StopClick},
}};

// A menu of the menu bar: its title ("&" before its access key) and its commands' controls
// in order, "-" for a separator; nullptr after the last.
struct TMenu {
  const char* Title;
  std::array<const char*, 6> Controls;
};

inline constexpr std::array<TMenu, 3> kMenus = {{
    {"&File", {"BAddLog", "BSaveList", "SaveLog", "-", "BExit", nullptr}},
    {"&List", {"BRemLog", "BClearAll", nullptr}},
    {"&Run", {"BCheck", "BProcess", "Stop", nullptr}},
}};

// How many commands have a tool button.
constexpr int ToolButtonCount() {
  int count = 0;
  for (const TCommand& command : kCommands) count += command.OnToolBar() ? 1 : 0;
  return count;
}
inline constexpr int kToolButtonCount = ToolButtonCount();

// The position of the command carried by the control named name in kCommands, or -1.
constexpr int CommandIndex(std::string_view name) {
  for (size_t i = 0; i < kCommands.size(); ++i) {
    if (name == kCommands[i].Control) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace skerrow
