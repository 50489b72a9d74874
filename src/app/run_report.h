// The run's report in the results pane: one line per input file when it is done (what it was
// and what was written where, or why it stopped or failed), then a closing line (files,
// totals, time, and the result log). Built from what the handlers recorded in TWorkDone.
//
//   menu.dat: 24 entries into /home/me/work
//   menus.trc: 4 blocks into /home/me/work/menus.txt
//   result.log: 2 packages rebuilt into /home/me/out
//   result.log: 4 blocks written into /home/me/game/mudflap.exe (original kept as ....bak)
//   b.dat: failed: Stream read error
//   Done: 2 files, 24 entries, 4 blocks, 0.3 s; result log /home/me/work/result.log
#pragma once

#include <cstdint>
#include <string>

#include "formats/work_done.h"
#include "platform/file_system.h"

namespace skerrow {

class TRunReport {
 public:
  // How an input file or a run ended.
  enum class End { kDone, kStopped, kFailed };

  // Starts a report for a run into outputDir (against which places that are relative for
  // files are shown).
  void Start(TFileSystem& files, const std::string& outputDir);

  // The line of one input file: its name, what was done, and how it ended (reason: the error
  // of a failed file). The file's work counts into the closing line's totals.
  std::string FileLine(const std::string& path, const TWorkDone& done, End end,
                       const std::string& reason = std::string());

  // The closing line. filesDone counts the input files that got a line; resultLog is the path
  // of the result log written, if any; reason is an error that ended the run outside a file.
  std::string ClosingLine(End end, int filesDone, int files, double seconds,
                          const std::string& resultLog, const std::string& reason) const;

 private:
  TFileSystem* files_ = nullptr;
  std::string output_dir_;
  int64_t totals_[4] = {};  // by TWork::Kind
};

}  // namespace skerrow
