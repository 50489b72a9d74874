#include "platform/paths.h"

#include <vector>

#include "platform/error.h"
#include "platform/error_reasons.h"

namespace skerrow {

bool IsPathSeparator(char c) {
  return c == '\\' || c == '/' || c == ':';
}

bool IsFolderSeparator(char c) {
  return c == '/' || c == kPathSeparator;
}

namespace {

// Index just past the last separator: where the file name part begins.
size_t NameStart(const std::string& path) {
  for (size_t i = path.size(); i > 0; --i) {
    if (IsPathSeparator(path[i - 1])) return i;
  }
  return 0;
}

// Index of the extension's dot, or npos.
size_t ExtStart(const std::string& path) {
  const size_t name = NameStart(path);
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < name) return std::string::npos;
  return dot;
}

}  // namespace

std::string FileNamePart(const std::string& path) {
  return path.substr(NameStart(path));
}

std::string FolderPart(const std::string& path) {
  for (size_t i = path.size(); i > 0; --i) {
    if (IsFolderSeparator(path[i - 1])) return path.substr(0, i);
  }
  return ".";
}

std::string ExtractExt(const std::string& path) {
  const size_t dot = ExtStart(path);
  return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string ChangeExt(const std::string& path, const std::string& ext) {
  const size_t dot = ExtStart(path);
  return (dot == std::string::npos ? path : path.substr(0, dot)) + ext;
}

std::string JoinPath(const std::string& a, const std::string& b) {
  std::string joined;
  joined.reserve(a.size() + 1 + b.size());
  joined += a;
  joined += kPathSeparator;
  joined += b;
  return joined;
}

TFileResult ForceDirectories(TFileSystem& files, const std::string& path) {
  if (path.empty()) throw Error("Unable to create directory");
  // Walk up to the first folder that exists, then create the rest parents first.
  std::vector<std::string> missing;
  std::string current = path;
  while (!current.empty() && !files.IsFolder(current)) {
    missing.push_back(current);
    size_t cut = current.find_last_of("\\/");
    while (cut != std::string::npos && cut > 0 &&
           (current[cut - 1] == '/' || current[cut - 1] == '\\')) {
      --cut;
    }
    if (cut == std::string::npos || cut == 0) break;
    current.resize(cut);
  }
  // A folder that another process made meanwhile is as good as one made here: only the end
  // counts, and the first folder that is not there after its creation failed tells why the
  // end was not reached (the folders below it fail only for want of it).
  TFileResult failed;
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    const TFileResult created = files.CreateFolder(*it);
    if (!created && failed && !files.IsFolder(*it)) {
      failed = TFileResult::Failed(*it == path || created.Reason().empty()
                                       ? created.Reason()
                                       : *it + ": " + created.Reason());
    }
  }
  if (files.IsFolder(path)) return TFileResult();
  return failed ? TFileResult::Failed(reasons::kNotAFolder) : failed;
}

}  // namespace skerrow
