#include "formats/entry_writers.h"

#include <algorithm>

#include "formats/format_handlers.h"
#include "platform/compare_stream.h"
#include "platform/error.h"
#include "platform/pending_file.h"
#include "platform/pending_registry.h"

namespace skerrow {

namespace {

// The entry's data into the file at entryPath; true when the file is new.
//
// A new file is written under its own name: while it is written the path is in the signal
// registry, so a program ended by a signal (a second Ctrl-C, SIGTERM, SIGHUP, the console
// closed) removes it, and an error removes it too, so no entry file is left cut short under its
// name. It needs no flush of its own: the result log that names it puts everything written
// before it on the disk first. (Writing each new file beside its name and renaming it would
// cost a rename per entry, which for many small entries takes more than the writing.)
//
// A file already there may be the user's. When it holds the entry's bytes already it is left
// as it is: extracting again into the same folder writes only what changed. Otherwise (the
// run's check let it replace the file) the entry is written beside it and renamed over it,
// whole and on the disk, so that no failure, signal or power cut leaves it cut short.
bool WriteEntryFile(TFileSystem& files, TFileStream& package, const std::string& entryPath,
                    const TEntryRecord& record) {
  // Only the disk's own files can be removed by a signal handler. A new file is registered
  // before it is created, so that not even an empty one can stay.
  const bool onDisk = &files == &SystemFileSystem();
  int slot = onDisk ? RegisterPendingPath(entryPath.c_str()) : -1;
  std::unique_ptr<TFileStream> entry;
  try {
    const TRegisteredCreation creation;
    entry = files.Open(entryPath, TFileStream::Mode::kCreateNew);
  } catch (const Error&) {
    UnregisterPendingPath(slot);
    if (!files.IsFile(entryPath)) throw;
  }
  if (!entry) {
    // Opened for reading only: should the entry path name the package itself, it is refused
    // untouched.
    {
      // Closed again before the replacement is renamed over it, which Windows refuses for a
      // file that is open.
      const std::unique_ptr<TFileStream> existing = files.Open(entryPath, TFileStream::Mode::kRead);
      if (existing->SameFileAs(package)) ThrowCannotCreate(entryPath, kIsThePackageItself);
      package.Seek(record.DataOffset);
      if (HoldsBytes(*existing, package, record.DataSize)) return false;
    }
    package.Seek(record.DataOffset);
    TPendingFile replacement(files, entryPath);
    replacement.Stream().CopyFrom(package, record.DataSize);
    replacement.Commit();
    return false;
  }
  try {
    package.Seek(record.DataOffset);
    entry->CopyFrom(package, record.DataSize);
    entry->Close();
  } catch (const Error&) {
    entry.reset();
    // The cut file goes, which also gives back the room a full disk needs for the result log.
    (void)files.Remove(entryPath);
    UnregisterPendingPath(slot);
    throw;
  }
  UnregisterPendingPath(slot);
  return true;
}

}  // namespace

int DefaultEntryJobs() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(static_cast<int>(cores), 1, kMaxEntryJobs);
}

TEntryWriters::TEntryWriters(TFileSystem& files, TFileStream& package, int jobs, TProgress progress)
    : files_(files),
      package_(package),
      jobs_(std::clamp(jobs, 1, kMaxEntryJobs)),
      progress_(std::move(progress)) {
  if (jobs_ == 1) return;
  threads_.reserve(static_cast<size_t>(jobs_));
  for (int i = 0; i < jobs_; ++i) threads_.emplace_back([this] { Work(); });
}

TEntryWriters::~TEntryWriters() {
  Stop();
}

void TEntryWriters::Write(uint32_t index, const std::string& path, const TEntryRecord& record) {
  if (jobs_ == 1) {
    try {
      (void)WriteEntryFile(files_, package_, path, record);
    } catch (...) {
      Failed(index, std::current_exception());
      throw;
    }
    ++written_;
    progress_(written_);
    return;
  }
  std::unique_lock lock(mutex_);
  if (failed_) {
    lock.unlock();
    Finish();
  }
  gathered_.Jobs.push_back({index, path, record});
  gathered_.Bytes += record.DataSize;
  if (gathered_.Jobs.size() >= kBatchEntries || gathered_.Bytes >= kBatchBytes) Hand(lock);
  ShowProgress(lock);
}

