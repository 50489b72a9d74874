// The copy of the game executable that text insertion keeps before it first patches it:
// <executable>.bak beside it, the original as it was before any insertion.
#pragma once

#include <string>

#include "platform/file_system.h"

namespace skerrow {

// The path of the copy kept of the executable at path.
std::string BackupPath(const std::string& executablePath);

// Copies the executable, open in exe, to BackupPath(exe.Path()) unless something already
// exists there; an existing copy is never replaced, so it stays the untouched original
// however often text is put in. The copy is written beside and renamed into place, its data
// on the disk before the executable is touched. Returns whether a copy was made; a copy that
// cannot be made raises "Cannot create file %s" (or a stream error) with the executable
// unchanged.
bool KeepOriginalExecutable(TFileSystem& files, TFileStream& exe);

}  // namespace skerrow
