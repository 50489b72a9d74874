// A set of path keys (TFileSystem::PathKey) held compactly, for runs that note hundreds of
// thousands of paths: every key is kept exactly, never as a hash alone, so a look-up is never
// wrong either way.
//
// A key is split after its last "/" or "\": the folder part, which few keys differ in, is held
// once per folder; the name part is packed, with its folder's number, into one growing buffer,
// and an open-addressing table of offsets into it finds a key. 30 to 40 bytes a key where a set
// of strings takes over a hundred, in a handful of allocations instead of two per key.
//
// The member names are those of std::unordered_set, whose place it takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace skerrow {

class TPathKeySet {
 public:
  // Adds key; false when it was there already.
  bool insert(std::string_view key);
  bool contains(std::string_view key) const;
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // Empties the set and gives its memory back.
  void clear();

 private:
  struct TSplit {
    std::string_view Folder;
    std::string_view Name;
  };
  static TSplit Split(std::string_view key);
  static uint64_t Hash(uint32_t folder, std::string_view name);
  // The slot holding (folder, name), or the empty slot where it would go.
  size_t Find(uint32_t folder, std::string_view name, uint64_t hash) const;
  bool Holds(uint64_t slot, uint32_t folder, std::string_view name) const;
  void Grow();

  struct TFolderHash {
    using is_transparent = void;
    size_t operator()(std::string_view folder) const {
      return std::hash<std::string_view>()(folder);
    }
  };
  // The number of a folder part, or -1 when the set has no key in it.
  int64_t FolderNumber(std::string_view folder) const;

  // Folder part -> its number.
  std::unordered_map<std::string, uint32_t, TFolderHash, std::equal_to<>> folders_;
  // Each name: its folder's number and its length as variable-length numbers, then its bytes.
  std::string names_;
  // 0 for an empty slot; else the high 32 bits of the key's hash and 1 + the offset of its
  // record in names_.
  std::vector<uint64_t> slots_;
  size_t size_ = 0;
};

}  // namespace skerrow
