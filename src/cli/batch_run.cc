#include "cli/batch_run.h"

#include <iostream>

#include "app/error_display.h"
#include "app/run_engine.h"
#include "cli/console.h"
#include "cli/console_observer.h"

namespace skerrow {

namespace {

constexpr int kExitStopped = 130;

}  // namespace

void PrintBatchError(const std::exception& error) {
  std::cout.flush();
  std::cerr << "skerrow-batch: " << ErrorDisplayText(error.what()) << std::endl;
}

int RunBatchFiles(const TBatchOptions& options, THandlerSet& handlers) {
  TFileSystem& files = SystemFileSystem();
  TRunEngine engine(files, handlers);
  TConsoleObserver observer(engine, options.Verbose);
  try {
    std::vector<std::string> chosen;
    for (const auto& file : options.Files) chosen.push_back(files.AbsolutePath(file));
    const TRunRequest request{options.Kind, TRunEngine::RunFilesOf(files, options.Kind, chosen),
                              files.AbsolutePath(options.OutputDir)};
    InstallInterruptHandler();
    const TRunResult result = engine.Run(engine.Plan(request), observer);
    observer.ClearStatus();
    std::cout << (result.Stopped ? TRunEngine::kStoppedText : TRunEngine::kCompleteText)
              << std::endl;
    // A run that Stop ended early is not complete: `skerrow-batch ... && next-step` must not
    // go on. 130 is what a shell reports for a command ended by Ctrl-C.
    return result.Stopped ? kExitStopped : 0;
  } catch (const std::exception& error) {
    observer.ClearStatus();
    PrintBatchError(error);
    return 1;
  }
}

}  // namespace skerrow
