#include "platform/win32/path_rules.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace skerrow {

namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool HasDrive(const std::string& path) {
  const unsigned char letter = path.size() >= 2 ? path[0] : 0;
  return ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) && path[1] == ':';
}

bool IsUnc(const std::string& path) {
  return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

// a and b joined by one separator, none added when a already ends in one ("C:\").
std::string JoinOnce(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  return IsSeparator(a.back()) ? a + b : a + '\\' + b;
}

// "C:" of "C:\work", "\\server\share" of "\\server\share\work".
std::string RootOf(const std::string& absolute) {
  if (HasDrive(absolute)) return absolute.substr(0, 2);
  if (!IsUnc(absolute)) return std::string();
  size_t separators = 0;
  for (size_t i = 2; i < absolute.size(); ++i) {
    if (IsSeparator(absolute[i]) && ++separators == 2) return absolute.substr(0, i);
  }
  return absolute;
}

char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The working folder that Windows keeps for a drive other than the current one ("D:\" when
// it has none).
std::string DriveFolder(char letter) {
  const wchar_t drive[] = {static_cast<wchar_t>(letter), L':', 0};
  wchar_t buffer[MAX_PATH];
  const DWORD length = ::GetFullPathNameW(drive, MAX_PATH, buffer, nullptr);
  if (length == 0 || length >= MAX_PATH) return std::string(1, letter) + ":\\";
  return NarrowText(std::wstring(buffer, length));
}

}  // namespace

std::string AbsoluteWindowsPath(const std::string& path, const std::string& working) {
  if (IsUnc(path)) return path;
  if (HasDrive(path)) {
    if (path.size() >= 3 && IsSeparator(path[2])) return path;
    const bool sameDrive = HasDrive(working) && UpperAscii(working[0]) == UpperAscii(path[0]);
    return JoinOnce(sameDrive ? working : DriveFolder(path[0]), path.substr(2));
  }
  if (!path.empty() && IsSeparator(path[0])) return RootOf(working) + path;
  return JoinOnce(working, path);
}

bool IsRelativeWindowsPath(const std::string& path) {
  return !HasDrive(path) && (path.empty() || !IsSeparator(path[0]));
}

std::string WindowsPathKey(const std::string& absolutePath) {
  // The two separators that open a UNC path stay; every other run of separators is one "\",
  // and a trailing one counts for nothing.
  std::string key = IsUnc(absolutePath) ? "\\\\" : "";
  size_t i = 0;
  while (i < absolutePath.size()) {
    while (i < absolutePath.size() && IsSeparator(absolutePath[i])) ++i;
    size_t end = i;
    while (end < absolutePath.size() && !IsSeparator(absolutePath[end])) ++end;
    std::string name = absolutePath.substr(i, end - i);
    i = end;
    // "." and ".." keep their dots.
    if (name.find_first_not_of('.') != std::string::npos) {
      const size_t last = name.find_last_not_of(". ");
      name.resize(last == std::string::npos ? 0 : last + 1);
    }
    if (name.empty()) continue;
    if (!key.empty() && !IsSeparator(key.back())) key += '\\';
    key += name;
  }
  std::wstring wide;
  if (!WidenText(key, wide) || wide.empty()) {
    for (char& c : key) c = UpperAscii(c);
    return key;
  }
  ::CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
  return NarrowText(wide);
}

}  // namespace skerrow
