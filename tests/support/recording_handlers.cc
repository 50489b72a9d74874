/*
 * Each handler records its call, runs During, may throw its FailOn message, and then reports a
 * fixed amount of work to the run's record. The checks consult CheckProblems and the replacement
 * finders consult Replaces, so a test steers every outcome through these maps without real files.
 */
#include "support/recording_handlers.h"

#include "platform/error.h"
#include "platform/paths.h"

namespace skerrow::testing {

// Recording and During come before the failure check, so a failing call still appears in Calls.
// FailOn is keyed by the source when one is given, otherwise by the path.
void TRecordingHandlers::Record(const THandlerContext& run, const char* handler,
                                const std::string& path, int firstLine, const std::string& source) {
  Calls.push_back({handler, path, firstLine, source, run.OutputDir, run.Files.WorkingFolder()});
  if (During) During(run.Host);
  const auto fail = FailOn.find(source.empty() ? path : source);
  if (fail != FailOn.end()) throw Error(fail->second);
}

void TRecordingHandlers::ExtractPackage(const THandlerContext& run, const std::string& path,
                                        TWrittenEntries&, TResultLines& resultLines) {
  // -1 marks a handler without a first line; the empty source makes FailOn match the input path.
  Record(run, "ExtractPackage", path, -1, std::string());
  // With EntriesPerPackage 2 and path /in/a.dat, this adds "entry 0 of a.dat" and "entry 1 of
  // a.dat".
  for (int i = 0; i < EntriesPerPackage; ++i) {
    resultLines.Add("entry " + std::to_string(i) + " of " + FileNamePart(path));
  }
  run.Done.Record(TWork::Kind::kEntriesExtracted, EntriesPerPackage, run.OutputDir);
}

int32_t TRecordingHandlers::RebuildPackage(const THandlerContext& run, TFileStream& source,
                                           const TStringList&, int32_t firstLine,
                                           const std::string& outputPath) {
  Record(run, "RebuildPackage", outputPath, firstLine, source.Path());
  run.Done.Record(TWork::Kind::kPackagesRebuilt, 1, run.OutputDir);
  // Returns the line after those consumed: firstLine 3 with 2 entries per package gives 5.
  return firstLine + EntriesPerPackage;
}

void TRecordingHandlers::ExtractExeText(const THandlerContext& run, const std::string& path,
                                        TSectionReader&) {
  Record(run, "ExtractExeText", path, -1, std::string());
  // The work is recorded against the text file beside the output folder's path: description
  // menu.trc gives menu.txt joined onto OutputDir.
  run.Done.Record(TWork::Kind::kBlocksExtracted, BlocksPerDescription,
                  JoinPath(run.OutputDir, ChangeExt(FileNamePart(path), ".txt")));
}

void TRecordingHandlers::InsertExeText(const THandlerContext& run, const std::string& path,
                                       TSectionReader&) {
  // An insertion has no output path, so the description is passed as the source and keys FailOn.
  Record(run, "InsertExeText", std::string(), -1, path);
  run.Done.Record(TWork::Kind::kBlocksInserted, BlocksPerDescription, "/game/game.exe");
}

namespace {

void Found(const std::map<std::string, std::string>& problems, const std::string& path,
           TProblems& out) {
  const auto found = problems.find(path);
  if (found != problems.end()) out.push_back(TProblem::Of("", 0, "", found->second));
}

}  // namespace

void TRecordingHandlers::CheckPackage(TFileSystem&, const std::string& path, TProblems& problems) {
  Found(CheckProblems, path, problems);
}

void TRecordingHandlers::CheckExtraction(TFileSystem&, const std::string& path,
                                         TProblems& problems) {
  Found(CheckProblems, path, problems);
}

// Unlike the other checks, this one throws the problem as an Error, keyed by the stream's path.
uint32_t TRecordingHandlers::CheckRebuild(TFileStream& source) {
  const auto found = CheckProblems.find(source.Path());
  if (found != CheckProblems.end()) throw Error(found->second);
  return static_cast<uint32_t>(EntriesPerPackage);
}

void TRecordingHandlers::CheckInsertion(TFileSystem&, const std::string& path, TProblems& problems,
                                        std::vector<TBlockRoom>&) {
  Found(CheckProblems, path, problems);
}

void TRecordingHandlers::FindReplacedEntryFiles(TFileSystem&, const std::string& path,
                                                const std::string&, TWrittenEntries&,
                                                std::vector<std::string>& replaced) {
  // Appends the files listed for path after whatever replaced already holds; an unlisted path adds
  // nothing.
  const auto found = Replaces.find(path);
  if (found != Replaces.end())
    replaced.insert(replaced.end(), found->second.begin(), found->second.end());
}

void TRecordingHandlers::FindReplacedBlockText(TFileSystem&, const std::string& path,
                                               const std::string&,
                                               std::vector<std::string>& replaced) {
  const auto found = Replaces.find(path);
  if (found != Replaces.end())
    replaced.insert(replaced.end(), found->second.begin(), found->second.end());
}

}  // namespace skerrow::testing
