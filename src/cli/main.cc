// skerrow-batch: the window's Add and Process, run from the command line.
#include <iostream>
#include <unordered_set>

#include "app/main_form.h"
#include "cli/batch_options.h"
#include "cli/console.h"
#include "cli/headless_toolkit.h"
#include "cli/make_table.h"
#include "cli/package_listing.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace {

constexpr int kExitStopped = 130;

// --list: the directory of every package, each under its path when there are several, with
// the entry files one extraction of them all, in this order, would write.
int ListPackages(const std::vector<std::string>& packages) {
  using namespace skerrow;
  std::unordered_set<std::string> named;
  for (size_t i = 0; i < packages.size(); ++i) {
    try {
      if (packages.size() > 1) std::cout << (i > 0 ? "\n" : "") << packages[i] << ":\n";
      ListPackage(SystemFileSystem(), packages[i], std::cout, named);
    } catch (const std::exception& error) {
      std::cout.flush();
      std::cerr << "skerrow-batch: " << TMainForm::ErrorDisplayText(error.what()) << std::endl;
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace skerrow;
  PrepareConsoleOutput();
  const TParsedOptions parsed = ParseBatchOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.Options) {
    std::cerr << "skerrow-batch: " << parsed.UsageError << "\n"
              << "Usage: skerrow-batch --out DIR [--kind dat|trc|lst|log] [--verbose] FILE...\n"
              << "       skerrow-batch --list PACKAGE...\n"
              << "Try 'skerrow-batch --help' for more.\n";
    return 2;
  }
  const TBatchOptions& options = *parsed.Options;
  if (options.Help) {
    std::cout << kBatchUsage;
    return 0;
  }
  if (options.Version) {
    std::cout << "skerrow-batch " << SKERROW_VERSION << "\n";
    return 0;
  }
  if (options.List) return ListPackages(options.Files);
  if (!options.MakeTable.empty()) return WriteTableFileOf(options.MakeTable, std::cout, std::cerr);

  // The dialogs hand over full paths.
  TFileSystem& system = SystemFileSystem();
  std::vector<std::string> files;
  for (const auto& file : options.Files) files.push_back(system.AbsolutePath(file));
  THeadlessToolkit toolkit(files, options.FilterPosition, system.AbsolutePath(options.OutputDir));
  toolkit.SetVerbose(options.Verbose);
  InstallInterruptHandler();

  TMainForm form(toolkit, DefaultHandlers(), system);
  toolkit.Attach(&form);
  form.FormCreate();
  if (form.Invoke(&TMainForm::BAddLogClick)) form.Invoke(&TMainForm::BProcessClick);
  form.FormDestroy();
  if (toolkit.ErrorShown()) return 1;
  // A run that Stop ended early is not complete: `skerrow-batch ... && next-step` must not go
  // on. 130 is what a shell reports for a command ended by Ctrl-C.
  return form.WasStopped() ? kExitStopped : 0;
}
