#include "app/handler_set.h"

namespace skerrow {

void THandlerSet::ExtractPackage(const THandlerContext& run, const std::string& path,
                                 TWrittenEntries& written, TStringList& resultLines) {
  skerrow::ExtractPackage(run, path, written, resultLines);
}

int32_t THandlerSet::RebuildPackage(const THandlerContext& run, TFileStream& source,
                                    const TStringList& lines, int32_t firstLine,
                                    const std::string& outputPath) {
  return skerrow::RebuildPackage(run, source, lines, firstLine, outputPath);
}

void THandlerSet::ExtractExeText(const THandlerContext& run, const std::string& path,
                                 TSectionReader& sections) {
  skerrow::ExtractExeText(run, path, sections);
}

void THandlerSet::InsertExeText(const THandlerContext& run, const std::string& path,
                                TSectionReader& sections) {
  skerrow::InsertExeText(run, path, sections);
}

THandlerSet& DefaultHandlers() {
  static THandlerSet handlers;
  return handlers;
}

}  // namespace skerrow
