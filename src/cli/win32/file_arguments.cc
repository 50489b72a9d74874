#include "cli/file_arguments.h"

#include <windows.h>

#include <algorithm>

#include "platform/error.h"
#include "platform/win32/wide_text.h"

namespace skerrow {

namespace {

// Where the name part of an argument begins: after its last "\", "/", or the ":" of a drive.
size_t NameStart(const std::wstring& path) {
  const size_t cut = path.find_last_of(L"\\/:");
  return cut == std::wstring::npos ? 0 : cut + 1;
}

std::wstring Upper(std::wstring text) {
  if (!text.empty()) ::CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

// "*" any run of characters, "?" any one; both already in the same letter case.
bool Matches(const wchar_t* name, const wchar_t* pattern) {
  if (*pattern == L'\0') return *name == L'\0';
  if (*pattern == L'*') {
    for (;; ++name) {
      if (Matches(name, pattern + 1)) return true;
      if (*name == L'\0') return false;
    }
  }
  if (*name == L'\0') return false;
  return (*pattern == L'?' || *pattern == *name) && Matches(name + 1, pattern + 1);
}

// The system matches a pattern against the short (8.3) names of files too, so "*.dat" would
// bring "menu.data" (MENU~1.DAT) along: only what matches by its own name is taken. A pattern
// ending in ".*" takes names without an extension, as it does in the system's own programs.
bool NameMatches(const std::wstring& name, const std::wstring& pattern) {
  const std::wstring upperName = Upper(name);
  const std::wstring upperPattern = Upper(pattern);
  if (Matches(upperName.c_str(), upperPattern.c_str())) return true;
  return upperPattern.size() >= 2 && upperPattern.ends_with(L".*") &&
         Matches(upperName.c_str(), upperPattern.substr(0, upperPattern.size() - 2).c_str());
}

std::vector<std::wstring> MatchingFiles(const std::wstring& pattern) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return names;
  const std::wstring namePattern = pattern.substr(NameStart(pattern));
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    if (NameMatches(found.cFileName, namePattern)) names.push_back(found.cFileName);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_LESS_THAN;
  });
  return names;
}

}  // namespace

std::vector<std::string> ExpandFileArguments(const std::vector<std::string>& arguments) {
  std::vector<std::string> files;
  for (const std::string& argument : arguments) {
    std::wstring wide;
    if (!WidenText(argument, wide) || wide.find_first_of(L"*?", NameStart(wide)) == wide.npos) {
      files.push_back(argument);
      continue;
    }
    const std::vector<std::wstring> names = MatchingFiles(wide);
    if (names.empty()) ThrowCannotOpen(argument, "no file matches it");
    // The folder part as written, byte for byte; the names as the system gives them.
    const std::string folder = argument.substr(0, argument.find_last_of("\\/:") + 1);
    for (const std::wstring& name : names) files.push_back(folder + NarrowText(name));
  }
  return files;
}

}  // namespace skerrow
