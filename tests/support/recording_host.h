// A handler host that records what a handler showed, and a run to call the handlers in: what a
// run hands a handler, kept in one place so a test can set it up and look at it afterwards.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "formats/format_handlers.h"
#include "platform/error.h"

namespace skerrow::testing {

// Records the status texts, every bar position set, and the bar position at each "let pending
// messages run".
class TRecordingHost : public THandlerHost {
 public:
  std::vector<std::string> Statuses;
  std::vector<int> Positions;  // every SetProgressPosition, in order
  std::vector<int> PumpedAt;   // the bar's position at each ProcessMessages
  int Position = -1;
  int Maximum = -1;

  void SetStatus(const std::string& text) override { Statuses.push_back(text); }
  int ProgressPosition() const override { return Position; }
  void SetProgressPosition(int position) override {
    Position = position;
    Positions.push_back(position);
  }
  void SetProgressMax(int maximum) override { Maximum = maximum; }
  void ProcessMessages() override { PumpedAt.push_back(Position); }
};

// The handlers called as a run calls them, on what this run holds: the file system, the output
// folder, a host (a recording one unless ShownOn points elsewhere), the record of work done,
// the run's entry files and result lines, its section file reader, and for a rebuild the open
// source and the log's lines; for an insertion the description.
struct THostedRun {
  explicit THostedRun(TFileSystem& files, std::string outputDir = std::string())
      : Files(&files), OutputDir(std::move(outputDir)) {}
  THostedRun(const THostedRun&) = delete;
  THostedRun& operator=(const THostedRun&) = delete;

  TFileSystem* Files;
  std::string OutputDir;
  int Jobs = 1;  // entry files an extraction writes at once
  TRecordingHost Host;
  THandlerHost* ShownOn = &Host;
  TWorkDone Done;
  TWrittenEntries Written;
  TResultLines ResultLines;
  TSectionReader Sections;
  std::unique_ptr<TFileStream> Source;
  TStringList Lines;
  std::string Description;

  THandlerContext Context() { return {*Files, *ShownOn, Done, OutputDir, Jobs}; }

  void ExtractPackage(const std::string& path) {
    skerrow::ExtractPackage(Context(), path, Written, ResultLines);
  }
  int32_t RebuildPackage(const std::string& outputPath, int32_t firstLine) {
    if (!Source) throw Error("the test opened no source");
    return skerrow::RebuildPackage(Context(), *Source, Lines, firstLine, outputPath);
  }
  void ExtractExeText(const std::string& path) {
    skerrow::ExtractExeText(Context(), path, Sections);
  }
  void InsertExeText() { skerrow::InsertExeText(Context(), Description, Sections); }
};

}  // namespace skerrow::testing
