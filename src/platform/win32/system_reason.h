// The system's reason for a failed call of the Windows API, from GetLastError(), as errors
// carry it (error.h).
#pragma once

#include <windows.h>

#include <string>

namespace skerrow {

// The reason for error: words of their own for a file held by another program ("in use by
// another program"), a full disk ("no space left on device") and a refused access ("access is
// denied"); the system's own message otherwise, as one line in UTF-8.
std::string SystemReason(DWORD error);

}  // namespace skerrow
