#include "platform/path_key_set.h"

#include <stdexcept>

namespace skerrow {

namespace {

constexpr uint64_t kOffsetBits = 0xFFFFFFFFu;

void PutNumber(std::string& out, uint64_t n) {
  while (n >= 0x80) {
    out.push_back(static_cast<char>((n & 0x7F) | 0x80));
    n >>= 7;
  }
  out.push_back(static_cast<char>(n));
}

uint64_t TakeNumber(const char*& p) {
  uint64_t n = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(*p++);
    n |= static_cast<uint64_t>(byte & 0x7F) << shift;
    if (byte < 0x80) return n;
  }
}

}  // namespace

TPathKeySet::TSplit TPathKeySet::Split(std::string_view key) {
  // A plain scan from the end: the name part is short, and find_last_of looks each byte up in
  // the set of separators.
  size_t cut = key.size();
  while (cut > 0 && key[cut - 1] != '/' && key[cut - 1] != '\\') --cut;
  return {key.substr(0, cut), key.substr(cut)};
}

uint64_t TPathKeySet::Hash(uint32_t folder, std::string_view name) {
  // The name's hash with the folder's number mixed in (the finaliser of SplitMix64), so that
  // the same name in many folders spreads over the table.
  uint64_t h = std::hash<std::string_view>()(name) + (uint64_t{folder} + 1) * 0x9E3779B97F4A7C15u;
  h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9u;
  h = (h ^ (h >> 27)) * 0x94D049BB133111EBu;
  return h ^ (h >> 31);
}

bool TPathKeySet::Holds(uint64_t slot, uint32_t folder, std::string_view name) const {
  const char* p = names_.data() + ((slot & kOffsetBits) - 1);
  if (TakeNumber(p) != folder) return false;
  const uint64_t length = TakeNumber(p);
  return std::string_view(p, length) == name;
}

size_t TPathKeySet::Find(uint32_t folder, std::string_view name, uint64_t hash) const {
  const size_t mask = slots_.size() - 1;
  const uint64_t tag = hash & ~kOffsetBits;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const uint64_t slot = slots_[i];
    if (slot == 0 || ((slot & ~kOffsetBits) == tag && Holds(slot, folder, name))) return i;
  }
}

int64_t TPathKeySet::FolderNumber(std::string_view folder) const {
  const auto found = folders_.find(folder);
  return found == folders_.end() ? -1 : static_cast<int64_t>(found->second);
}

bool TPathKeySet::contains(std::string_view key) const {
  if (size_ == 0) return false;
  const TSplit split = Split(key);
  const int64_t folder = FolderNumber(split.Folder);
  if (folder < 0) return false;
  const auto number = static_cast<uint32_t>(folder);
  return slots_[Find(number, split.Name, Hash(number, split.Name))] != 0;
}

bool TPathKeySet::insert(std::string_view key) {
  const TSplit split = Split(key);
  int64_t known = FolderNumber(split.Folder);
  if (known < 0) {
    known = static_cast<int64_t>(folders_.size());
    folders_.emplace(std::string(split.Folder), static_cast<uint32_t>(known));
  }
  const auto folder = static_cast<uint32_t>(known);
  // At most half full, which keeps the probes short.
  if (2 * (size_ + 1) > slots_.size()) Grow();
  const uint64_t hash = Hash(folder, split.Name);
  const size_t at = Find(folder, split.Name, hash);
  if (slots_[at] != 0) return false;
  // Offsets are held in 32 bits (1 + offset, 0 meaning an empty slot).
  if (names_.size() + split.Name.size() + 20 >= kOffsetBits) {
    throw std::length_error("too many paths noted");
  }
  slots_[at] = (hash & ~kOffsetBits) | (names_.size() + 1);
  PutNumber(names_, folder);
  PutNumber(names_, split.Name.size());
  names_.append(split.Name);
  ++size_;
  return true;
}

void TPathKeySet::Grow() {
  std::vector<uint64_t> old = std::move(slots_);
  slots_.assign(old.empty() ? 64 : old.size() * 2, 0);
  const size_t mask = slots_.size() - 1;
  for (const uint64_t slot : old) {
    if (slot == 0) continue;
    // The stored high half of the hash does not give the low bits the table needs: the record
    // is hashed again.
    const char* p = names_.data() + ((slot & kOffsetBits) - 1);
    const auto folder = static_cast<uint32_t>(TakeNumber(p));
    const uint64_t length = TakeNumber(p);
    size_t i = Hash(folder, std::string_view(p, length)) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

void TPathKeySet::clear() {
  folders_ = {};
  names_ = std::string();
  slots_ = std::vector<uint64_t>();
  size_ = 0;
}

}  // namespace skerrow
