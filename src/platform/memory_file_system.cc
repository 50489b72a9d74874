#include "platform/memory_file_system.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "platform/error.h"
#include "platform/error_reasons.h"
#include "platform/paths.h"

namespace skerrow {

using TGuard = std::lock_guard<std::recursive_mutex>;

// A file or a folder. Folders hold their entries by the compared form of the name, and keep
// the name as it was given.
struct TMemoryFileSystem::TNode : std::enable_shared_from_this<TNode> {
  struct TEntry {
    std::string Name;
    std::shared_ptr<TNode> Node;
  };

  explicit TNode(bool folder) : Folder(folder) {}

  bool Folder;
  std::map<std::string, TEntry, std::less<>> Entries;  // folders
  bool RefusesChanges = false;                         // folders
  std::string Bytes;                                   // files
  TAccess Access = TAccess::kReadWrite;                // files
  int64_t ReadErrorAt = -1;                            // files; -1: none
  // What is on the disk, while a power cut is armed: the entries at the folder's last flush,
  // the bytes at the file's.
  std::map<std::string, TEntry, std::less<>> DurableEntries;
  std::string DurableBytes;
};

// What the file system and its open streams share: the space left, the switches that count
// calls, and the counters; and the lock every call of the file system and its streams holds,
// so that several threads may use them at once, as they may a real disk.
struct TMemoryFileSystem::TDisk {
  std::recursive_mutex Mutex;
  std::optional<uint64_t> Space;  // none: unlimited
  int SyncsLeft = -1;             // flushes that still succeed; -1: all
  int ReplacesLeft = -1;          // renames that still succeed; -1: all
  int ClosesLeft = -1;            // closes of written files that still succeed; -1: all
  int FolderSyncsLeft = -1;       // flushes of folders that still succeed; -1: all
  int Syncs = 0;
  int FolderSyncs = 0;
  int Replaces = 0;
  int OpenStreams = 0;
  bool TracksDurability = false;  // a power cut is armed
  int ChangesLeft = -1;           // changes before the power goes; -1: no cut
  int Changes = 0;
  bool PowerOff = false;

  // Counts a change: false, and the power off from now on, once the cut is reached.
  bool Change() {
    if (!TracksDurability) return true;
    ++Changes;
    if (PowerOff) return false;
    if (ChangesLeft < 0) return true;
    if (ChangesLeft == 0) {
      PowerOff = true;
      return false;
    }
    --ChangesLeft;
    return true;
  }

  // Gives back the room of bytes no file holds any more.
  void Free(uint64_t bytes) {
    if (Space) *Space += bytes;
  }

  // Counts a call against a switch: false once the switch's allowance is used up.
  static bool Allow(int& left) {
    if (left < 0) return true;
    if (left == 0) return false;
    --left;
    return true;
  }
};

// Where a path leads. Ok is false when a folder on the way is missing or is a file, and
// Failure then says which. Name is the last component when the path ends in one (not in "/",
// "." or ".."); Parent is then the folder that holds or would hold it.
struct TMemoryFileSystem::TWalk {
  bool Ok = false;
  const char* Failure = reasons::kNoSuchFile;
  TNode* Parent = nullptr;
  std::string Name;
  std::shared_ptr<TNode> Node;
};

// Why a walk found nothing: a folder on the way is missing or a file, or the last name is.
const char* TMemoryFileSystem::MissingReason(const TWalk& walk) {
  return walk.Ok ? reasons::kNoSuchFile : walk.Failure;
}

class TMemoryFileSystem::TStream : public TFileStream {
 public:
  TStream(const std::string& path, std::shared_ptr<TNode> file, std::shared_ptr<TDisk> disk,
          bool writable)
      : TFileStream(path, static_cast<int64_t>(file->Bytes.size())),
        file_(std::move(file)),
        disk_(std::move(disk)),
        writable_(writable) {
    ++disk_->OpenStreams;
  }
  ~TStream() override {
    const TGuard guard(disk_->Mutex);
    if (!closed_) --disk_->OpenStreams;
  }

