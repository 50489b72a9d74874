/*
 * Builds the run's report lines. FileLine turns one input file's TWorkDone records into a line and
 * adds their counts to per-kind totals, and ClosingLine lists those totals in the run's last line.
 * Start must come first: FileLine uses the file system and output folder it sets, and it zeroes
 * the totals so each run counts only its own files.
 */
#include "app/run_report.h"

#include <cstdio>

#include "platform/paths.h"

namespace skerrow {

namespace {

// Only exactly one takes the singular: "1 entry", but "0 entries" and "2 entries".
std::string Counted(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "24 entries", "1 package rebuilt", ...
std::string CountText(TWork::Kind what, int64_t n) {
  switch (what) {
    case TWork::Kind::kEntriesExtracted:
      return Counted(n, "entry", "entries");
    case TWork::Kind::kBlocksExtracted:
      return Counted(n, "block", "blocks");
    case TWork::Kind::kPackagesRebuilt:
      return Counted(n, "package rebuilt", "packages rebuilt");
    case TWork::Kind::kBlocksInserted:
      return Counted(n, "block written", "blocks written");
  }
  // Reached only for a kind value outside the four cases, which gives empty text.
  return std::string();
}

std::string Seconds(double seconds) {
  char text[32];
  // A negative duration shows as "0.0 s"; 2.46 shows as "2.5 s".
  std::snprintf(text, sizeof text, "%.1f s", seconds < 0 ? 0.0 : seconds);
  return text;
}

}  // namespace

void TRunReport::Start(TFileSystem& files, const std::string& outputDir) {
  files_ = &files;
  output_dir_ = outputDir;
  for (int64_t& total : totals_) total = 0;
}

std::string TRunReport::FileLine(const std::string& path, const TWorkDone& done, End end,
                                 const std::string& reason) {
  std::string work;
  for (const TWork& w : done.Records()) {
    totals_[static_cast<int>(w.What)] += w.Count;
    if (!work.empty()) work += "; ";
    // A relative place is shown joined to the output folder, so "menus.txt" shows as
    // "<outputDir>/menus.txt". An empty or absolute place is shown as it stands.
    const std::string where =
        w.Where.empty() || !files_->IsRelative(w.Where) ? w.Where : JoinPath(output_dir_, w.Where);
    work += CountText(w.What, w.Count) + " into " + where;
    if (!w.Backup.empty()) {
      work += " (original kept as " + w.Backup;
      if (!w.OlderBackup.empty()) {
        work += "; the older copy, of an earlier version, kept as " + w.OlderBackup;
      }
      work += ")";
    }
  }
  std::string line = FileNamePart(path) + ": ";
  switch (end) {
    case End::kDone:
      return line + (work.empty() ? "nothing written" : work);
    case End::kStopped:
      return line + (work.empty() ? "" : work + ", then ") + "stopped before the rest of the file";
    case End::kFailed:
      return line + (work.empty() ? "" : work + ", then ") + "failed: " + reason;
  }
  return line;
}

std::string TRunReport::ClosingLine(End end, int filesDone, int files, double seconds,
                                    const std::string& resultLog, const std::string& reason) const {
  std::string line = end == End::kDone ? "Done: " : end == End::kStopped ? "Stopped: " : "Failed: ";
  // A finished run shows only the files done ("Done: 2 files"). A stopped or failed run shows them
  // against the whole ("1 of 3 files").
  line += end == End::kDone ? Counted(filesDone, "file", "files")
                            : std::to_string(filesDone) + " of " + Counted(files, "file", "files");
  bool any = false;
  // Walks the four totals in TWork::Kind order and names only the kinds with a nonzero count.
  for (int kind = 0; kind < 4; ++kind) {
    if (totals_[kind] == 0) continue;
    line += ", " + CountText(static_cast<TWork::Kind>(kind), totals_[kind]);
    any = true;
  }
  if (!any) line += ", nothing written";
  line += ", " + Seconds(seconds);
  if (!resultLog.empty()) line += "; result log " + resultLog;
  if (!reason.empty()) line += "; " + reason;
  return line;
}

}  // namespace skerrow
