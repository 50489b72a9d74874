// The format handlers as a run calls them. The default set calls the real handlers; tests
// put in their own to watch the dispatch and the replay.
#pragma once

#include <cstdint>
#include <string>

#include "formats/format_handlers.h"

namespace skerrow {

class THandlerSet {
 public:
  virtual ~THandlerSet() = default;
  virtual void ExtractPackage(const THandlerContext& run, const std::string& path,
                              TWrittenEntries& written, TStringList& resultLines);
  virtual int32_t RebuildPackage(const THandlerContext& run, TFileStream& source,
                                 const TStringList& lines, int32_t firstLine,
                                 const std::string& outputPath);
  virtual void ExtractExeText(const THandlerContext& run, const std::string& path,
                              TSectionReader& sections);
  virtual void InsertExeText(const THandlerContext& run, const std::string& path,
                             TSectionReader& sections);
};

// The handlers of the format modules.
THandlerSet& DefaultHandlers();

}  // namespace skerrow