  size_t Read(void* buffer, size_t count) override {
    const TGuard guard(disk_->Mutex);
    const size_t n = Readable(count);
    if (n > 0) std::memcpy(buffer, file_->Bytes.data() + position_, n);
    position_ += static_cast<int64_t>(n);
    return n;
  }

  void WriteBuffer(const void* buffer, size_t count) override {
    const TGuard guard(disk_->Mutex);
    Put(static_cast<const char*>(buffer), count);
  }

  int64_t Size() const override { return static_cast<int64_t>(file_->Bytes.size()); }

  void Truncate(int64_t size) override {
    const TGuard guard(disk_->Mutex);
    if (!writable_ || closed_) FailWrite(reasons::kBadFile);
    if (size < 0) FailWrite(reasons::kInvalidArgument);
    if (!disk_->Change()) FailWrite(reasons::kInputOutput);
    written_ = true;
    const uint64_t now = file_->Bytes.size();
    const uint64_t wanted = static_cast<uint64_t>(size);
    if (wanted > now && disk_->Space) {
      if (wanted - now > *disk_->Space) FailWrite(reasons::kNoSpace);
      *disk_->Space -= wanted - now;
    }
    if (wanted < now) disk_->Free(now - wanted);
    file_->Bytes.resize(wanted);
  }

  void CopyFrom(TFileStream& source, uint64_t count) override {
    const TGuard guard(disk_->Mutex);
    auto* memory = dynamic_cast<TStream*>(&source);
    if (memory == nullptr) return CopyThroughBuffer(source, count);
    const size_t n = memory->Readable(count);
    const char* bytes = memory->file_->Bytes.data() + (n > 0 ? memory->position_ : 0);
    memory->position_ += static_cast<int64_t>(n);
    if (memory->file_ == file_) {
      // One file open twice: take the bytes before writing over them.
      const std::string copy(bytes, n);
      Put(copy.data(), n);
    } else {
      Put(bytes, n);
    }
    if (n != count) memory->FailRead(reasons::kEndOfFile);
  }

  void Sync() override {
    const TGuard guard(disk_->Mutex);
    ++disk_->Syncs;
    if (closed_) FailWrite(reasons::kBadFile);
    if (!TDisk::Allow(disk_->SyncsLeft) || !disk_->Change()) FailWrite(reasons::kInputOutput);
    if (disk_->TracksDurability) file_->DurableBytes = file_->Bytes;
  }

  void Close() override {
    const TGuard guard(disk_->Mutex);
    if (closed_) return;
    closed_ = true;
    --disk_->OpenStreams;
    // As on a real disk, only a file written to can report a failure when it is closed.
    if (written_ && (!TDisk::Allow(disk_->ClosesLeft) || !disk_->Change())) {
      FailWrite(reasons::kInputOutput);
    }
  }

  bool SameFileAs(const TFileStream& other) const override {
    const TGuard guard(disk_->Mutex);
    const auto* memory = dynamic_cast<const TStream*>(&other);
    return memory != nullptr && memory->file_ == file_;
  }

 private:
  // How many of count bytes a read at the position gets; raises "Stream read error" when the
  // file's failing byte lies among them.
  size_t Readable(uint64_t count) const {
    if (closed_) FailRead(reasons::kBadFile);
    const uint64_t size = file_->Bytes.size();
    const uint64_t position = static_cast<uint64_t>(position_);
    if (position >= size) return 0;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(count, size - position));
    const int64_t bad = file_->ReadErrorAt;
    if (bad >= position_ && bad < position_ + static_cast<int64_t>(n)) {
      FailRead(reasons::kInputOutput);
    }
    return n;
  }