// Queues the entries gathered, once there is room: a few batches per thread keep every thread
// busy; more would only hold memory.
void TEntryWriters::Hand(std::unique_lock<std::mutex>& lock) {
  if (gathered_.Jobs.empty()) return;
  const size_t room = static_cast<size_t>(jobs_) * 2;
  WaitFor(lock, [&] { return failed_ || queue_.size() < room; });
  handed_ += static_cast<uint32_t>(gathered_.Jobs.size());
  queue_.push_back(std::move(gathered_));
  gathered_ = {};
  work_ready_.notify_one();
}

void TEntryWriters::Fail(uint32_t index, std::exception_ptr error) {
  if (jobs_ == 1) {
    Failed(index, error);
    std::rethrow_exception(error);
  }
  const std::lock_guard lock(mutex_);
  Failed(index, std::move(error));
}

void TEntryWriters::Finish() {
  if (jobs_ == 1) return;
  {
    std::unique_lock lock(mutex_);
    Hand(lock);
    WaitFor(lock, [&] { return settled_ == handed_; });
  }
  Stop();
  // Only the entries finished ahead of the failing one are left here: those after it are new
  // files one thread would never have written.
  for (const auto& [index, path] : finished_ahead_) {
    if (failed_ && index > failed_index_ && !path.empty()) (void)files_.Remove(path);
  }
  finished_ahead_.clear();
  if (failed_) std::rethrow_exception(failure_);
}

// Waits until done() holds, showing the progress whenever an entry was written meanwhile.
void TEntryWriters::WaitFor(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done) {
  for (;;) {
    const uint32_t seen = written_;
    job_done_.wait(lock, [&] { return done() || written_ != seen; });
    ShowProgress(lock);
    // Entries written while it was shown are shown before the wait ends.
    if (done() && written_ == shown_) return;
  }
}

// Shows how many entries are written, when that changed, without the lock: showing it lets the
// window's messages run.
void TEntryWriters::ShowProgress(std::unique_lock<std::mutex>& lock) {
  if (written_ == shown_) return;
  shown_ = written_;
  const uint32_t written = written_;
  lock.unlock();
  progress_(written);
  lock.lock();
}

void TEntryWriters::Stop() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  work_ready_.notify_all();
  threads_.clear();  // joins
}

// A thread's loop: the next queued batch, until the queue is empty at the end. After a
// failure only the entries before the failing one are still written.
void TEntryWriters::Work() {
  MarkHelperThread();
  std::unique_ptr<TFileStream> package;
  std::vector<bool> created;
  std::unique_lock lock(mutex_);
  for (;;) {
    work_ready_.wait(lock, [&] { return ending_ || !queue_.empty(); });
    if (queue_.empty()) return;
    const TBatch batch = std::move(queue_.front());
    queue_.pop_front();
    job_done_.notify_all();
    // The entries after an earlier one that failed are passed over.
    size_t end = batch.Jobs.size();
    while (end > 0 && failed_ && batch.Jobs[end - 1].Index > failed_index_) --end;
    lock.unlock();
    created.assign(end, false);
    size_t done = 0;
    std::exception_ptr error;
    try {
      // Each thread reads the package through its own stream, which keeps its own position.
      if (!package && end > 0) package = files_.Open(package_.Path(), TFileStream::Mode::kRead);
      for (; done < end; ++done) {
        const TJob& job = batch.Jobs[done];
        created[done] = WriteEntryFile(files_, *package, job.Path, job.Record);
      }
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    settled_ += static_cast<uint32_t>(batch.Jobs.size());
    for (size_t k = 0; k < done; ++k) Done(batch.Jobs[k], created[k]);
    if (error) Failed(batch.Jobs[done].Index, std::move(error));
    job_done_.notify_all();
  }
}

// Called with the lock held.
void TEntryWriters::Done(const TJob& job, bool created) {
  ++written_;
  finished_ahead_.emplace(job.Index, created ? job.Path : std::string());
  while (!finished_ahead_.empty() && finished_ahead_.begin()->first == next_unfinished_) {
    finished_ahead_.erase(finished_ahead_.begin());
    ++next_unfinished_;
  }
}

// Called with the lock held (or with one job): the earliest failure is the one raised.
void TEntryWriters::Failed(uint32_t index, std::exception_ptr error) {
  if (failed_ && failed_index_ < index) return;
  failed_ = true;
  failed_index_ = index;
  failure_ = std::move(error);
}

}  // namespace skerrow
