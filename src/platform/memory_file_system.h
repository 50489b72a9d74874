// A file system held in memory, for the tests and the fuzz targets: files and folders, a
// working folder of its own, and switches that make an operation fail the way a disk does
// (a full disk, a read error inside a file, a failed flush or rename, a folder that refuses
// new files, a file that cannot be opened for writing).
//
// Any thread may call it, and its streams, at any time, as it may a real disk.
//
// Paths behave as POSIX paths: "/" separates (on Windows "\" too, the separator the core
// joins with), a leading separator makes a path absolute, "." and ".." are folders of the
// walk, and every folder on the way must exist. Files keep their identity through a rename,
// and a stream keeps its file after the file is removed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace skerrow {

class TMemoryFileSystem : public TFileSystem {
 public:
  // How names are compared: byte for byte as on POSIX, or with ASCII letter case folded as
  // on Windows (a name keeps the case it was created with).
  enum class TLetterCase { kKept, kFolded };
  // What may be done with a file when it is opened.
  enum class TAccess { kReadWrite, kReadOnly, kNone };

  explicit TMemoryFileSystem(TLetterCase letterCase = TLetterCase::kKept);
  ~TMemoryFileSystem() override;

  [[nodiscard]] std::unique_ptr<TFileStream> Open(const std::string& path,
                                                  TFileStream::Mode mode) override;
  [[nodiscard]] std::unique_ptr<TFileStream> OpenIfExists(const std::string& path) override;
  bool Exists(const std::string& path) override;
  bool IsFolder(const std::string& path) override;
  bool IsFile(const std::string& path) override;
  bool SameFile(const std::string& a, const std::string& b) override;
  TFileResult CreateFolder(const std::string& path) override;
  TFileResult Replace(const std::string& from, const std::string& to) override;
  TFileResult Remove(const std::string& path) override;
  TFileResult SyncFolder(const std::string& folder) override;
  TFileResult SyncWrittenFiles(const std::string& path) override;
  TFileResult CopyPermissions(const std::string& from, const std::string& to) override;
  std::vector<std::string> FolderEntries(const std::string& folder) override;
  std::string WorkingFolder() override { return working_folder_; }
  TFileResult SetWorkingFolder(const std::string& path) override;
  std::string AbsolutePath(const std::string& path) override;
  bool IsRelative(const std::string& path) override;
  std::string PathKey(const std::string& path) override;
  std::string HomeFolder() override { return home_folder_; }
  uint64_t ProcessId() override { return process_id_; }
  bool ProcessRuns(uint64_t id) override { return running_.contains(id); }

  // --- Setting up, without any switch getting in the way ---

  // Creates path and every missing parent folder; false when a file is in the way.
  [[nodiscard]] bool AddFolder(const std::string& path);
  // Puts bytes into the file at path (created with its missing parents, or replaced).
  void AddFile(const std::string& path, const std::string& bytes);
  // The bytes of the file at path; none when there is no file.
  std::optional<std::string> Contents(const std::string& path);

  void SetHomeFolder(const std::string& path) { home_folder_ = path; }
  void SetProcessId(uint64_t id);
  void SetProcessRuns(uint64_t id, bool runs);

  // --- Failure switches ---
  //
  // Each failure carries the reason a POSIX disk gives for it (error_reasons.h), and so does
  // every failure the file system finds by itself: a missing file, a folder where a file is
  // asked for, a write to a stream opened for reading.