  // Writes what the disk has room for of count bytes at the position, then raises "Stream
  // write error" unless that was all of them. Only bytes that grow the file take room.
  void Put(const char* bytes, size_t count) {
    if (!writable_ || closed_) FailWrite(reasons::kBadFile);
    if (!disk_->Change()) FailWrite(reasons::kInputOutput);
    written_ = true;
    std::string& data = file_->Bytes;
    const uint64_t at = static_cast<uint64_t>(position_);
    uint64_t n = count;
    if (disk_->Space) {
      const uint64_t room = data.size() + *disk_->Space;
      n = at >= room ? 0 : std::min<uint64_t>(count, room - at);
      if (n > 0 && at + n > data.size()) *disk_->Space -= at + n - data.size();
    }
    if (n > 0) {
      if (data.size() < at + n) data.resize(at + n);  // a gap past the end reads as zeros
      std::memcpy(data.data() + at, bytes, n);
      position_ += static_cast<int64_t>(n);
    }
    if (n != count) FailWrite(reasons::kNoSpace);
  }

  void CopyThroughBuffer(TFileStream& source, uint64_t count) {
    char block[64 * 1024];
    while (count > 0) {
      const size_t chunk = static_cast<size_t>(std::min<uint64_t>(count, sizeof block));
      source.ReadBuffer(block, chunk);
      Put(block, chunk);
      count -= chunk;
    }
  }

  std::shared_ptr<TNode> file_;
  std::shared_ptr<TDisk> disk_;
  bool writable_;
  bool written_ = false;
  bool closed_ = false;
};

namespace {

// "/" separates, and so does the platform's own separator, which the core joins with.
constexpr std::string_view kSeparators = kPathSeparator == '/' ? "/" : "/\\";

bool IsSeparator(char c) {
  return c == '/' || c == kPathSeparator;
}

bool IsDotName(std::string_view name) {
  return name == "." || name == "..";
}

}  // namespace

TMemoryFileSystem::TMemoryFileSystem(TLetterCase letterCase)
    : letter_case_(letterCase),
      disk_(std::make_shared<TDisk>()),
      root_(std::make_shared<TNode>(true)) {}

TMemoryFileSystem::~TMemoryFileSystem() = default;

