// Texts the window shows: the core's UTF-8 bytes as UTF-16 for the controls. Paths coming back
// from the controls go the other way with NarrowText.
#pragma once

#include <string>

#include "platform/win32/wide_text.h"

namespace skerrow {

// utf8 for showing: a text that is not UTF-8 (a project list's line in another encoding) is
// still shown, its undecodable bytes as U+FFFD.
std::wstring Widen(const std::string& utf8);

}  // namespace skerrow
