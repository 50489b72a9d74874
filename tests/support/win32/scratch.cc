/*
 * Creates uniquely named scratch folders under the system's temporary folder, and counts the
 * handles the process holds.
 */
#include <windows.h>

#include <stdexcept>

#include "platform/win32/wide_text.h"
#include "support/temp_dir.h"

namespace skerrow::testing {

std::string MakeScratchFolder() {
  wchar_t temp[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
  // When the path does not fit, GetTempPathW returns the size it needs instead, so any length
  // above MAX_PATH means failure.
  if (length == 0 || length > MAX_PATH) throw std::runtime_error("no temporary folder");
  static unsigned serial = 0;
  const std::wstring base = std::wstring(temp, length) + L"skerrow-test-" +
                            std::to_wstring(::GetCurrentProcessId()) + L"-" +
                            std::to_wstring(::GetTickCount64()) + L"-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The static serial keeps names distinct within one process; CreateDirectoryW fails on a
    // folder that already exists, so a clash moves on to the next number.
    const std::wstring folder = base + std::to_wstring(++serial);
    if (::CreateDirectoryW(folder.c_str(), nullptr)) return NarrowText(folder);
  }
  throw std::runtime_error("cannot create a scratch folder");
}

int OpenFileCount() {
  DWORD count = 0;
  ::GetProcessHandleCount(::GetCurrentProcess(), &count);
  return static_cast<int>(count);
}

}  // namespace skerrow::testing
