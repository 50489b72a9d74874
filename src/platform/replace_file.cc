#include "platform/replace_file.h"

#include <memory>
#include <optional>

#include "platform/error.h"
#include "platform/pending_file.h"
#include "platform/text_lines.h"

namespace skerrow {

namespace {

void WriteWhole(TFileSystem& files, const std::string& path, const std::string& text) {
  const std::unique_ptr<TFileStream> file = files.Open(path, TFileStream::Mode::kCreate);
  file->WriteBuffer(text.data(), text.size());
  file->Close();
}

}  // namespace

void WriteFileReplacing(TFileSystem& files, const std::string& path, const std::string& text) {
  if (!files.Exists(path)) {
    try {
      WriteWhole(files, path, text);
    } catch (const Error&) {
      // A new file cut short by a full disk would pass for a written one: it goes again.
      files.Remove(path);
      throw;
    }
    return;
  }
  // What stands there must be a file this process may write: a read-only or locked file, or a
  // folder, fails like a file that cannot be created.
  std::unique_ptr<TFileStream> existing;
  try {
    existing = files.Open(path, TFileStream::Mode::kReadWrite);
  } catch (const Error&) {
    ThrowCannotCreate(path);
  }
  if (existing->SizeAtOpen() == static_cast<int64_t>(text.size()) &&
      ReadWholeStream(*existing) == text) {
    return;  // already as it would be written
  }
  existing.reset();

  if (!files.IsLink(path)) {
    std::optional<TPendingFile> pending;
    try {
      pending.emplace(files, path);
    } catch (const Error&) {
      // No file can be made beside it: the file itself is rewritten below.
    }
    if (pending) {
      // A short write (a full disk) leaves here, and the old file stays whole.
      pending->Stream().WriteBuffer(text.data(), text.size());
      pending->Commit();
      return;
    }
  }
  WriteWhole(files, path, text);
}

}  // namespace skerrow
