// skerrow-batch: the window's runs from the command line, on the same engine.
#include <iostream>

#include "cli/batch_options.h"
#include "cli/batch_run.h"
#include "cli/console.h"
#include "cli/file_arguments.h"
#include "cli/make_table.h"
#include "cli/package_listing.h"

namespace {

using namespace skerrow;

// --list: the directory of every package, each under its path when there are several, with
// the entry files one extraction of them all, in this order, would write.
int ListPackages(const std::vector<std::string>& packages) {
  TPathKeySet named;
  for (size_t i = 0; i < packages.size(); ++i) {
    try {
      if (packages.size() > 1) std::cout << (i > 0 ? "\n" : "") << packages[i] << ":\n";
      ListPackage(SystemFileSystem(), packages[i], std::cout, named);
    } catch (const std::exception& error) {
      PrintBatchError(error);
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  PrepareConsoleOutput();
  TParsedOptions parsed;
  try {
    parsed =
        ParseBatchOptions(std::vector<std::string>(argv + 1, argv + argc), ExpandFileArguments);
  } catch (const std::exception& error) {
    PrintBatchError(error);  // a pattern that matches no file
    return 1;
  }
  if (!parsed.Options) {
    std::cerr << "skerrow-batch: " << parsed.UsageError << "\n"
              << BatchUsageLines() << "Try 'skerrow-batch --help' for more.\n";
    return 2;
  }
  const TBatchOptions& options = *parsed.Options;
  if (options.Help) {
    std::cout << BatchUsage();
    return 0;
  }
  if (options.Version) {
    std::cout << "skerrow-batch " << SKERROW_VERSION << "\n";
    return 0;
  }
  if (options.List) return ListPackages(options.Files);
  if (!options.MakeTable.empty())
    return WriteTableFileOf(options.MakeTable, options.CodePage, std::cout, std::cerr);
  return RunBatchFiles(options);
}
