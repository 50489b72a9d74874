// Pending files that a process ended by SIGKILL or a power cut could not remove: hidden files
// `.NAME.skerrow-PID-N` beside the file NAME they were to replace.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace skerrow {

// The start of the name of every pending file written for name: "." + name + ".skerrow-".
std::string PendingFilePrefix(const std::string& name);

// The process id in name when it is prefix + PID + "-" + N (decimal digits), else 0.
uint64_t LeftoverProcessId(const std::string& name, const std::string& prefix);

// Removes from folder (a path ending in its separator, or empty for the working folder) each
// file prefix + PID + "-" + N whose process PID no longer runs. Files of running processes,
// this one included, and every other name stay. Failures are ignored: a leftover that stays is
// only disk space.
void RemoveLeftoverPendingFiles(TFileSystem& files, const std::string& folder,
                                const std::string& prefix);

}  // namespace skerrow
