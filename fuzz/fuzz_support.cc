/*
 * Builds the harness the fuzz targets share. Start replaces the whole in-memory file system for
 * each input, makes in/ and out/, and cuts the bytes into parts plus a fault text. ArmFaults then
 * turns each fault line into a switch on that same file system, so the target must write its files
 * first: "read" and "readonly" choose among the files then in in/. Snapshot trees use paths
 * relative to /s, which the "out" tests below rely on. Every check ends in Fail, which aborts, so
 * libFuzzer records a broken invariant as a crash.
 */
#include "fuzz_support.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/error.h"
#include "support/own_error_text.h"

namespace skerrow::fuzz {

// A part may hold any bytes but the separator. With no separator the whole input is one part, so
// empty input gives one empty part, and a trailing separator gives a trailing empty part:
// "a\n--8<--\nb" yields {"a", "b"}.
std::vector<std::string> SplitParts(std::string_view bytes) {
  std::vector<std::string> parts;
  for (;;) {
    const size_t cut = bytes.find(kPartSeparator);
    if (cut == std::string_view::npos) break;
    parts.emplace_back(bytes.substr(0, cut));
    bytes.remove_prefix(cut + kPartSeparator.size());
  }
  parts.emplace_back(bytes);
  return parts;
}

std::string JoinParts(const std::vector<std::string>& parts, const std::string& faults) {
  std::string joined;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += kPartSeparator;
    joined += parts[i];
  }
  // Without faults no fault separator is written, so Start reads the joined text back with an
  // empty fault text.
  if (!faults.empty()) joined += std::string(kFaultSeparator) + faults;
  return joined;
}

std::vector<std::string> TScratch::Start(const uint8_t* data, size_t size, size_t fewest,
                                         size_t most) {
  files_ = std::make_unique<TMemoryFileSystem>();
  // out/ is the working folder, so a relative name such as "../in/a.dat" resolves against /s/out.
  if (!files_->AddFolder(In("")) || !files_->AddFolder(Out()) || !files_->SetWorkingFolder(Out())) {
    Fail("no scratch folders");
  }
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Only the first fault separator counts; any later one stays inside the fault text.
  const size_t cut = bytes.find(kFaultSeparator);
  faults_.clear();
  if (cut != std::string_view::npos) {
    faults_ = bytes.substr(cut + kFaultSeparator.size());
    bytes = bytes.substr(0, cut);
  }
  std::vector<std::string> parts = SplitParts(bytes);
  // Truncating comes before padding. With fewest 2 and most 6, one part becomes {part, ""} and
  // eight parts keep the first six.
  if (parts.size() > most) parts.resize(most);
  if (parts.size() < fewest) parts.resize(fewest);
  return parts;
}

namespace {

// The numbers of a fault line after its word; missing or malformed ones read as 0.
uint64_t Number(std::istringstream& line) {
  std::string word;
  line >> word;
  uint64_t value = 0;
  // from_chars takes no sign or leading blank, so "-5" or "x" leaves value at 0.
  std::from_chars(word.data(), word.data() + word.size(), value);
  return value;
}

}  // namespace

void TScratch::ArmFaults() {
  if (faults_.empty()) return;
  const std::vector<std::string> inputs = files_->FolderEntries(In(""));
  const auto input = [&](uint64_t k) {
    // K wraps around the entries: with three files, K = 4 picks the second. With none it names
    // in/none, a file that does not exist.
    return inputs.empty() ? In("none") : In(inputs[k % inputs.size()]);
  };
  std::istringstream text(faults_);
  std::string line;
  while (std::getline(text, line)) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "space") {
      files_->LimitSpace(Number(words));
    } else if (word == "read") {
      // The two Number calls sit in separate statements, so K is read before N.
      const std::string path = input(Number(words));
      // A fault armed on no file (there are no inputs) is no fault.
      (void)files_->FailReadAt(path, static_cast<int64_t>(Number(words) & 0xFFFFFFFF));
    } else if (word == "sync") {
      // Each count is taken modulo 64, so a huge number still leaves 0 to 63 successful calls.
      files_->FailSyncs(static_cast<int>(Number(words) % 64));
    } else if (word == "close") {
      files_->FailCloses(static_cast<int>(Number(words) % 64));
    } else if (word == "rename") {
      files_->FailReplaces(static_cast<int>(Number(words) % 64));
    } else if (word == "refuse") {
      (void)files_->SetRefusesChanges(Number(words) % 2 == 0 ? Out() : In(""));
    } else if (word == "readonly") {
      (void)files_->SetAccess(input(Number(words)), TMemoryFileSystem::TAccess::kReadOnly);
    }
  }
}

void TScratch::WriteFile(const std::string& path, const std::string& bytes) {
  files_->AddFile(path, bytes);
}

std::string TScratch::ReadFile(const std::string& path) {
  // A missing file and an empty file both read as "".
  return files_->Contents(path).value_or(std::string());
}

bool TScratch::IsInside(const std::string& path, const std::string& folder) {
  namespace fs = std::filesystem;
  // Lexical only: nothing here asks the real file system.
  const fs::path p = fs::path(files_->AbsolutePath(path)).lexically_normal();
  const fs::path f = fs::path(files_->AbsolutePath(folder)).lexically_normal();
  const fs::path relative = p.lexically_relative(f);
  // An empty result means no common root, and "." means path is the folder itself; neither counts
  // as inside. /s/out/../in/a.dat normalises to /s/in/a.dat, and ../in/a.dat relative to /s/out
  // starts with "..", so false.
  if (relative.empty() || relative == ".") return false;
  return *relative.begin() != "..";
}

TScratch& Scratch() {
  static TScratch scratch;
  return scratch;
}

// The message is flushed before abort, which ends the process without flushing streams.
void Fail(const std::string& what) {
  std::fprintf(stderr, "\n*** invariant broken: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

void CheckSystemError(const std::exception& error) {
  const auto* own = dynamic_cast<const skerrow::Error*>(&error);
  const std::string_view text = error.what();
  if (own == nullptr) Fail("an error not of the system's own type: " + std::string(text));
  if (skerrow::testing::IsOwnErrorText(text)) return;
  Fail("an error text not of the system's own: " + std::string(text));
}

namespace {

// Matching "out/" and not just "out" keeps a sibling such as "output" outside.
bool InOutput(const std::string& relative) {
  return relative == "out" || relative.starts_with("out/");
}

}  // namespace

void CheckOutsideOutput(const TTree& before, const TTree& after,
                        const std::set<std::string>& mayChange) {
  for (const auto& [path, content] : after) {
    if (InOutput(path)) continue;
    const auto was = before.find(path);
    // Fail never returns, so was is not end() on the next line.
    if (was == before.end()) Fail("created outside the output folder: " + path);
    if (was->second != content && !mayChange.contains(path)) {
      Fail("changed outside the output folder: " + path);
    }
  }
  // The second pass catches files that vanished, which the first pass over after cannot see.
  for (const auto& [path, content] : before) {
    if (!InOutput(path) && !after.contains(path))
      Fail("removed outside the output folder: " + path);
  }
}

void CheckNothingOpen(TScratch& scratch) {
  if (scratch.Files().OpenStreams() != 0) Fail("a file left open after the operation");
}

}  // namespace skerrow::fuzz