  // The disk has room for bytes more bytes, then is full: a write that would grow a file
  // past that stores what fits and raises "Stream write error" (no space left on device).
  // Writing over bytes a file already has takes no room; cutting, replacing or removing a
  // file gives its room back.
  void LimitSpace(uint64_t bytes);
  // Reading the byte at offset of the file at path raises "Stream read error" (input/output
  // error); the file keeps the fault through renames. False when there is no file.
  [[nodiscard]] bool FailReadAt(const std::string& path, int64_t offset);
  // Every flush after the first `after` ones raises "Stream write error" (input/output
  // error).
  void FailSyncs(int after = 0);
  // Every flush of a folder (SyncFolder, SyncWrittenFiles) after the first `after` ones fails
  // (input/output error).
  void FailFolderSyncs(int after = 0);
  // Every rename after the first `after` ones fails (input/output error).
  void FailReplaces(int after = 0);
  // Every close of a file written to after the first `after` ones raises "Stream write
  // error" (input/output error); the file is released all the same.
  void FailCloses(int after = 0);
  // The folder takes no new entry and gives none away (create, rename in or out, remove),
  // as a folder without write permission (permission denied). False when there is no
  // folder.
  [[nodiscard]] bool SetRefusesChanges(const std::string& folder, bool refuses = true);
  // The file opens only as access allows (permission denied). False when there is no file.
  [[nodiscard]] bool SetAccess(const std::string& path, TAccess access);
  // Every switch off again.
  void Heal();

  // --- Power cuts ---
  //
  // What a power cut keeps of what was written since the file's last flush.
  enum class TPowerLoss {
    kLost,  // none of it: the file holds what it held at its last flush
    kKept,  // all of it, as the disk's cache had written it back just in time
    kTorn,  // its first half; behind that the bytes of the last flush, or zeros
  };
  // From now on the file system tells what is on the disk from what is only written: all that
  // is there now is on the disk; a stream's Sync puts its file's bytes there, SyncFolder a
  // folder's entries (a create, rename or remove in it), SyncWrittenFiles everything. After
  // `changes` more calls that change something (an open that creates or truncates, a write,
  // copy, cut, flush or close of a written file, a folder made, a rename, a remove, a
  // permission change), the power goes: every later one fails (input/output error) and changes
  // nothing. A negative count arms no cut: the calls are only counted.
  void CutPowerAfter(int changes);
  // The calls that changed something (or would have) since CutPowerAfter.
  int Changes() const;
  // What a power cut keeps of the creates, renames and removes in a folder since its last
  // flush.
  enum class TFolderLoss {
    kLost,  // none: the folder holds the entries of its last flush
    kKept,  // all: the system had written its folders back just in time (not its files)
  };
  // The power is back: every folder holds the entries that folders keeps, every file what
  // loss keeps of its writes, and the switch is off. Streams must all be closed.
  void RestorePower(TPowerLoss loss, TFolderLoss folders = TFolderLoss::kLost);

  // --- Looking on ---

  // How many streams are open now: a leak check around an operation.
  int OpenStreams() const;
  // How many flushes and renames have been asked for (failed ones included).
  int Syncs() const;
  int FolderSyncs() const;
  int Replaces() const;
  // Every folder and file below root, by path relative to root: "d" for a folder, "f" and
  // the bytes for a file. Empty when root is no folder.
  using TTree = std::map<std::string, std::string>;
  TTree Snapshot(const std::string& root = "/");

 private:
  struct TNode;
  struct TDisk;
  struct TWalk;
  class TStream;

  TWalk Walk(const std::string& path, std::vector<std::string>* names = nullptr) const;
  static const char* MissingReason(const TWalk& walk);
  std::string Fold(std::string_view name) const;
  [[nodiscard]] std::unique_ptr<TFileStream> OpenNode(const std::string& path,
                                                      std::shared_ptr<TNode> file, bool writable);
  void SnapshotInto(const TNode& folder, const std::string& prefix, TTree& tree) const;
  // Whether the disk takes a change now: false, and the power off, once the cut is reached.
  bool Powered() const;
  TFileResult FolderSync(const std::string& folder, bool everything);

  TLetterCase letter_case_;
  std::shared_ptr<TDisk> disk_;
  std::shared_ptr<TNode> root_;
  std::string working_folder_ = "/";
  std::string home_folder_;  // none until a test sets one
  uint64_t process_id_ = 1000;
  std::set<uint64_t> running_{1000};
};

}  // namespace skerrow
