// One output folder serving several extractions: what a run keeps of the result log that an
// earlier run left there. The sections of every source the run does not extract again stay, in
// their order, ahead of the run's own; so a folder that took the packages and then the text has
// one log that, replayed, rebuilds the packages and puts the text back. A source counts as
// extracted again when its file name is that of one of the run's inputs (by the file system's
// rule for names): both would write the same files, and a replay would rebuild both under
// that name. The entry files of the kept sections stay taken: the run gives its own entries the
// clash names beside them (entry_file_name.h), as one run with all the packages would.
#pragma once

#include <string>
#include <vector>

#include "formats/format_handlers.h"
#include "platform/file_system.h"
#include "platform/saved_lines.h"

namespace skerrow {

struct TKeptLog {
  // The kept sections: each source line with its format line and the lines up to the next
  // format or source line, as they stand, held as the text the new log begins with.
  TSavedLines Lines;
  // The PathKeys of the entry files that the kept package sections name.
  TWrittenEntries Entries;
  // The file at the log's place is no result log (no source line in it, or unreadable): the
  // run's log replaces it whole.
  bool ReplacesOther = false;
};

// What a run of inputs into outputDir keeps of the result log at logPath; nothing when there
// is none.
TKeptLog KeptResultLog(TFileSystem& files, const std::string& logPath, const std::string& outputDir,
                       const std::vector<std::string>& inputs);

}  // namespace skerrow
