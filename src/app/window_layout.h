// The main window's design: where its controls sit, in pixels of the client area at 96 DPI.
// The Qt window and the Win32 window both lay themselves out by these.
#pragma once

#include "app/main_form.h"

namespace skerrow::window_layout {

inline constexpr int kToolBarHeight = 26;
inline constexpr int kToolButtonWidth = 23;
inline constexpr int kToolButtonHeight = 22;
inline constexpr int kListTop = kToolBarHeight;
inline constexpr int kListHeight = 189;
inline constexpr int kItemHeight = 13;
inline constexpr int kResultsTop = kListTop + kListHeight;
inline constexpr int kGroupHeight = 66;
inline constexpr int kGroupTop = TMainForm::kClientHeight - kGroupHeight;
inline constexpr int kResultsHeight = kGroupTop - kResultsTop;  // 183

}  // namespace skerrow::window_layout
