#include "cli/batch_run.h"

#include <iostream>

#include "app/check_report.h"
#include "app/error_display.h"
#include "app/replace_question.h"
#include "app/run_engine.h"
#include "cli/console.h"
#include "cli/console_observer.h"
#include "formats/entry_writers.h"

namespace skerrow {

namespace {

constexpr int kExitStopped = 130;

void PrintErrorText(const std::string& text) {
  std::cout.flush();
  std::cerr << "skerrow-batch: " << ErrorDisplayText(text) << std::endl;
}

// The run's request: the files as Add takes them (full paths, a project list's logs) and the
// output folder, absolute.
TRunRequest RequestOf(TFileSystem& files, const TBatchOptions& options) {
  std::vector<std::string> chosen;
  for (const auto& file : options.Files) chosen.push_back(files.AbsolutePath(file));
  return {options.Kind, TRunEngine::RunFilesOf(files, options.Kind, chosen),
          files.AbsolutePath(options.OutputDir), options.Overwrite,
          options.Jobs > 0 ? options.Jobs : DefaultEntryJobs()};
}

// --check: every problem and the room of every block on stdout, then a closing line.
int CheckFiles(const TBatchOptions& options, THandlerSet& handlers) {
  TFileSystem& files = SystemFileSystem();
  TRunEngine engine(files, handlers);
  try {
    const TRunRequest request = RequestOf(files, options);
    const TRunCheck check = engine.Check(engine.Plan(request));
    for (const TProblem& problem : check.Problems) std::cout << problem.Text() << "\n";
    for (const TDescriptionRoom& room : check.Room) std::cout << RoomLine(room) << "\n";
    for (const std::string& line : ReplacedLines(request.OutputDir, check.Replaced)) {
      std::cout << line << "\n";
    }
    const int errors = check.Errors();
    std::cout << CheckClosingLine(static_cast<int>(request.Files.size()), errors) << std::endl;
    return errors == 0 ? 0 : 1;
  } catch (const std::exception& error) {
    PrintBatchError(error);
    return 1;
  }
}

}  // namespace

void PrintBatchError(const std::exception& error) {
  PrintErrorText(FullMessage(error));
}

int RunBatchFiles(const TBatchOptions& options, THandlerSet& handlers) {
  if (options.Check) return CheckFiles(options, handlers);
  TFileSystem& files = SystemFileSystem();
  TRunEngine engine(files, handlers);
  TConsoleObserver observer(engine, options.Verbose);
  try {
    const TRunRequest request = RequestOf(files, options);
    InstallInterruptHandler();
    const TRunResult result = engine.Run(engine.Plan(request), observer);
    observer.ClearStatus();
    std::cout << (result.Stopped ? TRunEngine::kStoppedText : TRunEngine::kCompleteText)
              << std::endl;
    // A run that Stop ended early is not complete: `skerrow-batch ... && next-step` must not
    // go on. 130 is what a shell reports for a command ended by Ctrl-C.
    return result.Stopped ? kExitStopped : 0;
  } catch (const TRunError& error) {
    observer.ClearStatus();
    // Every problem the check found, each on a line of its own (with --verbose the report
    // listed them already); an error while writing names the file it came from, and the
    // report's closing line says what had been written by then.
    if (!error.Replaced().empty()) {
      // The files an extraction would replace, each on a line of its own, then what to do.
      for (const std::string& file : error.Replaced()) PrintErrorText(ReplacedLine(file));
      PrintErrorText(observer.LastReportLine() + (error.Replaced().size() == 1
                                                      ? " (give --overwrite to replace it)"
                                                      : " (give --overwrite to replace them)"));
    } else if (!error.Problems().empty()) {
      if (!options.Verbose) {
        for (const TProblem& problem : error.Problems()) PrintErrorText(problem.Text());
      }
      PrintErrorText(observer.LastReportLine());
    } else {
      PrintErrorText(error.StatusText());
      if (!options.Verbose) PrintErrorText(observer.LastReportLine());
    }
    return 1;
  } catch (const std::exception& error) {
    observer.ClearStatus();
    PrintBatchError(error);
    return 1;
  }
}

}  // namespace skerrow
