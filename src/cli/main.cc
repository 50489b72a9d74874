// skerrow-batch: the window's Add and Process, run from the command line.
#include <iostream>

#include "app/main_form.h"
#include "cli/batch_options.h"
#include "cli/console.h"
#include "cli/headless_toolkit.h"
#include "cli/make_table.h"
#include "platform/error.h"
#include "platform/paths.h"

int main(int argc, char** argv) {
  using namespace skerrow;
  PrepareConsoleOutput();
  const TParsedOptions parsed = ParseBatchOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.Options) {
    std::cerr << "skerrow-batch: " << parsed.UsageError << "\n"
              << "Usage: skerrow-batch --out DIR [--kind dat|trc|lst|log] [--verbose] FILE...\n"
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
  return toolkit.ErrorShown() ? 1 : 0;
}
