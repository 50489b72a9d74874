/*
 * Read-only checks of the input files before a run writes anything: whether a package's entries
 * fit the file, where its entry data begin, whether a block description's executable and glyph
 * blocks hold up, and which existing entry or text files the run would overwrite with other bytes.
 * CheckExtraction gathers its problems; the others raise.
 */
#include "formats/input_checks.h"

#include <unordered_map>

#include "formats/block_description.h"
#include "formats/code_table.h"
#include "formats/entry_file_name.h"
#include "formats/package_directory.h"
#include "formats/text_extract.h"
#include "formats/text_insertion.h"
#include "platform/compare_stream.h"
#include "platform/error.h"
#include "platform/number_text.h"

namespace skerrow {

uint32_t CheckPackageForExtraction(TFileSystem& files, const std::string& path) {
  const std::unique_ptr<TFileStream> package = files.Open(path, TFileStream::Mode::kRead);
  TPackageDirectory directory(*package, TPackageDirectory::Names::kRead);
  // Every entry's record is read in order, so an entry whose data lie outside the file raises
  // before any entry is written.
  for (uint32_t i = 0; i < directory.EntryCount(); ++i) {
    directory.ReadEntry();
    directory.ThrowUnlessDataInFile();
  }
  return directory.EntryCount();
}

TPackageHead CheckedPackageHead(TFileStream& source) {
  source.Seek(0);
  TPackageDirectory directory(source, TPackageDirectory::Names::kSkip);
  // A package with no entries has its data start right after the entry count.
  if (directory.EntryCount() == 0) return {0, kEntryCountSize};
  int64_t head = 0;
  // All records are read so that Position() below is the end of the directory, the earliest place
  // where entry 0's data may start.
  for (uint32_t i = 0; i < directory.EntryCount(); ++i) {
    directory.ReadEntry();
    if (i == 0) head = directory.Record().DataOffset;
  }
  if (head < directory.Position()) {
    throw Error("Malformed package " + source.Path() + ": entry 0 data start inside the directory");
  }
  if (head > directory.FileSize()) {
    ThrowReadError(source.Path(), "the data of entry 0 start at offset " +
                                      GroupedDigits(static_cast<uint64_t>(head)) +
                                      ", past the end of the file, which holds " +
                                      GroupedDigits(static_cast<uint64_t>(directory.FileSize())) +
                                      " bytes");
  }
  return {directory.EntryCount(), head};
}

void CheckExtraction(TFileSystem& files, const std::string& descriptionPath, TProblems& problems) {
  const auto noted = [&](const std::string& file, const std::string& what) {
    problems.push_back(TProblem::Of(file, 0, "", what));
  };
  try {
    TSectionReader description;
    const std::unique_ptr<TFileStream> exe = OpenDescribedExecutable(
        files, description, descriptionPath, TFileStream::Mode::kRead, problems);
    if (!exe) return;
    const int64_t exe_size = exe->Size();
    // Loaded only to check that the table named in the Init section can be read; the table itself
    // is dropped.
    TCodeTable::ForExtraction(files, description.ReadValue("Init", "CodeTable"));
    // A fault in a block is noted against the description; any other error, such as an unreadable
    // code table, is noted against no file.
    try {
      WalkBlocks(description, [&](const TBlock& block) {
        if (block.IsGlyph()) CheckGlyphBlockInside(block, exe_size);
      });
    } catch (const Error& error) {
      noted(descriptionPath, FullMessage(error));
    }
  } catch (const Error& error) {
    noted("", FullMessage(error));
  }
}

void FindReplacedEntryFiles(TFileSystem& files, const std::string& path,
                            const std::string& outputDir, TWrittenEntries& planned,
                            std::vector<std::string>& replaced) {
  const std::unique_ptr<TFileStream> package = files.Open(path, TFileStream::Mode::kRead);
  TPackageDirectory directory(*package, TPackageDirectory::Names::kRead);
  // Whether each type folder is there: in one that is not (the output folder of a first
  // extraction), no entry file is looked for.
  std::unordered_map<std::string, bool> folders;
  for (uint32_t i = 0; i < directory.EntryCount(); ++i) {
    directory.ReadEntry();
    const std::string ext = EntryExtension(directory.Name());
    const std::string folder = EntryTypeFolder(outputDir, ext);
    // Names are chosen as the run will choose them: planned holds the paths taken by earlier
    // entries and packages, so clash names come out the same.
    const std::string entryPath = UnwrittenEntryPath(files, planned, folder, i, ext);
    planned.insert(files.PathKey(entryPath));
    const auto [known, added] = folders.try_emplace(folder, false);
    if (added) known->second = files.IsFolder(folder);
    // Only a file there can be replaced; a folder in the way shows when the run writes.
    if (!known->second || !files.IsFile(entryPath)) continue;
    const std::unique_ptr<TFileStream> existing = files.OpenIfExists(entryPath);
    if (!existing) continue;
    const TEntryRecord& record = directory.Record();
    // Checked before the seek, so a record pointing outside the package raises instead of being
    // compared.
    directory.ThrowUnlessDataInFile();
    package->Seek(record.DataOffset);
    // Only a file with other bytes counts: one already holding the entry is left as it is when
    // written.
    if (!HoldsBytes(*existing, *package, record.DataSize)) replaced.push_back(entryPath);
  }
}

void FindReplacedBlockText(TFileSystem& files, const std::string& path,
                           const std::string& outputDir, std::vector<std::string>& replaced) {
  const std::string textPath = BlockTextFilePath(outputDir, path);
  if (!files.IsFile(textPath)) return;
  const std::unique_ptr<TFileStream> existing = files.OpenIfExists(textPath);
  if (!existing) return;
  TSectionReader description;
  const std::unique_ptr<TFileStream> exe =
      OpenDescribedExecutable(files, description, path, TFileStream::Mode::kRead);
  // The texts are written into a stream that compares them with the existing file; the values
  // stream is given no file.
  TCompareStream text(existing.get());
  TCompareStream values(nullptr);
  WriteBlockTexts(files, description, *exe, text, values);
  if (!text.Same()) replaced.push_back(textPath);
}

}  // namespace skerrow
