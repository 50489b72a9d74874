// The command line of skerrow-batch:  --out DIR [--kind dat|trc|lst|log] [--verbose]
//                                       [--overwrite] FILE...
//                                     --list PACKAGE...
//                                     --make-table CODETABLE [--code-page N]
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/input_kind.h"

namespace skerrow {

struct TBatchOptions {
  std::string OutputDir;
  TInputKind Kind = TInputKind::kNone;
  std::vector<std::string> Files;
  bool Verbose = false;    // the run's report to stderr
  bool Overwrite = false;  // an extraction may replace files with other bytes
  bool List = false;       // print the packages' directories instead of a run
  bool Check = false;      // check the inputs of a run and write nothing
  bool Help = false;
  bool Version = false;
  std::string MakeTable;  // the binary code table to write the table file of
  int CodePage = 1252;    // --code-page: the code page that table's bytes are read in
  int Jobs = 0;           // --jobs: entry files written at once; 0: one per core
};

// Parses the arguments (without the program name). A usage error is returned as its message.
// The file arguments go through expand, when given, before their kind is told (as the system's
// command-line programs expand patterns on Windows); what it raises is raised.
struct TParsedOptions {
  std::optional<TBatchOptions> Options;
  std::string UsageError;
};
using TFileExpansion = std::function<std::vector<std::string>(const std::vector<std::string>&)>;
TParsedOptions ParseBatchOptions(const std::vector<std::string>& args,
                                 const TFileExpansion& expand = {});

// The whole help text; its first lines, up to the first empty line, are the usage lines a
// usage error shows.
std::string BatchUsage();
std::string BatchUsageLines();

}  // namespace skerrow
