#include "platform/replace_file.h"

#include <memory>
#include <optional>
#include <utility>

#include "platform/compare_stream.h"
#include "platform/error.h"
#include "platform/pending_file.h"
#include "platform/text_lines.h"

namespace skerrow {

namespace {

using TTextWriter = std::function<void(TFileStream&)>;

TTextWriter WriterOf(const std::string& text) {
  return [&text](TFileStream& stream) { stream.WriteBuffer(text.data(), text.size()); };
}

// Written beside its name and renamed, as a replacement is: a system that writes a folder's
// entries back before the file's bytes would otherwise show a new file empty or cut short after
// a power cut.
void WriteNew(TFileSystem& files, const std::string& path, const TTextWriter& write) {
  TPendingFile file(files, path);
  write(file.Stream());
  file.Commit();
}

// Writes text over the file from its start and cuts what the file holds beyond it. Nothing is
// cut before the whole text is written.
void Overwrite(TFileStream& file, int64_t size, const TTextWriter& write) {
  file.Seek(0);
  write(file);
  if (file.Size() > size) file.Truncate(size);
  file.Sync();
  file.Close();
}

// For a file that cannot be replaced by another: its bytes are rewritten where they are, through
// file, open for writing. When that fails the old bytes are written back, which takes no new room
// on the disk, so a full disk leaves the file as it was. Only when putting them back fails too may
// the file be left changed, and the error says so.
void RewriteInPlace(TFileSystem& files, const std::string& path, std::unique_ptr<TFileStream> file,
                    int64_t size, const TTextWriter& write) {
  const std::string old = ReadWholeStream(*file);  // a read error leaves before any write
  try {
    Overwrite(*file, size, write);
    return;
  } catch (const Error&) {
    // Released before it is opened again: an open for writing shares the file with nobody.
    file.reset();
    try {
      Overwrite(*files.Open(path, TFileStream::Mode::kReadWrite), static_cast<int64_t>(old.size()),
                WriterOf(old));
    } catch (const Error& e) {
      // The reason is that of the failed put-back: why the file may be left half written.
      throw Error::NamingPath("Stream write error: " + path +
                                  " may be left half written, as its earlier bytes could not "
                                  "be put back",
                              path, e.Reason());
    }
    throw;
  }
}

}  // namespace

void WriteFileReplacing(TFileSystem& files, const std::string& path, const std::string& text) {
  WriteFileReplacing(files, path, static_cast<int64_t>(text.size()), WriterOf(text));
}

void WriteFileReplacing(TFileSystem& files, const std::string& path, int64_t size,
                        const TTextWriter& write) {
  if (!files.Exists(path)) {
    WriteNew(files, path, write);
    return;
  }
  // What stands there must be a file this process may write: a read-only or locked file, or a
  // folder, fails like a file that cannot be created.
  std::unique_ptr<TFileStream> existing;
  try {
    existing = files.Open(path, TFileStream::Mode::kReadWrite);
  } catch (const Error& e) {
    ThrowCannotCreate(path, e.Reason());
  }
  if (existing->SizeAtOpen() == size) {
    // Compared as it is written, without holding either whole.
    existing->Seek(0);
    TCompareStream compare(existing.get());
    write(compare);
    if (compare.Same()) return;  // already as it would be written
  }

  if (!files.IsLink(path)) {
    std::optional<TPendingFile> pending;
    try {
      pending.emplace(files, path);
    } catch (const Error&) {
      // No file can be made beside it: the file itself is rewritten below.
    }
    if (pending) {
      existing.reset();  // nothing renames over a file held open (Windows)
      // A short write (a full disk) leaves here, and the old file stays whole.
      write(pending->Stream());
      pending->Commit();
      return;
    }
  }
  RewriteInPlace(files, path, std::move(existing), size, write);
}

}  // namespace skerrow
