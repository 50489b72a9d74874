// The main window's design: where each control sits, once, in pixels of the client area at
// 96 DPI. The Qt window and the Win32 window both lay themselves out by these.
#pragma once

#include "app/commands.h"
#include "app/main_form.h"

namespace skerrow::window_layout {

struct TRect {
  int Left;
  int Top;
  int Width;
  int Height;  // 0 for a label, as high as its text
};

inline constexpr int kClientWidth = TMainForm::kClientWidth;
inline constexpr int kToolBarHeight = 26;
inline constexpr int kToolButtonWidth = 23;
inline constexpr int kToolButtonHeight = 22;
inline constexpr int kItemHeight = 13;  // a row of the input list
inline constexpr int kListTop = kToolBarHeight;
inline constexpr int kListHeight = 189;
inline constexpr int kResultsTop = kListTop + kListHeight;
inline constexpr int kGroupHeight = 66;
inline constexpr int kGroupTop = TMainForm::kClientHeight - kGroupHeight;

// The window's own controls.
inline constexpr TRect kToolBar{0, 0, kClientWidth, kToolBarHeight};
inline constexpr TRect kLogList{0, kListTop, kClientWidth, kListHeight};
inline constexpr TRect kResults{0, kResultsTop, kClientWidth, kGroupTop - kResultsTop};
inline constexpr TRect kGroupBox{0, kGroupTop, kClientWidth, kGroupHeight};

// On the tool bar: the button of tool slot i, and what the list holds at its right end.
constexpr TRect ToolButton(int slot) {
  return {slot * kToolButtonWidth, 2, kToolButtonWidth, kToolButtonHeight};
}
inline constexpr int kToolBarEnd = kToolButtonCount * kToolButtonWidth;
inline constexpr TRect kListKind{kToolBarEnd + 8, 2, kClientWidth - kToolBarEnd - 16,
                                 kToolButtonHeight};

// In the status group, relative to the group box. The labels are as wide as their text, up to
// their width when one is given (long status texts stop short of the buttons).
inline constexpr TRect kCurrentMessage{12, 16, 490, 0};
inline constexpr TRect kExtracted{334, 14, 0, 0};
inline constexpr TRect kSaveLog{506, 10, 105, 19};
inline constexpr TRect kStop{612, 10, 71, 19};
inline constexpr TRect kProgress{12, 32, 671, 13};
inline constexpr TRect kTotal{12, 48, 671, 13};

// How wide the status line may grow: up to the buttons, or, while "Extracted: ..." shows, up to
// that label, so that a long status never covers it.
constexpr int StatusLineWidth(bool extractedShown) {
  return extractedShown ? kExtracted.Left - kCurrentMessage.Left - 8 : kCurrentMessage.Width;
}

// A status group control's place in the window.
constexpr TRect InWindow(TRect inGroup) {
  return {kGroupBox.Left + inGroup.Left, kGroupBox.Top + inGroup.Top, inGroup.Width,
          inGroup.Height};
}

}  // namespace skerrow::window_layout
