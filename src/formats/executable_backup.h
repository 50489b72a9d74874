// The copy of the game executable that text insertion keeps before it first patches it:
// <executable>.bak beside it, the executable as it was before any insertion into this version
// of it. When a game update has replaced the executable since, the copy of the old version is
// kept under a name of its own (<executable>.1.bak, .2.bak, ...) and a new .bak is made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/byte_range.h"
#include "platform/file_system.h"

namespace skerrow {

// The path of the copy kept of the executable at path.
std::string BackupPath(const std::string& executablePath);
// The path under which an older copy is kept: <executable>.<number>.bak.
std::string OlderBackupPath(const std::string& executablePath, int number);

// What KeepOriginalExecutable left beside the executable.
struct TKeptCopies {
  std::string Backup;  // BackupPath(exe): the executable as it was before any insertion
  std::string Older;   // the copy of an earlier version, moved aside; empty when none was
  bool Made = false;   // Backup was made now
};

// Before an insertion writes into the executable open in exe: copies it to
// BackupPath(exe.Path()) unless a copy exists there that holds the same bytes outside reach,
// the bytes that the insertion's blocks may be given whatever their texts (what earlier
// insertions wrote there is no difference). A copy that differs
// elsewhere, or in size, is of an earlier version of the game: it is moved to the first free
// OlderBackupPath, never over an existing file, and a new copy is made. The new copy is
// written beside and renamed into place, its data and then its folder flushed to the disk
// before the executable is touched, so that a power cut at any later moment finds it. A copy that
// cannot be made raises "Cannot create file %s" (or a stream error) with the executable unchanged
// and the existing copy in its place.
TKeptCopies KeepOriginalExecutable(TFileSystem& files, TFileStream& exe,
                                   const std::vector<TByteRange>& reach);

// Whether a and b hold the same bytes, from their starts, but inside the ranges ignored: the
// same size, and no other byte different. Read blockSize bytes at a time from each.
bool SameOutside(TFileStream& a, TFileStream& b, std::vector<TByteRange> ignored,
                 size_t blockSize = TFileStream::kCopyBlockSize);

}  // namespace skerrow
