// Format handlers that record how a run called them, and can be told to fail, to consume lines
// or to run something (a click, a progress step) while they run. When they succeed they tell
// the run's report what they did, as the real handlers do.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/handler_set.h"

namespace skerrow::testing {

// Handlers whose checks find nothing, for tests whose inputs are no real files: derive from it
// and put in the handlers the test watches.
class TUncheckedHandlers : public THandlerSet {
 public:
  void CheckPackage(TFileSystem&, const std::string&, TProblems&) override {}
  void CheckExtraction(TFileSystem&, const std::string&, TProblems&) override {}
  uint32_t CheckRebuild(TFileStream&) override { return 0; }
  void CheckInsertion(TFileSystem&, const std::string&, TProblems&,
                      std::vector<TBlockRoom>&) override {}
  void FindReplacedEntryFiles(TFileSystem&, const std::string&, const std::string&,
                              TWrittenEntries&, std::vector<std::string>&) override {}
  void FindReplacedBlockText(TFileSystem&, const std::string&, const std::string&,
                             std::vector<std::string>&) override {}
};

struct THandlerCall {
  std::string Handler;  // "ExtractPackage", "RebuildPackage", "ExtractExeText", "InsertExeText"
  std::string Path;     // the input path, or the output path of a rebuild
  int FirstLine = -1;
  std::string Source;  // the source a replay handler was given: the package or description
  std::string OutputDir;
  std::string WorkingDir;
};

class TRecordingHandlers : public THandlerSet {
 public:
  std::vector<THandlerCall> Calls;
  // Calls whose input path (for replay handlers, source path) is a key raise this message.
  std::map<std::string, std::string> FailOn;
  // Lines a RebuildPackage consumes (its package's entry count), and the entries a package
  // extraction reports and adds to the result lines ("entry 0 of a.dat").
  int EntriesPerPackage = 0;
  // The blocks a text extraction or insertion reports (an insertion into /game/game.exe).
  int BlocksPerDescription = 0;
  // Runs inside every handler call, with the host the run gave it.
  std::function<void(THandlerHost&)> During;

  void ExtractPackage(const THandlerContext& run, const std::string& path, TWrittenEntries& written,
                      TResultLines& resultLines) override;
  int32_t RebuildPackage(const THandlerContext& run, TFileStream& source, const TStringList& lines,
                         int32_t firstLine, const std::string& outputPath) override;
  void ExtractExeText(const THandlerContext& run, const std::string& path,
                      TSectionReader& sections) override;
  void InsertExeText(const THandlerContext& run, const std::string& path,
                     TSectionReader& sections) override;

  // The checks find nothing, but what CheckProblems names (an input or source path, and the
  // problem its check finds); a package's rebuild takes EntriesPerPackage lines.
  std::map<std::string, std::string> CheckProblems;
  void CheckPackage(TFileSystem& files, const std::string& path, TProblems& problems) override;
  void CheckExtraction(TFileSystem& files, const std::string& path, TProblems& problems) override;
  uint32_t CheckRebuild(TFileStream& source) override;
  void CheckInsertion(TFileSystem& files, const std::string& path, TProblems& problems,
                      std::vector<TBlockRoom>& room) override;
  // An extraction of an input that Replaces names would replace the files it lists.
  std::map<std::string, std::vector<std::string>> Replaces;
  void FindReplacedEntryFiles(TFileSystem& files, const std::string& path,
                              const std::string& outputDir, TWrittenEntries& planned,
                              std::vector<std::string>& replaced) override;
  void FindReplacedBlockText(TFileSystem& files, const std::string& path,
                             const std::string& outputDir,
                             std::vector<std::string>& replaced) override;

 private:
  void Record(const THandlerContext& run, const char* handler, const std::string& path,
              int firstLine, const std::string& source);
};

}  // namespace skerrow::testing