std::string TMemoryFileSystem::Fold(std::string_view name) const {
  std::string folded(name);
  if (letter_case_ == TLetterCase::kFolded) {
    for (char& c : folded) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return folded;
}

TMemoryFileSystem::TWalk TMemoryFileSystem::Walk(const std::string& path,
                                                 std::vector<std::string>* names) const {
  const TGuard guard(disk_->Mutex);
  TWalk walk;
  if (path.empty()) return walk;
  std::vector<TNode*> folders{root_.get()};
  std::string_view last;     // the last component, when it is a name
  std::string_view missing;  // a name not found: only the last component may be one
  auto step = [&](std::string_view component) {
    if (component.empty()) return true;
    if (!missing.empty()) return false;
    if (!folders.back()->Folder) {
      walk.Failure = reasons::kNotAFolder;
      return false;
    }
    last = IsDotName(component) ? std::string_view() : component;
    if (component == ".") return true;
    if (component == "..") {
      if (folders.size() > 1) {
        folders.pop_back();
        if (names != nullptr) names->pop_back();
      }
      return true;
    }
    auto& entries = folders.back()->Entries;
    const auto found = letter_case_ == TLetterCase::kKept ? entries.find(component)
                                                          : entries.find(Fold(component));
    if (found == entries.end()) {
      missing = component;
      return true;
    }
    folders.push_back(found->second.Node.get());
    if (names != nullptr) names->push_back(found->second.Name);
    return true;
  };
  auto walkAll = [&](std::string_view text) {
    for (;;) {
      const size_t cut = text.find_first_of(kSeparators);
      if (!step(text.substr(0, cut))) return false;
      if (cut == std::string_view::npos) return true;
      text.remove_prefix(cut + 1);
    }
  };
  if (!IsSeparator(path[0]) && !walkAll(working_folder_)) return walk;
  last = std::string_view();
  if (!walkAll(path)) return walk;
  if (!missing.empty()) {
    walk.Parent = folders.back();
    walk.Name = missing;
  } else {
    TNode* node = folders.back();
    // A trailing "/" asks for a folder: a file there is no match.
    if (IsSeparator(path.back()) && !node->Folder) {
      walk.Failure = reasons::kNotAFolder;
      return walk;
    }
    walk.Node = node->shared_from_this();
    if (!last.empty()) {
      walk.Parent = folders[folders.size() - 2];
      walk.Name = last;
    }
  }
  walk.Ok = true;
  walk.Failure = nullptr;
  return walk;
}

std::unique_ptr<TFileStream> TMemoryFileSystem::OpenNode(const std::string& path,
                                                         std::shared_ptr<TNode> file,
                                                         bool writable) {
  const TGuard guard(disk_->Mutex);
  return std::make_unique<TStream>(path, std::move(file), disk_, writable);
}

std::unique_ptr<TFileStream> TMemoryFileSystem::Open(const std::string& path,
                                                     TFileStream::Mode mode) {
  const TGuard guard(disk_->Mutex);
  using Mode = TFileStream::Mode;
  TWalk walk = Walk(path);
  if (mode == Mode::kRead || mode == Mode::kReadWrite) {
    if (!walk.Node) ThrowCannotOpen(path, MissingReason(walk));
    if (walk.Node->Folder) ThrowCannotOpen(path, reasons::kIsAFolder);
    if (walk.Node->Access == TAccess::kNone ||
        (mode == Mode::kReadWrite && walk.Node->Access == TAccess::kReadOnly))
      ThrowCannotOpen(path, reasons::kPermissionDenied);
    return OpenNode(path, walk.Node, mode == Mode::kReadWrite);
  }
  if (!walk.Ok) ThrowCannotCreate(path, walk.Failure);
  if (!disk_->Change()) ThrowCannotCreate(path, reasons::kInputOutput);
  if (walk.Node) {
    if (mode == Mode::kCreateNew) ThrowCannotCreate(path, reasons::kExists);
    if (walk.Node->Folder) ThrowCannotCreate(path, reasons::kIsAFolder);
    if (walk.Node->Access != TAccess::kReadWrite) {
      ThrowCannotCreate(path, reasons::kPermissionDenied);
    }
    if (mode == Mode::kCreate) {
      disk_->Free(walk.Node->Bytes.size());
      walk.Node->Bytes.clear();
    }
    return OpenNode(path, walk.Node, true);
  }
  // "new/" asks for a folder, which no open makes.
  if (IsSeparator(path.back())) ThrowCannotCreate(path, reasons::kIsAFolder);
  if (walk.Parent->RefusesChanges) ThrowCannotCreate(path, reasons::kPermissionDenied);
  auto file = std::make_shared<TNode>(false);
  walk.Parent->Entries[Fold(walk.Name)] = {walk.Name, file};
  return OpenNode(path, std::move(file), true);
}

std::unique_ptr<TFileStream> TMemoryFileSystem::OpenIfExists(const std::string& path) {
  const TGuard guard(disk_->Mutex);
  TWalk walk = Walk(path);
  if (!walk.Node) return nullptr;
  if (walk.Node->Folder) ThrowCannotOpen(path, reasons::kIsAFolder);
  if (walk.Node->Access == TAccess::kNone) ThrowCannotOpen(path, reasons::kPermissionDenied);
  return OpenNode(path, walk.Node, false);
}

bool TMemoryFileSystem::Exists(const std::string& path) {
  const TGuard guard(disk_->Mutex);
  return Walk(path).Node != nullptr;
}

bool TMemoryFileSystem::IsFolder(const std::string& path) {
  const TGuard guard(disk_->Mutex);
  const TWalk walk = Walk(path);
  return walk.Node && walk.Node->Folder;
}

bool TMemoryFileSystem::IsFile(const std::string& path) {
  const TGuard guard(disk_->Mutex);
  const TWalk walk = Walk(path);
  return walk.Node && !walk.Node->Folder;
}

bool TMemoryFileSystem::SameFile(const std::string& a, const std::string& b) {
  const TGuard guard(disk_->Mutex);
  const TWalk first = Walk(a);
  return first.Node && first.Node == Walk(b).Node;
}

TFileResult TMemoryFileSystem::CreateFolder(const std::string& path) {
  const TGuard guard(disk_->Mutex);
  const TWalk walk = Walk(path);
  if (!walk.Ok) return TFileResult::Failed(walk.Failure);
  if (walk.Node) return TFileResult::Failed(reasons::kExists);
  if (walk.Parent->RefusesChanges) return TFileResult::Failed(reasons::kPermissionDenied);
  if (!disk_->Change()) return TFileResult::Failed(reasons::kInputOutput);
  walk.Parent->Entries[Fold(walk.Name)] = {walk.Name, std::make_shared<TNode>(true)};
  return TFileResult();
}

namespace {

// folder is node or lies somewhere below it.
template <typename TNodeType>
bool Holds(const TNodeType& node, const TNodeType* folder) {
  if (&node == folder) return true;
  for (const auto& [key, entry] : node.Entries) {
    if (entry.Node->Folder && Holds(*entry.Node, folder)) return true;
  }
  return false;
}

}  // namespace

TFileResult TMemoryFileSystem::Replace(const std::string& from, const std::string& to) {
  const TGuard guard(disk_->Mutex);
  using reasons::kInvalidArgument;
  ++disk_->Replaces;
  if (!TDisk::Allow(disk_->ReplacesLeft) || !disk_->Change()) {
    return TFileResult::Failed(reasons::kInputOutput);
  }
  const TWalk source = Walk(from);
  const TWalk target = Walk(to);
  if (!source.Node) return TFileResult::Failed(MissingReason(source));
  if (!target.Ok) return TFileResult::Failed(target.Failure);
  // "/", "." or "..": no entry of a folder to move, or to move onto.
  if (source.Name.empty() || target.Name.empty()) return TFileResult::Failed(kInvalidArgument);
  if (source.Node == target.Node) {
    // The same entry: at most the case of its name changes (where case is folded).
    if (source.Parent == target.Parent)
      target.Parent->Entries[Fold(target.Name)].Name = target.Name;
    return TFileResult();
  }
  if (source.Parent->RefusesChanges || target.Parent->RefusesChanges) {
    return TFileResult::Failed(reasons::kPermissionDenied);
  }
  if (target.Node) {
    if (target.Node->Folder && !source.Node->Folder)
      return TFileResult::Failed(reasons::kIsAFolder);
    if (!target.Node->Folder && source.Node->Folder)
      return TFileResult::Failed(reasons::kNotAFolder);
    if (target.Node->Folder && !target.Node->Entries.empty()) {
      return TFileResult::Failed(reasons::kFolderNotEmpty);
    }
  }
  // A folder cannot move into itself.
  if (source.Node->Folder && Holds(*source.Node, target.Parent)) {
    return TFileResult::Failed(kInvalidArgument);
  }
  if (target.Node) disk_->Free(target.Node->Bytes.size());
  std::shared_ptr<TNode> moved = source.Node;
  source.Parent->Entries.erase(Fold(source.Name));
  target.Parent->Entries[Fold(target.Name)] = {target.Name, std::move(moved)};
  return TFileResult();
}

TFileResult TMemoryFileSystem::Remove(const std::string& path) {
  const TGuard guard(disk_->Mutex);
  const TWalk walk = Walk(path);
  if (!walk.Node) return TFileResult::Failed(MissingReason(walk));
  if (walk.Node->Folder || walk.Name.empty()) return TFileResult::Failed(reasons::kIsAFolder);
  if (walk.Parent->RefusesChanges) return TFileResult::Failed(reasons::kPermissionDenied);
  if (!disk_->Change()) return TFileResult::Failed(reasons::kInputOutput);
  disk_->Free(walk.Node->Bytes.size());
  walk.Parent->Entries.erase(Fold(walk.Name));
  return TFileResult();
}

TFileResult TMemoryFileSystem::CopyPermissions(const std::string& from, const std::string& to) {
  const TGuard guard(disk_->Mutex);
  const TWalk source = Walk(from);
  const TWalk target = Walk(to);
  if (!source.Node) return TFileResult::Failed(MissingReason(source));
  if (!target.Node) return TFileResult::Failed(MissingReason(target));
  if (!disk_->Change()) return TFileResult::Failed(reasons::kInputOutput);
  target.Node->Access = source.Node->Access;
  return TFileResult();
}

namespace {

// Puts on the disk what node holds now: a file's bytes, or a folder's entries and (when
// everything goes) everything below it.
template <typename TNodeType>
void MakeDurable(TNodeType& node, bool below) {
  if (!node.Folder) {
    node.DurableBytes = node.Bytes;
    return;
  }
  node.DurableEntries = node.Entries;
  if (!below) return;
  for (auto& [key, entry] : node.Entries) MakeDurable(*entry.Node, true);
}

}  // namespace

TFileResult TMemoryFileSystem::FolderSync(const std::string& folder, bool everything) {
  const TGuard guard(disk_->Mutex);
  ++disk_->FolderSyncs;
  const TWalk walk = Walk(folder);
  if (!walk.Node) return TFileResult::Failed(MissingReason(walk));
  if (!everything && !walk.Node->Folder) return TFileResult::Failed(reasons::kNotAFolder);
  if (!TDisk::Allow(disk_->FolderSyncsLeft) || !disk_->Change()) {
    return TFileResult::Failed(reasons::kInputOutput);
  }
  if (!disk_->TracksDurability) return TFileResult();
  if (everything) {
    MakeDurable(*root_, true);
  } else {
    MakeDurable(*walk.Node, false);
  }
  return TFileResult();
}

TFileResult TMemoryFileSystem::SyncFolder(const std::string& folder) {
  const TGuard guard(disk_->Mutex);
  return FolderSync(folder, false);
}

TFileResult TMemoryFileSystem::SyncWrittenFiles(const std::string& path) {
  const TGuard guard(disk_->Mutex);
  return FolderSync(path, true);
}

std::vector<std::string> TMemoryFileSystem::FolderEntries(const std::string& folder) {
  const TGuard guard(disk_->Mutex);
  std::vector<std::string> names;
  const TWalk walk = Walk(folder);
  if (!walk.Node || !walk.Node->Folder) return names;
  names.reserve(walk.Node->Entries.size());
  for (const auto& [key, entry] : walk.Node->Entries) names.push_back(entry.Name);
  return names;
}

TFileResult TMemoryFileSystem::SetWorkingFolder(const std::string& path) {
  const TGuard guard(disk_->Mutex);
  // The folder is kept by the names it was found by, "." and ".." walked away.
  std::vector<std::string> names;
  const TWalk walk = Walk(path, &names);
  if (!walk.Node) return TFileResult::Failed(MissingReason(walk));
  if (!walk.Node->Folder) return TFileResult::Failed(reasons::kNotAFolder);
  std::string folder;
  for (const std::string& name : names) folder += "/" + name;
  working_folder_ = folder.empty() ? "/" : folder;
  return TFileResult();
}

std::string TMemoryFileSystem::AbsolutePath(const std::string& path) {
  const TGuard guard(disk_->Mutex);
  if (!path.empty() && IsSeparator(path[0])) return path;
  if (working_folder_ == "/") return "/" + path;
  return working_folder_ + "/" + path;
}

bool TMemoryFileSystem::IsRelative(const std::string& path) {
  const TGuard guard(disk_->Mutex);
  return path.empty() || !IsSeparator(path[0]);
}

std::string TMemoryFileSystem::PathKey(const std::string& path) {
  const TGuard guard(disk_->Mutex);
  return Fold(path);
}

bool TMemoryFileSystem::AddFolder(const std::string& path) {
  const TGuard guard(disk_->Mutex);
  const std::string absolute = AbsolutePath(path);
  std::vector<TNode*> folders{root_.get()};
  size_t start = 0;
  while (start <= absolute.size()) {
    size_t cut = absolute.find_first_of(kSeparators, start);
    if (cut == std::string::npos) cut = absolute.size();
    const std::string name = absolute.substr(start, cut - start);
    start = cut + 1;
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (folders.size() > 1) folders.pop_back();
      continue;
    }
    auto& entry = folders.back()->Entries[Fold(name)];
    if (!entry.Node) entry = {name, std::make_shared<TNode>(true)};
    if (!entry.Node->Folder) return false;
    folders.push_back(entry.Node.get());
  }
  return true;
}

