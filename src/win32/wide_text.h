// Texts cross the Win32 edge as UTF-16; inside, texts and paths are UTF-8 bytes (the program's
// manifest makes UTF-8 the process code page, so the core's byte paths reach every name).
#pragma once

#include <string>

namespace skerrow {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);
std::string Narrow(const wchar_t* utf16);

}  // namespace skerrow
