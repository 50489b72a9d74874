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
#include "formats/format_handlers.h"
#include "formats/package_directory.h"
#include "platform/compare_stream.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/pending_file.h"
#include "platform/pending_registry.h"

namespace skerrow {

namespace {

// The entry's data into the file at entryPath.
//
// A new file is written under its own name: while it is written the path is in the signal
// registry, so a program ended by a signal (a second Ctrl-C, SIGTERM, SIGHUP, the console
// closed) removes it, and an error removes it too, so no entry file is left cut short under its
// name. It needs no flush of its own: the result log that names it puts everything written
// before it on the disk first. (Writing each new file beside its name and renaming it would
// cost a rename per entry, which for many small entries takes more than the writing.)
//
// A file already there may be the user's. When it holds the entry's bytes already it is left
// as it is: extracting again into the same folder writes only what changed. Otherwise (the
// run's check let it replace the file) the entry is written beside it and renamed over it,
// whole and on the disk, so that no failure, signal or power cut leaves it cut short.
void WriteEntryFile(TFileSystem& files, TFileStream& package, const std::string& entryPath,
                    const TEntryRecord& record) {
  // Only the disk's own files can be removed by a signal handler. A new file is registered
  // before it is created, so that not even an empty one can stay.
  const bool onDisk = &files == &SystemFileSystem();
  int slot = onDisk ? RegisterPendingPath(entryPath.c_str()) : -1;
  std::unique_ptr<TFileStream> entry;
  try {
    entry = files.Open(entryPath, TFileStream::Mode::kCreateNew);
  } catch (const Error&) {
    UnregisterPendingPath(slot);
    if (!files.IsFile(entryPath)) throw;
  }
  if (!entry) {
    // Opened for reading only: should the entry path name the package itself, it is refused
    // untouched.
    {
      // Closed again before the replacement is renamed over it, which Windows refuses for a
      // file that is open.
      const std::unique_ptr<TFileStream> existing = files.Open(entryPath, TFileStream::Mode::kRead);
      if (existing->SameFileAs(package)) ThrowCannotCreate(entryPath, kIsThePackageItself);
      package.Seek(record.DataOffset);
      if (HoldsBytes(*existing, package, record.DataSize)) return;
    }
    package.Seek(record.DataOffset);
    TPendingFile replacement(files, entryPath);
    replacement.Stream().CopyFrom(package, record.DataSize);
    replacement.Commit();
    return;
  }
  try {
    package.Seek(record.DataOffset);
    entry->CopyFrom(package, record.DataSize);
    entry->Close();
  } catch (const Error&) {
    entry.reset();
    // The cut file goes, which also gives back the room a full disk needs for the result log.
    (void)files.Remove(entryPath);
    UnregisterPendingPath(slot);
    throw;
  }
  UnregisterPendingPath(slot);
}

}  // namespace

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
  for (uint32_t i = 0; i < count; ++i) {
    directory.ReadEntry();
    const std::string ext = EntryExtension(directory.Name());
    const std::string folder = EntryTypeFolder(run.OutputDir, ext);
    // A failed creation shows up below as the entry file that cannot be created.
    if (typeFolders.insert(folder).second && !files.Exists(folder)) {
      (void)files.CreateFolder(folder);
    }
    const std::string entryPath = UnwrittenEntryPath(files, written, folder, i, ext);

    const TEntryRecord& record = directory.Record();
    directory.ThrowUnlessDataInFile();
    WriteEntryFile(files, package, entryPath, record);
    written.insert(files.PathKey(entryPath));
    resultLines.Add(entryPath);

    ShowFileProgress(host, i, count);
  }
  run.Done.Record(TWork::Kind::kEntriesExtracted, count, run.OutputDir);
}

}  // namespace skerrow
