// How Windows reads a path: what makes it absolute, and when two paths name one place.
#pragma once

#include <string>

namespace skerrow {

// path made absolute against working (itself absolute), with no other normalisation. Both "\"
// and "/" separate. "C:\x" and UNC "\\server\share\x" stand as they are; "\x" is taken on the
// working folder's drive (or share); "C:x" against the working folder of drive C, which is
// working itself when that is on C.
std::string AbsoluteWindowsPath(const std::string& path, const std::string& working);

// path starts at no root ("\x", "\\server\share") and names no drive ("C:x", "C:\x").
bool IsRelativeWindowsPath(const std::string& path);

// The text by which Windows tells two absolute paths apart: letter case does not count, "/"
// is "\", a run of separators is one, and trailing dots and blanks of every name are dropped
// (the system drops them when it opens a path).
std::string WindowsPathKey(const std::string& absolutePath);

}  // namespace skerrow