void TMemoryFileSystem::AddFile(const std::string& path, const std::string& bytes) {
  const TGuard guard(disk_->Mutex);
  const std::string absolute = AbsolutePath(path);
  const size_t cut = absolute.find_last_of(kSeparators);
  if (!AddFolder(absolute.substr(0, cut + 1))) {
    throw std::invalid_argument("a file is in the way of " + path);
  }
  const TWalk walk = Walk(absolute);
  if (walk.Name.empty() || (walk.Node && walk.Node->Folder)) {
    throw std::invalid_argument("no file can be put at " + path);
  }
  if (!walk.Node) {
    walk.Parent->Entries[Fold(walk.Name)] = {walk.Name, std::make_shared<TNode>(false)};
  }
  Walk(absolute).Node->Bytes = bytes;
}

std::optional<std::string> TMemoryFileSystem::Contents(const std::string& path) {
  const TGuard guard(disk_->Mutex);
  const TWalk walk = Walk(path);
  if (!walk.Node || walk.Node->Folder) return std::nullopt;
  return walk.Node->Bytes;
}

void TMemoryFileSystem::SetProcessId(uint64_t id) {
  const TGuard guard(disk_->Mutex);
  running_.erase(process_id_);
  process_id_ = id;
  running_.insert(id);
}

