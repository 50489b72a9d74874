// Folders the user chooses in the window. The output folder typed into the folder chooser is
// made absolute the way a file manager takes it: a leading "~" is the home folder, and any other
// path that is not absolute is taken against the folder the chooser shows (never against the
// process's working folder, which the user cannot see).
#pragma once

#include <string>

#include "platform/file_system.h"

namespace skerrow {

// typed made absolute: "~" and "~/rest" start at home, a path that is not relative for files
// is completed by files alone ("\x" and "C:x" on Windows take their drive there), and anything
// else is joined to shown. Nothing else is normalised.
std::string ResolveTypedFolder(TFileSystem& files, const std::string& typed,
                               const std::string& shown, const std::string& home);

// The folder that holds the file at path: the text before its last "/" (or "\" on Windows),
// a root keeping its separator; empty when the path names no folder.
std::string ContainingFolder(const std::string& path);

}  // namespace skerrow
