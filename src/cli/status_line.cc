/*
 * Builds the bytes that redraw a status line on a console without erase sequences, counting
 * columns as non-continuation UTF-8 bytes and padding with blanks over the previous text.
 */
#include "cli/status_line.h"

#include <algorithm>

namespace skerrow {

namespace {

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t Columns(const std::string& text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

// text cut to at most columns characters, never inside one.
std::string Cut(const std::string& text, size_t columns) {
  size_t taken = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsContinuationByte(text[i])) continue;
    if (taken == columns) return text.substr(0, i);
    ++taken;
  }
  return text;
}

}  // namespace

std::string StatusLineOverwrite(const std::string& text, const std::string& previous, int width) {
  // A width of 1 or less leaves no room, so only "\r" is written.
  const size_t room = width > 1 ? static_cast<size_t>(width - 1) : 0;
  const std::string shown = Cut(text, room);
  const size_t before = std::min(Columns(Cut(previous, room)), room);
  const size_t now = Columns(shown);
  std::string bytes = "\r" + shown;
  // Example: previous "abcdef", text "ab", width 80 gives before 6 and now 2, so four blanks
  // follow "\rab".
  if (before > now) bytes.append(before - now, ' ');
  if (shown.empty() && before > 0) bytes += '\r';
  return bytes;
}

}  // namespace skerrow
