/*
 * Appends lines, each followed by CR LF, into reserved blocks. Each line's start is recorded as a
 * block index and an offset packed together, and reading, cutting back and saving all work from
 * those starts.
 */
#include "platform/saved_lines.h"

#include <algorithm>

#include "platform/error.h"
#include "platform/replace_file.h"

namespace skerrow {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

void TSavedLines::Add(std::string_view line) {
  const size_t needed = line.size() + kLineEnd.size();
  // A new block is reserved at max(needed, kBlockSize), so a 300 KiB line gets a block of its own.
  // Appends never exceed the reserved capacity, so a block is never reallocated and its offsets
  // stay valid.
  if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < needed) {
    blocks_.emplace_back().reserve(std::max(needed, kBlockSize));
  }
  std::string& block = blocks_.back();
  // For example, line text that begins at byte 100 of block 2 is stored as (2 << 32) | 100.
  starts_.push_back((uint64_t{blocks_.size() - 1} << 32) | block.size());
  block += line;
  block += kLineEnd;
}

std::string TSavedLines::At(long long i) const {
  if (i < 0 || i >= Count()) ThrowListIndex(i);
  const auto line = static_cast<size_t>(i);
  const uint64_t start = starts_[line];
  const std::string& block = blocks_[start >> 32];
  const size_t offset = start & 0xFFFFFFFFu;
  // The line ends where the next one begins, or with its block.
  const bool nextInBlock = line + 1 < starts_.size() && starts_[line + 1] >> 32 == start >> 32;
  const size_t end = nextInBlock ? starts_[line + 1] & 0xFFFFFFFFu : block.size();
  // The CR LF is left out. For "ab" at offset 0 with the next line at offset 4, the result is
  // substr(0, 4 - 0 - 2), which is "ab".
  return block.substr(offset, end - offset - kLineEnd.size());
}

std::vector<std::string> TSavedLines::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(starts_.size());
  for (int i = 0; i < Count(); ++i) lines.push_back(At(i));
  return lines;
}

void TSavedLines::CutBack(int count) {
  // A count at or beyond Count(), or below zero, changes nothing. A count of 0 keeps block 0,
  // emptied.
  if (count < 0 || count >= Count()) return;
  const uint64_t start = starts_[static_cast<size_t>(count)];
  // Drops every later block and cuts the line's own block where that line begins.
  blocks_.resize((start >> 32) + 1);
  blocks_.back().resize(start & 0xFFFFFFFFu);
  starts_.resize(static_cast<size_t>(count));
}

void TSavedLines::Clear() {
  // Assigning new vectors, rather than calling clear(), also gives up their capacity.
  blocks_ = std::vector<std::string>();
  starts_ = std::vector<uint64_t>();
}

int64_t TSavedLines::Size() const {
  int64_t size = 0;
  for (const std::string& block : blocks_) size += static_cast<int64_t>(block.size());
  return size;
}

void TSavedLines::WriteTo(TFileStream& stream) const {
  for (const std::string& block : blocks_) stream.WriteBuffer(block.data(), block.size());
}

void TSavedLines::SaveToFile(TFileSystem& files, const std::string& path) const {
  WriteFileReplacing(files, path, Size(), [this](TFileStream& stream) { WriteTo(stream); });
}

}  // namespace skerrow
