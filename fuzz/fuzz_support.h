// What every fuzz target shares: the fuzz bytes cut into files, a scratch tree in an
// in-memory file system to put them in, failure switches the input sets, snapshots of the
// tree, and the checks that turn a broken invariant into a crash.
//
// Input layout: the bytes are cut at the first kFaultSeparator; what follows it says which
// failure switches to set (see TScratch::ArmFaults). What precedes it is cut at every
// kPartSeparator into parts; part i becomes the i-th file of the target (each target says
// which file is which). A target ignores parts it has no use for.
//
// Scratch tree, made afresh for each input in a file system of its own:
//   /s/in/    the files made from the parts (sources, logs, descriptions, executables)
//   /s/out/   the output folder, and the working folder while a handler runs, as in a
//             batch run; logs name their files relative to it ("../in/a.dat")
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory_file_system.h"

namespace skerrow::fuzz {

inline constexpr std::string_view kPartSeparator = "\n--8<--\n";
inline constexpr std::string_view kFaultSeparator = "\n--!!--\n";

std::vector<std::string> SplitParts(std::string_view bytes);
// Parts joined by the separator, and the failure switches after theirs when there are any:
// how the seed generator writes an input.
std::string JoinParts(const std::vector<std::string>& parts, const std::string& faults = "");

// Every folder and file below the scratch root, by path relative to it: "d" for a folder,
// "f" + the bytes for a file.
using TTree = TMemoryFileSystem::TTree;

class TScratch {
 public:
  // A fresh file system holding empty in/ and out/, out/ the working folder; the input cut
  // into its parts: at most `most`, and empty ones added up to `fewest`.
  std::vector<std::string> Start(const uint8_t* data, size_t size, size_t fewest, size_t most);

  // Sets the failure switches the input asks for, one per line of its fault text:
  //   space N      the disk has room for N more bytes
  //   read K N     reading byte N of the K-th file of in/ fails
  //   sync N       every flush after the first N fails
  //   rename N     every rename after the first N fails
  //   close N      every close of a written file after the first N fails
  //   refuse K     out/ (K even) or in/ (K odd) takes no new entry and gives none away
  //   readonly K   the K-th file of in/ cannot be opened for writing
  // Numbers are decimal; K counts the files of in/ in name order, round. Call it once the
  // target's files are in place.
  void ArmFaults();
  // Whether the input set a switch: with one set, an operation may fail that would not.
  bool Faulty() const { return !faults_.empty(); }

  TMemoryFileSystem& Files() { return *files_; }
  std::string Root() const { return "/s"; }
  std::string In(const std::string& name) const { return "/s/in/" + name; }
  std::string Out() const { return "/s/out"; }
  std::string Out(const std::string& name) const { return "/s/out/" + name; }

  void WriteFile(const std::string& path, const std::string& bytes);
  std::string ReadFile(const std::string& path);  // empty unless a file
  TTree Snapshot() { return files_->Snapshot(Root()); }

  // path, made absolute against the working folder and lexically normalised, lies strictly
  // inside folder.
  bool IsInside(const std::string& path, const std::string& folder);

 private:
  std::unique_ptr<TMemoryFileSystem> files_;
  std::string faults_;
};

// The scratch process-wide (libFuzzer runs one input at a time).
TScratch& Scratch();

[[noreturn]] void Fail(const std::string& what);

// The exception must be a skerrow::Error whose text begins with one of the system's own.
void CheckSystemError(const std::exception& error);

// Nothing below root but out/ was created, removed or changed, except the files named in
// mayChange (relative paths), which may change but not appear or vanish.
void CheckOutsideOutput(const TTree& before, const TTree& after,
                        const std::set<std::string>& mayChange = {});

// Every file an operation opened was released when it ended.
void CheckNothingOpen(TScratch& scratch);

}  // namespace skerrow::fuzz
