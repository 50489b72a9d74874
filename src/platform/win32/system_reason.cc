/*
 * Turns a Windows error code into the reason text that errors carry. Sharing and lock violations,
 * full disks and denied access get fixed reasons. Any other code gets the system's message, passed
 * through ReasonFromSystemText.
 */
#include "platform/win32/system_reason.h"

#include "platform/error.h"
#include "platform/error_reasons.h"
#include "platform/win32/wide_text.h"

namespace skerrow {

std::string SystemReason(DWORD error) {
  switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return reasons::kInUse;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return reasons::kNoSpace;
    case ERROR_ACCESS_DENIED:
      return reasons::kAccessDenied;
    default:
      break;
  }
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string reason;
  if (length != 0 && text != nullptr)
    reason = ReasonFromSystemText(NarrowText(std::wstring(text, length)));
  ::LocalFree(text);
  // When FormatMessageW fails or the reason comes out empty, the code stands alone, as "error "
  // followed by its decimal digits.
  return reason.empty() ? "error " + std::to_string(error) : reason;
}

}  // namespace skerrow
