// What a run can find wrong in its inputs before it writes anything, one input at a time, with
// the errors its handlers would raise: a package whose directory does not read, a description
// whose executable cannot be opened or whose blocks cannot be walked. Nothing is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/format_handlers.h"
#include "formats/problems.h"
#include "platform/file_system.h"

namespace skerrow {

// The package at path, as extraction reads it: every entry of its directory and its data
// within the file. Returns the entry count; raises what extraction would.
uint32_t CheckPackageForExtraction(TFileSystem& files, const std::string& path);

// The package open in source, as a rebuild reads it: the whole directory walked once, so that a
// directory running past the end of the file, or a head that does not hold every entry record,
// is refused up front. Length is the head's: entry 0's DataOffset, or 4 for a package without
// entries.
struct TPackageHead {
  uint32_t Entries = 0;
  int64_t Length = 0;
};
TPackageHead CheckedPackageHead(TFileStream& source);

// The description at path, as text extraction reads it: the description, its Source, its
// table file where it names one, and the walk of its blocks. Problems go to problems.
void CheckExtraction(TFileSystem& files, const std::string& descriptionPath, TProblems& problems);

// What extracting an input into outputDir would replace with other bytes: the paths of the
// files there that the extraction writes and that hold something else now. A file that would
// get the very bytes it holds is not one of them. Both read their input as the extraction does
// and raise what it would.
//
// The entry files of the package at path: the very paths the extraction writes, a clash name
// (entry_file_name.h) included, where planned holds the PathKeys of the entry files that the
// run takes before this package; this package's are added to it. Sizes are compared first, and
// bytes only where the sizes agree.
void FindReplacedEntryFiles(TFileSystem& files, const std::string& path,
                            const std::string& outputDir, TWrittenEntries& planned,
                            std::vector<std::string>& replaced);
// The block text file of the description at path (Vals.txt, which nothing reads back, is not
// looked at). The text is made as the extraction makes it and compared as it is made.
void FindReplacedBlockText(TFileSystem& files, const std::string& path,
                           const std::string& outputDir, std::vector<std::string>& replaced);

}  // namespace skerrow
