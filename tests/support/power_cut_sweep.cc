#include "support/power_cut_sweep.h"

#include <exception>
#include <optional>
#include <stdexcept>

#include "platform/text_lines.h"

namespace skerrow::testing {

namespace {

using TTree = TMemoryFileSystem::TTree;
using TPowerLoss = TMemoryFileSystem::TPowerLoss;

using TFolderLoss = TMemoryFileSystem::TFolderLoss;

constexpr TPowerLoss kLosses[] = {TPowerLoss::kLost, TPowerLoss::kKept, TPowerLoss::kTorn};
constexpr TFolderLoss kFolderLosses[] = {TFolderLoss::kLost, TFolderLoss::kKept};
constexpr size_t kFindingsKept = 5;

const char* LossName(TPowerLoss loss) {
  switch (loss) {
    case TPowerLoss::kLost:
      return "unflushed writes lost";
    case TPowerLoss::kKept:
      return "unflushed writes kept";
    case TPowerLoss::kTorn:
      return "unflushed writes torn";
  }
  return "";
}

// The snapshot's entry for an absolute path ("f" and the bytes for a file).
std::optional<std::string> At(const TTree& tree, const std::string& path) {
  // Relative to the root, every separator "/" (Windows joins with "\\"), doubled ones single.
  std::string key;
  for (char c : path) {
    if (c == '\\') c = '/';
    if (c == '/' && (key.empty() || key.back() == '/')) continue;
    key += c;
  }
  const auto found = tree.find(key);
  if (found == tree.end()) return std::nullopt;
  return found->second;
}

bool IsFile(const std::optional<std::string>& node) {
  return node && !node->empty() && (*node)[0] == 'f';
}

std::string Told(const std::optional<std::string>& node) {
  if (!node) return "absent";
  if (!IsFile(*node)) return "a folder";
  return std::to_string(node->size() - 1) + " bytes";
}

// What the sweep judges a disk by: its files before the operation, after the whole of it, and
// after the cut.
struct TStates {
  const TTree& Before;
  const TTree& Meant;
  const TTree& After;
};

// The user's file at relative path p is whole after the cut; otherwise why not.
std::optional<std::string> CheckUserFile(const TStates& s, const std::string& p,
                                         const std::string& patchedExecutable) {
  const std::string& before = s.Before.at(p);
  const auto meant = s.Meant.find(p);
  const auto after = s.After.find(p);
  if (after != s.After.end() &&
      (after->second == before || (meant != s.Meant.end() && after->second == meant->second))) {
    return std::nullopt;
  }
  if (!patchedExecutable.empty() && "/" + p == patchedExecutable) {
    if (At(s.After, patchedExecutable + ".bak") == before) return std::nullopt;
    return "/" + p + " is patched only in part, and its .bak does not hold it as it was";
  }
  // Moved where the operation meant to move it (an older copy set aside).
  if (meant == s.Meant.end() || meant->second != before) {
    for (const auto& [q, node] : s.After) {
      const auto meantAtQ = s.Meant.find(q);
      if (node == before && meantAtQ != s.Meant.end() && meantAtQ->second == before) {
        return std::nullopt;
      }
    }
  }
  return "/" + p + " holds " + Told(At(s.After, "/" + p)) + ": neither as it was (" + Told(before) +
         ") nor as meant (" + Told(At(s.Meant, "/" + p)) + ")";
}

// A file that names others is absent, as it was or as meant; as meant, what it names is too.
std::optional<std::string> CheckNamingFile(const TStates& s, const std::string& path) {
  const auto after = At(s.After, path);
  if (!after || after == At(s.Before, path)) return std::nullopt;
  const auto meant = At(s.Meant, path);
  if (after != meant) return path + " is there, but neither as it was nor as meant";
  TStringList lines;
  lines.SetText(after->substr(1));
  for (const std::string& line : lines.Lines()) {
    if (line.empty() || line[0] != '/') continue;  // a format or source line
    const auto meantFile = At(s.Meant, line);
    if (!IsFile(meantFile)) continue;  // a path that names no file the operation made
    if (At(s.After, line) != meantFile) {
      return path + " is there as meant, but " + line + " which it names holds " +
             Told(At(s.After, line)) + " instead of " + Told(meantFile);
    }
  }
  return std::nullopt;
}

std::vector<std::string> Judge(const TStates& s, const TPowerCutCase& sweepCase) {
  std::vector<std::string> problems;
  for (const auto& [p, node] : s.Before) {
    if (!IsFile(node)) continue;
    if (auto problem = CheckUserFile(s, p, sweepCase.PatchedExecutable)) {
      problems.push_back(*problem);
    }
  }
  for (const std::string& path : sweepCase.NamingFiles) {
    if (auto problem = CheckNamingFile(s, path)) problems.push_back(*problem);
  }
  return problems;
}

}  // namespace

TPowerCutCount SweepPowerCuts(const TPowerCutCase& sweepCase) {
  TPowerCutCount count;
  TTree before;
  TTree meant;
  {
    TMemoryFileSystem files;
    sweepCase.Setup(files);
    before = files.Snapshot();
    files.CutPowerAfter(-1);  // counted, never cut
    sweepCase.Operation(files);
    meant = files.Snapshot();
    count.Calls = files.Changes();
  }
  if (meant == before) throw std::logic_error(sweepCase.Name + " changes nothing");
  for (int calls = 0; calls <= count.Calls; ++calls) {
    for (const TFolderLoss folders : kFolderLosses) {
      for (const TPowerLoss loss : kLosses) {
        TMemoryFileSystem files;
        sweepCase.Setup(files);
        files.CutPowerAfter(calls);
        try {
          sweepCase.Operation(files);
        } catch (const std::exception&) {
          // The operation failed as the power went: what counts is what the disk holds.
        }
        files.RestorePower(loss, folders);
        ++count.Cuts;
        const TTree after = files.Snapshot();
        const std::vector<std::string> problems = Judge({before, meant, after}, sweepCase);
        if (problems.empty()) continue;
        ++count.Losses;
        if (count.Findings.size() < kFindingsKept) {
          count.Findings.push_back(
              "cut after call " + std::to_string(calls) + ", " + LossName(loss) +
              (folders == TFolderLoss::kKept ? ", unflushed folder changes kept: "
                                             : ", unflushed folder changes lost: ") +
              problems.front());
        }
      }
    }
  }
  return count;
}

}  // namespace skerrow::testing
