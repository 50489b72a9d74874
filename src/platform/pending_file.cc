#include "platform/pending_file.h"

#include "platform/error.h"
#include "platform/paths.h"

namespace skerrow {

TPendingFile::TPendingFile(TFileSystem& files, const std::string& finalPath)
    : files_(files), final_path_(finalPath) {
  const size_t cut = finalPath.rfind(kPathSeparator);
  const std::string folder = cut == std::string::npos ? "" : finalPath.substr(0, cut + 1);
  const std::string name = FileNamePart(finalPath).substr(0, 64);
  replaces_ = files.Exists(finalPath);
  const bool replacesFile = replaces_ && files.IsFile(finalPath);
  const std::string prefix =
      folder + "." + name + ".skerrow-" + std::to_string(files.ProcessId()) + "-";
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 100 && !stream_; ++attempt) {
    const std::string candidate = prefix + std::to_string(++serial);
    try {
      stream_ = files.Open(candidate, TFileStream::Mode::kCreateNew);
    } catch (const Error&) {
      // Taken by a file of an earlier run of a process with this id: try the next number.
      if (files.Exists(candidate)) continue;
      ThrowCannotCreate(finalPath);
    }
    temp_path_ = candidate;
  }
  if (!stream_) ThrowCannotCreate(finalPath);
  if (replacesFile) files.CopyPermissions(finalPath, temp_path_);
}

TPendingFile::~TPendingFile() {
  stream_.reset();
  if (!committed_ && !temp_path_.empty()) files_.Remove(temp_path_);
}

void TPendingFile::Commit() {
  if (replaces_) stream_->Sync();
  stream_->Close();
  stream_.reset();
  if (!files_.Replace(temp_path_, final_path_)) ThrowCannotCreate(final_path_);
  committed_ = true;
}

}  // namespace skerrow
