/*
 * The default THandlerSet: each virtual method forwards to the format modules' free function of
 * the same name. A run reaches the real handlers through DefaultHandlers() unless a test passes in
 * a subclass. Only CheckPackage and CheckRebuild change the call: the first turns a raised Error
 * into a problem, and the second reduces the checked package head to its entry count.
 */
#include "app/handler_set.h"

#include "formats/input_checks.h"
#include "platform/error.h"

namespace skerrow {

void THandlerSet::ExtractPackage(const THandlerContext& run, const std::string& path,
                                 TWrittenEntries& written, TResultLines& resultLines) {
  // The skerrow:: qualification is required here: unqualified, the name would find this member and
  // call itself without end.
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

void THandlerSet::CheckPackage(TFileSystem& files, const std::string& path, TProblems& problems) {
  // Only Error becomes a problem, carrying FullMessage's text with the file and reason; any other
  // exception leaves the check. The problem's other fields stay empty or 0.
  try {
    CheckPackageForExtraction(files, path);
  } catch (const Error& error) {
    problems.push_back(TProblem::Of("", 0, "", FullMessage(error)));
  }
}

void THandlerSet::CheckExtraction(TFileSystem& files, const std::string& path,
                                  TProblems& problems) {
  skerrow::CheckExtraction(files, path, problems);
}

uint32_t THandlerSet::CheckRebuild(TFileStream& source) {
  // Whatever CheckedPackageHead raises on the head passes to the caller unchanged.
  return CheckedPackageHead(source).Entries;
}

void THandlerSet::CheckInsertion(TFileSystem& files, const std::string& path, TProblems& problems,
                                 std::vector<TBlockRoom>& room) {
  skerrow::CheckInsertion(files, path, problems, &room);
}

void THandlerSet::FindReplacedEntryFiles(TFileSystem& files, const std::string& path,
                                         const std::string& outputDir, TWrittenEntries& planned,
                                         std::vector<std::string>& replaced) {
  skerrow::FindReplacedEntryFiles(files, path, outputDir, planned, replaced);
}

void THandlerSet::FindReplacedBlockText(TFileSystem& files, const std::string& path,
                                        const std::string& outputDir,
                                        std::vector<std::string>& replaced) {
  skerrow::FindReplacedBlockText(files, path, outputDir, replaced);
}

THandlerSet& DefaultHandlers() {
  // One instance, built on the first call (a function-local static, so its construction is
  // thread-safe) and shared by every caller.
  static THandlerSet handlers;
  return handlers;
}

}  // namespace skerrow
