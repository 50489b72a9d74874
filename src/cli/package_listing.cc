/*
 * Lists a package's directory as tab-separated lines, one for each entry read in order, and names
 * each entry file with UnwrittenEntryPath against the set of names already taken.
 */
#include "cli/package_listing.h"

#include <cstdio>

#include "formats/entry_file_name.h"
#include "formats/package_directory.h"
#include "platform/error.h"
#include "platform/escaped_text.h"
#include "platform/file_system.h"
#include "platform/paths.h"

namespace skerrow {

void ListPackage(TFileSystem& files, const std::string& path, std::ostream& out,
                 TPathKeySet& named) {
  const std::unique_ptr<TFileStream> opened = files.Open(path, TFileStream::Mode::kRead);
  TFileStream& package = *opened;
  TPackageDirectory directory(package, TPackageDirectory::Names::kRead);
  out << "Index\tEntry file\tStored name\tSize\tOffset\tReserved\n";
  for (uint32_t i = 0; i < directory.EntryCount(); ++i) {
    directory.ReadEntry();
    // The check comes before the entry's line is written, so a faulty entry throws only after the
    // lines of the entries before it.
    directory.ThrowUnlessDataInFile();
    const TEntryRecord& record = directory.Record();
    char reserved[16];
    std::snprintf(reserved, sizeof reserved, "0x%08X", record.Reserved);
    const std::string ext = EntryExtension(directory.Name());
    // Keyed by type folder and name alone: no output folder is involved.
    const std::string entryPath =
        UnwrittenEntryPath(files, named, EntryTypeFolder("", ext), i, ext);
    // Recording the path makes a later entry or package with the same index and extension get the
    // next numbered name.
    named.insert(files.PathKey(entryPath));
    out << i << '\t' << EscapedText(FileNamePart(entryPath)) << '\t'
        << EscapedText(directory.Name()) << '\t' << record.DataSize << '\t' << record.DataOffset
        << '\t' << reserved << '\n';
  }
}

}  // namespace skerrow
