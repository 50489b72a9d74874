/*
 * Turns the window program's arguments into an action: files to open, or a help, version or
 * usage-error text to print. The first option that is not a file decides the action, and any files
 * read before it are dropped.
 */
#include "app/window_arguments.h"

namespace skerrow {

namespace {

std::string UsageLines(const std::string& program) {
  // The second line is indented seven spaces so that the program name lines up under the one in
  // the first line.
  return "Usage: " + program + " [FILE...]\n       " + program + " --help | --version\n";
}

std::string HelpText(const std::string& program) {
  return UsageLines(program) +
         "\n"
         "Opens the Skerrow window. The FILEs go into its input list as files dropped on it do,\n"
         "all of one kind, which their extension names:\n"
         "\n"
         "  .dat  packages to extract\n"
         "  .trc  block descriptions: the executable's text to extract\n"
         "  .log  result logs to replay: rebuild the packages, insert the edited text\n"
         "  .lst  project lists: every result log they name\n"
         "\n"
         "A set of mixed or other kinds is refused with a message in the window, which then\n"
         "opens with an empty list. Nothing runs until Process is pressed.\n"
         "\n"
         "  --help     show this text\n"
         "  --version  show the version\n";
}

}  // namespace

TWindowArguments ParseWindowArguments(const std::vector<std::string>& args,
                                      const std::string& program, TFileSystem& files) {
  TWindowArguments parsed;
  bool only_files = false;
  for (const auto& arg : args) {
    // An empty argument is skipped rather than made into a path.
    if (arg.empty()) continue;  // names no file
    // A lone "-" and anything that does not start with '-' count as files.
    if (only_files || arg.size() < 2 || arg[0] != '-') {
      parsed.Files.push_back(files.AbsolutePath(arg));
    } else if (arg == "--") {
      only_files = true;
    } else if (arg == "--help" || arg == "-h") {
      return {TWindowArguments::TAction::kHelp, {}, HelpText(program)};
    } else if (arg == "--version") {
      return {TWindowArguments::TAction::kVersion, {}, program + " " + SKERROW_VERSION + "\n"};
    } else {
      // Any other dash argument, such as "-x", is refused, and Files stays empty.
      return {TWindowArguments::TAction::kUsageError,
              {},
              program + ": unknown option " + arg + "\n" + UsageLines(program) + "Try '" + program +
                  " --help' for more.\n"};
    }
  }
  return parsed;
}

}  // namespace skerrow
