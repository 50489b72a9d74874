/*
 * Converts between the UTF-8 strings the program keeps and the UTF-16 the Windows API takes. Each
 * direction calls the system converter twice: once to size the result, then once to fill it.
 */
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <climits>

namespace skerrow {

bool WidenText(const std::string& utf8, std::wstring& wide) {
  wide.clear();
  if (utf8.empty()) return true;
  // The converter takes the byte count as an int, so a longer string is refused rather than cut
  // short.
  if (utf8.find('\0') != std::string::npos || utf8.size() > INT_MAX) return false;
  const int size = static_cast<int>(utf8.size());
  const int count =
      ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (count <= 0) return false;
  wide.resize(count);
  if (::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), count) !=
      count) {
    wide.clear();
    return false;
  }
  return true;
}

std::string NarrowText(const std::wstring& wide) {
  // Empty or overlong input, or a failed sizing pass, gives an empty string.
  if (wide.empty() || wide.size() > INT_MAX) return std::string();
  const int size = static_cast<int>(wide.size());
  const int count =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (count <= 0) return std::string();
  std::string utf8(count, '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), count, nullptr, nullptr);
  return utf8;
}

}  // namespace skerrow
