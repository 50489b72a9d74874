/*
 * Decides how a results pane shows new text, and gives a progress bar a range that is never empty.
 */
#include "app/view_rules.h"

namespace skerrow {

TPaneChange PaneChange(const std::string& shown, const std::string& text) {
  if (shown == text) return {false, std::string(), false};
  if (!shown.empty() && text.starts_with(shown)) return {true, text.substr(shown.size()), true};
  return {false, text, true};
}

TBarRange BarRange(const TProgressBar& bar) {
  // Max 5 with Min 5 gives a range of 5 to 6.
  return {bar.Min, bar.Max > bar.Min ? bar.Max : bar.Min + 1};
}

}  // namespace skerrow
