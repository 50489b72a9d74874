#include <windows.h>

#include "platform/pending_registry.h"
#include "platform/win32/wide_text.h"

namespace skerrow {

// Windows runs console handlers on a thread of their own, where allocating is safe.
void RemovePathNow(const char* path) {
  std::wstring wide;
  if (WidenText(path, wide)) ::DeleteFileW(wide.c_str());
}

void BlockEndingSignals() {}

}  // namespace skerrow
