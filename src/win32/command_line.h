// The window program's command line on Windows: its arguments as UTF-8, and the answer to
// --help and --version, which a program without a console of its own shows where it was asked.
#pragma once

#include <string>
#include <vector>

namespace skerrow {

// The arguments after the program's name, split as the C runtime splits them, in UTF-8.
std::vector<std::string> CommandLineArguments();

// Shows text (UTF-8, lines ending in "\n") where the command was given: on the standard output
// (standard error when error is set) when it leads to a file or pipe, else in the console of
// the program that started this one (cmd, PowerShell), else, started from Explorer or a
// shortcut, in a message box.
void ShowCommandLineText(const std::string& text, bool error);

}  // namespace skerrow
