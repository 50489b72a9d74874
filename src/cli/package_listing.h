// skerrow-batch --list: a package's directory as a table a person can read, one entry a line,
// tab-separated:
//
//   Index  Entry file    Stored name  Size  Offset  Reserved
//   26     0000001A.tga  grass.tga    1024  53280   0x00000000
//
// The entry file is the name extraction gives the entry. Bytes of either name outside printable
// ASCII are shown as "\xNN", so a tab or a line break never breaks the table. Size and offset are
// decimal, Reserved hexadecimal.
#pragma once

#include <ostream>
#include <string>

#include "platform/file_system.h"
#include "platform/path_key_set.h"

namespace skerrow {

// Writes the table of the package at path to out. named holds the entry files of the packages
// listed before it (by the PathKey of files), as one extraction run would have written them, so
// that an entry file taken by an earlier package is given its numbered name, as extraction gives
// it; the package's own are added. A package that extraction would refuse is refused with
// extraction's error, after the lines of the entries before the fault.
void ListPackage(TFileSystem& files, const std::string& path, std::ostream& out,
                 TPathKeySet& named);

}  // namespace skerrow
