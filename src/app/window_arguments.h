// The command line of the window programs:  skerrow [FILE...]  |  --help  |  --version
// The files are added to the input list as a drop adds them, which is how a file manager's
// "Open with" and a double-click on an associated file reach the window.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace skerrow {

struct TWindowArguments {
  enum class TAction {
    kOpen,        // show the window with Files in its list (none: an empty list)
    kHelp,        // print Text and end
    kVersion,     // print Text and end
    kUsageError,  // print Text as an error and end with exit status 2
  };
  TAction Action = TAction::kOpen;
  std::vector<std::string> Files;  // absolute paths, in the order given
  std::string Text;
};

// Reads the arguments (without the program's own name), as program names them in the texts
// ("skerrow", "skerrow.exe"). Files are made absolute against files' working folder, as the
// dialogs return full paths; after "--" every argument is a file.
TWindowArguments ParseWindowArguments(const std::vector<std::string>& args,
                                      const std::string& program, TFileSystem& files);

}  // namespace skerrow
