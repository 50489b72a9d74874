// The two files the window saves on request: the project list (the input list's result logs,
// one a line) and the results pane as Rich Text. Each is written beside its place and renamed
// over it, so a full disk never leaves an earlier file cut short.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace skerrow {

void SaveProjectList(TFileSystem& files, const std::string& path,
                     const std::vector<std::string>& logs);

// A write that fails is "Failed to Save Stream".
void SaveResults(TFileSystem& files, const std::string& path, const std::string& text);

}  // namespace skerrow