void TMemoryFileSystem::SetProcessRuns(uint64_t id, bool runs) {
  const TGuard guard(disk_->Mutex);
  if (runs) {
    running_.insert(id);
  } else {
    running_.erase(id);
  }
}

void TMemoryFileSystem::LimitSpace(uint64_t bytes) {
  const TGuard guard(disk_->Mutex);
  disk_->Space = bytes;
}

bool TMemoryFileSystem::FailReadAt(const std::string& path, int64_t offset) {
  const TGuard guard(disk_->Mutex);
  const TWalk walk = Walk(path);
  if (!walk.Node || walk.Node->Folder) return false;
  walk.Node->ReadErrorAt = offset;
  return true;
}

void TMemoryFileSystem::FailSyncs(int after) {
  const TGuard guard(disk_->Mutex);
  disk_->SyncsLeft = std::max(after, 0);
}

void TMemoryFileSystem::FailReplaces(int after) {
  const TGuard guard(disk_->Mutex);
  disk_->ReplacesLeft = std::max(after, 0);
}

void TMemoryFileSystem::FailFolderSyncs(int after) {
  const TGuard guard(disk_->Mutex);
  disk_->FolderSyncsLeft = std::max(after, 0);
}

void TMemoryFileSystem::FailCloses(int after) {
  const TGuard guard(disk_->Mutex);
  disk_->ClosesLeft = std::max(after, 0);
}

