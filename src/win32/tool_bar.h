// The window's tool bar: six captionless image buttons, left to right Add, Save list, Remove,
// Clear all, Process and Exit, each bound to its TMainForm model and command, with the tooltip
// app/command_keys.h gives it. Its images come from the program's resources, at the size nearest
// the display's scale.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "app/main_form.h"

namespace skerrow {

struct TToolCommand {
  int Id;            // the button's command identifier
  const char* Name;  // the control's name in TMainForm, which app/command_keys.h uses
  TToolButton TMainForm::*Model;
  void (TMainForm::*Command)();
};

class TToolBar {
 public:
  TToolBar() = default;
  ~TToolBar();
  TToolBar(const TToolBar&) = delete;
  TToolBar& operator=(const TToolBar&) = delete;

  // The tool button of a command identifier, or of a control's name; nullptr for none.
  static const TToolCommand* Find(int id);
  static const TToolCommand* Find(const char* name);

  void Create(HWND parent, int id, const TMainForm& form);
  // Images, button size and place for a DPI; the place is in pixels at that DPI.
  void ApplyDpi(UINT dpi, int buttonWidth, int buttonHeight, const RECT& place);
  // Enables each button as its model says.
  void Sync(const TMainForm& form);
  HWND Handle() const { return bar_; }

 private:
  HWND bar_ = nullptr;
  HIMAGELIST images_ = nullptr;
  HIMAGELIST disabled_images_ = nullptr;
};

}  // namespace skerrow
