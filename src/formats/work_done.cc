#include "formats/work_done.h"

namespace skerrow {

void TWorkDone::Record(TWork::Kind what, int64_t count, const std::string& where,
                       const std::string& backup) {
  for (TWork& work : records_) {
    if (work.What == what && work.Where == where) {
      work.Count += count;
      if (!backup.empty()) work.Backup = backup;
      return;
    }
  }
  records_.push_back({what, count, where, backup});
}

}  // namespace skerrow
