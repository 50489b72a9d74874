#include "platform/saved_lines.h"

#include <algorithm>

#include "platform/error.h"
#include "platform/replace_file.h"

namespace skerrow {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

void TSavedLines::Add(std::string_view line) {
  // Grown by half rather than doubled: a long list keeps less unused room at its end, and each
  // growth copies less while the old buffer is still held.
  const size_t needed = text_.size() + line.size() + kLineEnd.size();
  if (needed > text_.capacity()) text_.reserve(std::max(needed, text_.capacity() * 3 / 2));
  starts_.push_back(text_.size());
  text_ += line;
  text_ += kLineEnd;
}

std::string TSavedLines::At(long long i) const {
  if (i < 0 || i >= Count()) ThrowListIndex(i);
  const auto line = static_cast<size_t>(i);
  const size_t end = line + 1 < starts_.size() ? starts_[line + 1] : text_.size();
  return text_.substr(starts_[line], end - kLineEnd.size() - starts_[line]);
}

std::vector<std::string> TSavedLines::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(starts_.size());
  for (int i = 0; i < Count(); ++i) lines.push_back(At(i));
  return lines;
}

void TSavedLines::CutBack(int count) {
  if (count < 0 || count >= Count()) return;
  text_.resize(starts_[static_cast<size_t>(count)]);
  starts_.resize(static_cast<size_t>(count));
}

void TSavedLines::Clear() {
  text_ = std::string();
  starts_ = std::vector<size_t>();
}

void TSavedLines::SaveToFile(TFileSystem& files, const std::string& path) const {
  WriteFileReplacing(files, path, text_);
}

}  // namespace skerrow
