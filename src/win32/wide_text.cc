/*
 * Converts the core's UTF-8 to UTF-16, first through WidenText and, when that refuses, through
 * MultiByteToWideChar. Without MB_ERR_INVALID_CHARS, that call replaces undecodable bytes with
 * U+FFFD.
 */
#include "win32/wide_text.h"

#include <windows.h>

#include <climits>

namespace skerrow {

std::wstring Widen(const std::string& utf8) {
  std::wstring wide;
  if (WidenText(utf8, wide) || utf8.size() > INT_MAX) return wide;
  const int size = static_cast<int>(utf8.size());
  // The first call only measures and the second fills exactly that many characters.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  wide.assign(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

}  // namespace skerrow
