// What the handlers did with the input file in hand, for the run's report. A handler records
// its work once, when a piece of it is complete (a package extracted, a package rebuilt, a
// text file written), never per entry; the batch run empties the record before each input
// file and turns it into that file's line of the report.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skerrow {

struct TWork {
  enum class Kind {
    kEntriesExtracted,  // entry files written into the folder Where
    kBlocksExtracted,   // text and glyph blocks written into the block text file Where
    kPackagesRebuilt,   // packages written into the folder Where
    kBlocksInserted,    // blocks patched into the executable Where
  };
  Kind What;
  int64_t Count;
  std::string Where;
  std::string Backup;  // for inserted blocks: the copy of the executable kept, if one was made
  std::string OlderBackup = {};  // and the copy of an earlier version moved aside, if one was
};

class TWorkDone {
 public:
  // Adds count to the record of the same kind and place, or starts a new one.
  void Record(TWork::Kind what, int64_t count, const std::string& where,
              const std::string& backup = std::string(),
              const std::string& olderBackup = std::string());
  const std::vector<TWork>& Records() const { return records_; }
  bool Empty() const { return records_.empty(); }
  void Clear() { records_.clear(); }

 private:
  std::vector<TWork> records_;
};

}  // namespace skerrow
