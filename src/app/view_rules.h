// How a window shows two of its models, the same in every toolkit: the results pane and the
// progress bars.
#pragma once

#include <string>

#include "app/controls.h"

namespace skerrow {

// What a results pane that shows `shown` does to show `text`. A run's report only grows, so
// when text is shown plus more, the more is appended (the user's view and what they typed
// stay); any other change replaces the whole text.
struct TPaneChange {
  bool Append;       // append Text at the end, else replace the whole pane with it
  std::string Text;  // empty with Append false when nothing changes
  bool Changes;      // false when the pane shows text already
};
TPaneChange PaneChange(const std::string& shown, const std::string& text);

// The range a bar is given for its model: an empty range shows an empty bar (a toolkit would
// show a busy one, or none).
struct TBarRange {
  int Min;
  int Max;
};
TBarRange BarRange(const TProgressBar& bar);

}  // namespace skerrow
