// The file arguments of skerrow-batch as it takes them. A POSIX shell has expanded the patterns
// before the program starts, so there they stay as they are. On Windows the program expands
// them itself, as the system's command-line programs do: an argument whose name part holds "*"
// or "?" stands for the files of its folder that match it (folders left out; letter case
// ignored), in the order of their names, each as the folder part as written joined with the
// file's name, in UTF-8. Windows names cannot hold "*" or "?", so no file is lost by expanding
// a quoted argument too.
#pragma once

#include <string>
#include <vector>

namespace skerrow {

// Raises "Cannot open file %s" with the pattern and the reason "no file matches it" for a
// pattern that matches no file.
std::vector<std::string> ExpandFileArguments(const std::vector<std::string>& arguments);

}  // namespace skerrow
