// The writing of one package's entry files, on as many threads as the run may use, while the
// caller reads the directory and names the entries in order.
//
// Every name (clash names included) is decided by the caller before the entry is handed over,
// so which bytes go to which file never depends on the threads. With one job each entry is
// written on the caller's thread as it is handed over, and its failure is raised at once. With
// more, a few threads write them, each reading the package through a stream of its own, and
// the caller waits only while enough entries are queued. A failure ends the handing out: the
// entries handed out before the failing one are still written, the new files of those after it
// are removed again, and Finish raises the failure of the earliest entry. So the files left on
// the disk and the error raised are those of writing the entries one after another.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "formats/package_directory.h"
#include "platform/file_system.h"

namespace skerrow {

// How many entry files a run writes at once when nothing else is asked for: one per core, at
// most kMaxEntryJobs.
int DefaultEntryJobs();
// The most jobs a run uses, whatever is asked for: each new file being written holds a slot of
// the signal handler's registry of files to remove.
inline constexpr int kMaxEntryJobs = 8;

class TEntryWriters {
 public:
  // Told, on the caller's thread, how many entries are written whenever that number grew.
  using TProgress = std::function<void(uint32_t written)>;
  // package is the caller's open package; jobs is clamped to 1..kMaxEntryJobs.
  TEntryWriters(TFileSystem& files, TFileStream& package, int jobs, TProgress progress);
  // Waits for the entries in hand and ends the threads; raises nothing (Finish raises).
  ~TEntryWriters();
  TEntryWriters(const TEntryWriters&) = delete;
  TEntryWriters& operator=(const TEntryWriters&) = delete;

  // Writes entry index (handed over in order from 0) to path, or queues it. Raises the failure
  // of the earliest failed entry once one is known.
  void Write(uint32_t index, const std::string& path, const TEntryRecord& record);
  // The caller's own failure at entry index (before it was handed over): raised at once with
  // one job, else kept as an entry's failure for Finish.
  void Fail(uint32_t index, std::exception_ptr error);
  // Waits until every entry handed over is written; raises the earliest failure.
  void Finish();
  // After Finish raised: the index of the entry that failed; the entries before it are the
  // ones written.
  uint32_t FailedAt() const { return failed_index_; }

 private:
  struct TJob {
    uint32_t Index = 0;
    std::string Path;
    TEntryRecord Record;
  };
  // Entries that follow each other, written in order by one thread: handing them over one by
  // one would cost more in waking threads than writing a small entry does.
  struct TBatch {
    std::vector<TJob> Jobs;
    uint64_t Bytes = 0;
  };
  static constexpr size_t kBatchEntries = 64;
  static constexpr uint64_t kBatchBytes = 4 << 20;

  void Hand(std::unique_lock<std::mutex>& lock);
  void Work();
  void Done(const TJob& job, bool created);
  void Failed(uint32_t index, std::exception_ptr error);
  void Stop();
  void WaitFor(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done);
  void ShowProgress(std::unique_lock<std::mutex>& lock);

  TFileSystem& files_;
  TFileStream& package_;
  const int jobs_;
  const TProgress progress_;
  uint32_t written_ = 0;
  uint32_t shown_ = 0;

  std::mutex mutex_;
  std::condition_variable work_ready_;  // a batch queued, or the end
  std::condition_variable job_done_;    // a batch finished
  TBatch gathered_;                     // the entries not handed over yet
  std::deque<TBatch> queue_;
  uint32_t handed_ = 0;   // entries queued
  uint32_t settled_ = 0;  // entries written, failed, or passed over after a failure
  bool ending_ = false;
  bool failed_ = false;
  uint32_t failed_index_ = 0;
  std::exception_ptr failure_;
  // The entries finished after one that is not (yet), by index: the path of each file the
  // run created, empty for one it left or replaced. Should an earlier entry fail, the created
  // ones are removed, as one thread would never have written them.
  std::map<uint32_t, std::string> finished_ahead_;
  uint32_t next_unfinished_ = 0;
  std::vector<std::jthread> threads_;
};

}  // namespace skerrow
