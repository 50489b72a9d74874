// The window's tool bar: the captionless image buttons of the commands that app/commands.h puts
// on the tool bar, left to right as it lists them, each with its command's identifier (the
// first command's identifier + its place in the table). Its images come from the program's
// resources, at the size nearest the display's scale.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "app/commands.h"

namespace skerrow {

class TToolBar {
 public:
  TToolBar() = default;
  ~TToolBar();
  TToolBar(const TToolBar&) = delete;
  TToolBar& operator=(const TToolBar&) = delete;

  // firstCommandId: the identifier of the first command of the table.
  void Create(HWND parent, int id, int firstCommandId);
  // Images, button size and place for a DPI; the place is in pixels at that DPI.
  void ApplyDpi(UINT dpi, int buttonWidth, int buttonHeight, const RECT& place);
  // Enables each button as its model says.
  void Sync(const TMainForm& form);
  HWND Handle() const { return bar_; }

 private:
  HWND bar_ = nullptr;
  int first_command_id_ = 0;
  HIMAGELIST images_ = nullptr;
  HIMAGELIST disabled_images_ = nullptr;
};

}  // namespace skerrow
