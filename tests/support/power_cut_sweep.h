// The power-cut sweep: an operation run over a memory file system again and again, the power
// cut after each of its file-system calls in turn, and what the disk holds afterwards judged
// against what the user had before and what the operation meant to leave.
//
// After every cut, every file the user had (every file there before the operation) is whole:
// as it was, or as the operation meant it, or moved where the operation meant to move it;
// never empty, never mixed. A patched executable is the one file changed in place: when it is
// neither, its .bak holds it as it was. A file that names others (a result log, a list) is
// absent, as it was or as meant; and once it is as meant, every file it names is too. Files
// that were not the user's (new entry files, a pending file left beside its final name) may be
// lost to a cut.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/memory_file_system.h"

namespace skerrow::testing {

struct TPowerCutCase {
  std::string Name;
  // Puts the user's files in place.
  std::function<void(TMemoryFileSystem&)> Setup;
  // The operation; it raises what it raises, and must succeed when nothing cuts it.
  std::function<void(TFileSystem&)> Operation;
  // Files that name others, one path a line (absolute paths).
  std::vector<std::string> NamingFiles;
  // An executable the operation patches in place; empty when none.
  std::string PatchedExecutable;
};

struct TPowerCutCount {
  int Calls = 0;   // the operation's calls that change something: the places to cut
  int Cuts = 0;    // cuts tried: every place, with every way of losing what was not flushed
                   // (file writes lost, kept or torn; folder changes lost or kept)
  int Losses = 0;  // cuts after which something the user had was not whole
  std::vector<std::string> Findings;  // the first few losses, told
};

// Runs the case once whole, then once for each cut, and counts the losses.
TPowerCutCount SweepPowerCuts(const TPowerCutCase& sweepCase);

}  // namespace skerrow::testing
