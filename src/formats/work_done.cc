/*
 * Keeps one record per kind and place, so repeated calls for the same output add up their counts.
 */
#include "formats/work_done.h"

namespace skerrow {

void TWorkDone::Record(TWork::Kind what, int64_t count, const std::string& where,
                       const std::string& backup, const std::string& olderBackup) {
  for (TWork& work : records_) {
    if (work.What == what && work.Where == where) {
      work.Count += count;
      // An empty backup path keeps the one recorded earlier.
      if (!backup.empty()) work.Backup = backup;
      if (!olderBackup.empty()) work.OlderBackup = olderBackup;
      return;
    }
  }
  records_.push_back({what, count, where, backup, olderBackup});
}

}  // namespace skerrow
