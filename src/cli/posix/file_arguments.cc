#include "cli/file_arguments.h"

namespace skerrow {

// The shell expanded what was to be expanded: a "*" left in an argument is part of a name.
std::vector<std::string> ExpandFileArguments(const std::vector<std::string>& arguments) {
  return arguments;
}

}  // namespace skerrow
