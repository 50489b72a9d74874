// Code pages through MultiByteToWideChar, one byte at a time. Windows gives some bytes that a
// page leaves undefined a character all the same: the C1 control of the same value (0x81 in
// 1252 as U+0081) or, in its own tables, a private-use character. No offered page defines
// either, so both count as undefined, as a byte that the call refuses does.
#include <windows.h>

#include "platform/code_page.h"
#include "platform/error.h"
#include "platform/win32/system_reason.h"

namespace skerrow {

namespace {

bool IsPlaceholder(char32_t c) {
  return (c >= 0x80 && c < 0xA0) || (c >= 0xE000 && c < 0xF900);
}

}  // namespace

TCodePageCharacters CodePageCharacters(int codePage) {
  if (!::IsValidCodePage(static_cast<UINT>(codePage))) {
    throw Error("Code page " + std::to_string(codePage) + " cannot be converted", "",
                SystemReason(ERROR_INVALID_PARAMETER));
  }
  TCodePageCharacters characters;
  for (int byte = 0; byte < 256; ++byte) {
    const char in = static_cast<char>(byte);
    wchar_t out[2];
    const int made =
        ::MultiByteToWideChar(static_cast<UINT>(codePage), MB_ERR_INVALID_CHARS, &in, 1, out, 2);
    if (made != 1 || IsPlaceholder(out[0])) continue;
    characters[byte] = static_cast<char32_t>(out[0]);
  }
  return characters;
}

}  // namespace skerrow
