// One result log replayed on a run engine into a folder, as a run of that log does; the
// working folder that the run moves into is given back afterwards.
#pragma once

#include <string>

#include "app/run_engine.h"
#include "support/recording_observer.h"

namespace skerrow::testing {

inline void ReplayLogInto(TFileSystem& files, const std::string& log, const std::string& outputDir,
                          THandlerSet& handlers = DefaultHandlers()) {
  const std::string working = files.WorkingFolder();
  struct TBack {
    TFileSystem& Files;
    const std::string& Folder;
    ~TBack() { (void)Files.SetWorkingFolder(Folder); }
  } back{files, working};
  TRunEngine engine(files, handlers);
  TRecordingObserver observer;
  engine.Run(engine.Plan({TInputKind::kLog, {log}, outputDir}), observer);
}

}  // namespace skerrow::testing
