// The texts the system's own errors begin with: what a test or a fuzz target accepts as a
// failure reported the system's way. A problem found in an input may stand behind where it
// lies ("menu.txt:4: Block#0: ...", "menu.trc: [Init] gives no Source").
#pragma once

#include <array>
#include <string_view>

namespace skerrow::testing {

inline bool IsOwnErrorText(std::string_view text) {
  static constexpr std::array<std::string_view, 11> kOwnTexts = {
      "Cannot open file ",
      "Cannot create file ",
      "Stream read error",
      "Stream write error",
      "List index out of bounds (",
      "Malformed package ",
      "Package too large",
      "Block#",
      "The code table ",
      "Unable to create directory",
      "Failed to Save Stream",
  };
  for (std::string_view prefix : kOwnTexts) {
    if (text.starts_with(prefix)) return true;
  }
  // "name: " or "name:line: " before the text.
  const size_t located = text.find(": ");
  if (located == std::string_view::npos || located == 0) return false;
  const std::string_view rest = text.substr(located + 2);
  return rest.starts_with("[Init] gives no ") || rest.starts_with("warning: ") ||
         rest.starts_with("nothing to replay: ") ||
         rest.starts_with("the source line names no file") || IsOwnErrorText(rest);
}

}  // namespace skerrow::testing
