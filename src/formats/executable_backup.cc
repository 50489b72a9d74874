#include "formats/executable_backup.h"

#include <algorithm>
#include <memory>

#include "platform/error.h"
#include "platform/pending_file.h"

namespace skerrow {

namespace {

// Copies exe into the pending file and puts its data on the disk (Finish flushes it).
void CopyInto(TPendingFile& copy, TFileStream& exe) {
  exe.Seek(0);
  copy.Stream().CopyFrom(exe, static_cast<uint64_t>(exe.Size()));
  copy.Finish();
}

// Moves the copy at backup to the first free OlderBackupPath of the executable and returns
// that path. The name is taken by creating an empty file there first, so that no file that
// appears meanwhile is ever replaced.
std::string MoveAside(TFileSystem& files, const std::string& executablePath,
                      const std::string& backup) {
  for (int number = 1;; ++number) {
    const std::string older = OlderBackupPath(executablePath, number);
    if (files.Exists(older)) continue;
    std::unique_ptr<TFileStream> placeholder;
    try {
      placeholder = files.Open(older, TFileStream::Mode::kCreateNew);
    } catch (const Error&) {
      if (files.Exists(older)) continue;  // taken meanwhile
      throw;
    }
    placeholder.reset();  // nothing written, nothing to lose: released before the rename
    const TFileResult moved = files.Replace(backup, older);
    if (!moved) {
      (void)files.Remove(older);
      ThrowCannotCreate(older, moved.Reason());
    }
    return older;
  }
}

}  // namespace

std::string BackupPath(const std::string& executablePath) {
  return executablePath + ".bak";
}

std::string OlderBackupPath(const std::string& executablePath, int number) {
  return executablePath + "." + std::to_string(number) + ".bak";
}

bool SameOutside(TFileStream& a, TFileStream& b, std::vector<TByteRange> ignored,
                 size_t blockSize) {
  const int64_t size = a.Size();
  if (b.Size() != size) return false;
  std::erase_if(ignored, [](const TByteRange& r) { return r.Length <= 0; });
  std::sort(ignored.begin(), ignored.end(),
            [](const TByteRange& x, const TByteRange& y) { return x.Position < y.Position; });
  auto range = ignored.begin();  // the first range that does not end before the block
  const std::unique_ptr<char[]> block_a(new char[blockSize]);
  const std::unique_ptr<char[]> block_b(new char[blockSize]);
  a.Seek(0);
  b.Seek(0);
  for (int64_t start = 0; start < size;) {
    const size_t count = static_cast<size_t>(std::min<int64_t>(size - start, blockSize));
    a.ReadBuffer(block_a.get(), count);
    b.ReadBuffer(block_b.get(), count);
    const int64_t end = start + static_cast<int64_t>(count);
    for (int64_t at = start; at < end;) {
      const size_t offset = static_cast<size_t>(at - start);
      const char* const diff =
          std::mismatch(block_a.get() + offset, block_a.get() + count, block_b.get() + offset)
              .first;
      if (diff == block_a.get() + count) break;
      at = start + (diff - block_a.get());
      while (range != ignored.end() && range->Position + range->Length <= at) ++range;
      // A byte that differs outside every range: another version of the file.
      if (range == ignored.end() || range->Position > at) return false;
      at = range->Position + range->Length;
    }
    start = end;
  }
  return true;
}

TKeptCopies KeepOriginalExecutable(TFileSystem& files, TFileStream& exe,
                                   const std::vector<TByteRange>& reach) {
  TKeptCopies kept;
  kept.Backup = BackupPath(exe.Path());
  // Anything else there (a folder) makes the rename fail: no copy, and no patch either.
  if (files.IsFile(kept.Backup)) {
    {
      const std::unique_ptr<TFileStream> copy = files.Open(kept.Backup, TFileStream::Mode::kRead);
      if (SameOutside(exe, *copy, reach)) return kept;
    }
    // The new copy is complete on the disk before the old one moves, and the old one is aside
    // before the new one takes its name.
    TPendingFile copy(files, kept.Backup);
    CopyInto(copy, exe);
    kept.Older = MoveAside(files, exe.Path(), kept.Backup);
    try {
      copy.Commit();
    } catch (const Error&) {
      (void)files.Replace(kept.Older, kept.Backup);  // the old copy back in its place
      throw;
    }
    kept.Made = true;
    return kept;
  }
  TPendingFile copy(files, kept.Backup);
  CopyInto(copy, exe);
  copy.Commit();
  kept.Made = true;
  return kept;
}

}  // namespace skerrow
