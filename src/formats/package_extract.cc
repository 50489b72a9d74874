// ExtractPackage: every entry of a package into an entry file of its own under the output
// folder.
//
// Entry i with extension ext (from the last "." of its name that no "\", "/" or ":" follows)
// goes to
//   <OutputDir>/<ext without the dot>/<i as eight upper-case hex digits><ext>
// and an entry without extension straight into OutputDir (its type folder part is empty, so
// the joined path holds a doubled separator). Since ext never holds a separator, and its
// dot is the last one of the name, the type folder is a single plain name below OutputDir
// (never "." or ".."; empty for a name ending in a dot, which also lands in OutputDir): a
// name can never steer a write outside the output folder. An extension holding a CR or an LF
// is no extension either: the result log names every entry file on a line of its own, and a
// line break inside one would pair the following entries with the wrong lines on replay.
//
// Packages extracted in one batch run never replace each other's entry files: when the
// regular entry path was already written in this run, the entry goes to
// <type folder>/<eight hex digits>_<n><ext> with the smallest n from 2 on not yet written in
// this run. The result log names the file actually written.
#include <unordered_set>

#include "formats/entry_file_name.h"
#include "formats/entry_writers.h"
#include "formats/format_handlers.h"
#include "formats/package_directory.h"
#include "platform/paths.h"

namespace skerrow {

void ExtractPackage(const THandlerContext& run, const std::string& packagePath,
                    TWrittenEntries& written, TResultLines& resultLines) {
  THandlerHost& host = run.Host;
  TFileSystem& files = run.Files;
  const std::unique_ptr<TFileStream> opened = files.Open(packagePath, TFileStream::Mode::kRead);
  TFileStream& package = *opened;
  TPackageDirectory directory(package, TPackageDirectory::Names::kRead);
  const uint32_t count = directory.EntryCount();

  host.SetStatus(ProcessingText(packagePath));
  host.SetProgressPosition(0);
  host.SetProgressMax(100);

  // The type folders this package's entries went to: each is looked for, and made when
  // missing, once per package rather than once per entry.
  std::unordered_set<std::string> typeFolders;
  // The bar shows the share of entries finished before the last one written.
  TEntryWriters writers(files, package, run.Jobs,
                        [&](uint32_t finished) { ShowFileProgress(host, finished - 1, count); });
  const int firstLine = resultLines.Count();
  uint32_t i = 0;
  try {
    try {
      for (; i < count; ++i) {
        directory.ReadEntry();
        const std::string ext = EntryExtension(directory.Name());
        const std::string folder = EntryTypeFolder(run.OutputDir, ext);
        // A failed creation shows up as the entry file that cannot be created.
        if (typeFolders.insert(folder).second && !files.Exists(folder)) {
          (void)files.CreateFolder(folder);
        }
        const std::string entryPath = UnwrittenEntryPath(files, written, folder, i, ext);
        directory.ThrowUnlessDataInFile();
        writers.Write(i, entryPath, directory.Record());
        resultLines.Add(entryPath);
      }
    } catch (...) {
      writers.Fail(i, std::current_exception());
    }
    writers.Finish();
  } catch (...) {
    // Only the entries before the failing one were written: the others' lines go.
    const int kept = firstLine + static_cast<int>(writers.FailedAt());
    if (kept < resultLines.Count()) resultLines.CutBack(kept);
    throw;
  }
  // The entry files are taken for the packages after this one. (Its own entries never take
  // each other's paths: the index is part of every name.)
  for (int line = firstLine; line < resultLines.Count(); ++line) {
    written.insert(files.PathKey(resultLines.At(line)));
  }
  run.Done.Record(TWork::Kind::kEntriesExtracted, count, run.OutputDir);
}

}  // namespace skerrow
