// The format handlers as a run calls them, and the checks a run makes of their inputs before it
// writes anything. The default set calls the real ones; tests put in their own to watch the
// dispatch and the replay.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/format_handlers.h"
#include "formats/problems.h"
#include "formats/text_insertion.h"

namespace skerrow {

class THandlerSet {
 public:
  virtual ~THandlerSet() = default;
  virtual void ExtractPackage(const THandlerContext& run, const std::string& path,
                              TWrittenEntries& written, TResultLines& resultLines);
  virtual int32_t RebuildPackage(const THandlerContext& run, TFileStream& source,
                                 const TStringList& lines, int32_t firstLine,
                                 const std::string& outputPath);
  virtual void ExtractExeText(const THandlerContext& run, const std::string& path,
                              TSectionReader& sections);
  virtual void InsertExeText(const THandlerContext& run, const std::string& path,
                             TSectionReader& sections);

  // The checks: what each handler would find wrong in its input, found without writing.
  virtual void CheckPackage(TFileSystem& files, const std::string& path, TProblems& problems);
  virtual void CheckExtraction(TFileSystem& files, const std::string& path, TProblems& problems);
  // The entry lines a rebuild of the package open in source takes; raises what it would.
  virtual uint32_t CheckRebuild(TFileStream& source);
  virtual void CheckInsertion(TFileSystem& files, const std::string& path, TProblems& problems,
                              std::vector<TBlockRoom>& room);

  // What extracting an input into outputDir would replace with other bytes (input_checks.h).
  virtual void FindReplacedEntryFiles(TFileSystem& files, const std::string& path,
                                      const std::string& outputDir, TWrittenEntries& planned,
                                      std::vector<std::string>& replaced);
  virtual void FindReplacedBlockText(TFileSystem& files, const std::string& path,
                                     const std::string& outputDir,
                                     std::vector<std::string>& replaced);
};

// The handlers of the format modules.
THandlerSet& DefaultHandlers();

}  // namespace skerrow