bool TMemoryFileSystem::SetRefusesChanges(const std::string& folder, bool refuses) {
  const TGuard guard(disk_->Mutex);
  const TWalk walk = Walk(folder);
  if (!walk.Node || !walk.Node->Folder) return false;
  walk.Node->RefusesChanges = refuses;
  return true;
}

bool TMemoryFileSystem::SetAccess(const std::string& path, TAccess access) {
  const TGuard guard(disk_->Mutex);
  const TWalk walk = Walk(path);
  if (!walk.Node || walk.Node->Folder) return false;
  walk.Node->Access = access;
  return true;
}

namespace {

template <typename TNodeType, typename TVisit>
void VisitAll(TNodeType& node, const TVisit& visit) {
  visit(node);
  for (auto& [key, entry] : node.Entries) VisitAll(*entry.Node, visit);
}

}  // namespace

void TMemoryFileSystem::Heal() {
  const TGuard guard(disk_->Mutex);
  disk_->Space.reset();
  disk_->SyncsLeft = -1;
  disk_->ReplacesLeft = -1;
  disk_->ClosesLeft = -1;
  disk_->FolderSyncsLeft = -1;
  VisitAll(*root_, [](TNode& node) {
    node.RefusesChanges = false;
    node.Access = TAccess::kReadWrite;
    node.ReadErrorAt = -1;
  });
}

