/*
 * Checks numbers against kOfferedCodePages and renders that list as text for a message.
 */
#include "platform/code_page.h"

#include <algorithm>
#include <iterator>

namespace skerrow {

bool IsOfferedCodePage(int codePage) {
  return std::ranges::find(kOfferedCodePages, codePage) != std::end(kOfferedCodePages);
}

std::string OfferedCodePagesText() {
  std::string text;
  const size_t count = std::size(kOfferedCodePages);
  for (size_t i = 0; i < count; ++i) {
    // Each item but the first is preceded by a separator, the last by " or ": three pages give
    // "1250, 1251 or 1252".
    if (i > 0) text += i + 1 == count ? " or " : ", ";
    text += std::to_string(kOfferedCodePages[i]);
  }
  return text;
}

}  // namespace skerrow