int TMemoryFileSystem::OpenStreams() const {
  const TGuard guard(disk_->Mutex);
  return disk_->OpenStreams;
}

int TMemoryFileSystem::Syncs() const {
  const TGuard guard(disk_->Mutex);
  return disk_->Syncs;
}

int TMemoryFileSystem::FolderSyncs() const {
  const TGuard guard(disk_->Mutex);
  return disk_->FolderSyncs;
}

void TMemoryFileSystem::CutPowerAfter(int changes) {
  const TGuard guard(disk_->Mutex);
  MakeDurable(*root_, true);
  disk_->TracksDurability = true;
  disk_->ChangesLeft = changes < 0 ? -1 : changes;
  disk_->Changes = 0;
  disk_->PowerOff = false;
}

int TMemoryFileSystem::Changes() const {
  const TGuard guard(disk_->Mutex);
  return disk_->Changes;
}

namespace {

// What a power cut leaves of a file: its bytes at the last flush and as much of what was
// written since as loss keeps.
std::string BytesAfterCut(const std::string& durable, const std::string& written,
                          TMemoryFileSystem::TPowerLoss loss) {
  using TPowerLoss = TMemoryFileSystem::TPowerLoss;
  if (loss == TPowerLoss::kKept || written == durable) return written;
  if (loss == TPowerLoss::kLost) return durable;
  std::string torn(written.size(), '\0');
  const size_t half = written.size() / 2;
  for (size_t i = 0; i < torn.size(); ++i) {
    if (i < half) {
      torn[i] = written[i];
    } else if (i < durable.size()) {
      torn[i] = durable[i];
    }
  }
  return torn;
}

// Every folder below node back to its entries on the disk, every file to what loss keeps;
// each node once, however many folders hold it.
template <typename TNodeType>
void RestoreFromDisk(TNodeType& node, TMemoryFileSystem::TPowerLoss loss, bool keepEntries,
                     std::set<const TNodeType*>& done) {
  if (!done.insert(&node).second) return;
  if (!node.Folder) {
    node.Bytes = BytesAfterCut(node.DurableBytes, node.Bytes, loss);
    return;
  }
  if (!keepEntries) node.Entries = node.DurableEntries;
  for (auto& [key, entry] : node.Entries) RestoreFromDisk(*entry.Node, loss, keepEntries, done);
}

}  // namespace

void TMemoryFileSystem::RestorePower(TPowerLoss loss, TFolderLoss folders) {
  const TGuard guard(disk_->Mutex);
  if (disk_->TracksDurability) {
    std::set<const TNode*> done;
    RestoreFromDisk(*root_, loss, folders == TFolderLoss::kKept, done);
  }
  disk_->TracksDurability = false;
  disk_->ChangesLeft = -1;
  disk_->PowerOff = false;
}

int TMemoryFileSystem::Replaces() const {
  const TGuard guard(disk_->Mutex);
  return disk_->Replaces;
}

void TMemoryFileSystem::SnapshotInto(const TNode& folder, const std::string& prefix,
                                     TTree& tree) const {
  const TGuard guard(disk_->Mutex);
  for (const auto& [key, entry] : folder.Entries) {
    const std::string path = prefix.empty() ? entry.Name : prefix + "/" + entry.Name;
    if (entry.Node->Folder) {
      tree[path] = "d";
      SnapshotInto(*entry.Node, path, tree);
    } else {
      tree[path] = "f" + entry.Node->Bytes;
    }
  }
}

TMemoryFileSystem::TTree TMemoryFileSystem::Snapshot(const std::string& root) {
  const TGuard guard(disk_->Mutex);
  TTree tree;
  const TWalk walk = Walk(root);
  if (walk.Node && walk.Node->Folder) SnapshotInto(*walk.Node, "", tree);
  return tree;
}

}  // namespace skerrow
