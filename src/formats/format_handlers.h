// The four format handlers. Each takes what it works on as arguments: the run's services (file
// system, host, the record of work done, the output folder), its source, the lines it reads or
// writes, and where its output goes. None keeps state between calls.
//
//   ExtractPackage  a package (.dat) into entry files under the output folder; the entry files'
//                   paths are added to the result lines
//   RebuildPackage  a new package at outputPath from the open source package and the entry
//                   lines of a result log from firstLine on; returns the index of the first line
//                   it did not consume
//   ExtractExeText  a block description (.trc): the executable's text into the output folder
//   InsertExeText   the edited text of a block description patched into its executable
//
// The two text handlers read their description through the run's section file reader, which
// keeps the last file it opened until the next one (section_file.h).
#pragma once

#include <cstdint>
#include <string>

#include "formats/handler_host.h"
#include "formats/work_done.h"
#include "ini/section_file.h"
#include "platform/file_system.h"
#include "platform/path_key_set.h"
#include "platform/saved_lines.h"
#include "platform/text_lines.h"

namespace skerrow {

// What every handler of a run works with.
struct THandlerContext {
  TFileSystem& Files;
  THandlerHost& Host;     // the status line, the per-file bar, pending messages
  TWorkDone& Done;        // what the handler did with the input file in hand
  std::string OutputDir;  // the run's output folder
  int Jobs = 1;           // how many entry files an extraction writes at once
};

// The entry files the run's package extractions wrote so far, by the file system's PathKey:
// a later package never replaces one of them.
using TWrittenEntries = TPathKeySet;
// The lines of the run's result log, as they will be saved.
using TResultLines = TSavedLines;

void ExtractPackage(const THandlerContext& run, const std::string& packagePath,
                    TWrittenEntries& written, TResultLines& resultLines);
int32_t RebuildPackage(const THandlerContext& run, TFileStream& source, const TStringList& lines,
                       int32_t firstLine, const std::string& outputPath);

// Why a rebuild refuses its output path before it writes ("Cannot create file %s: ..."): the
// new package would replace the source it is read from, as a replay into the folder of the
// source packages would have it; or a folder stands at that path.
inline constexpr char kReplacesOwnSource[] =
    "the rebuilt package would replace its own source (the output folder is the folder of the "
    "source packages)";
inline constexpr char kFolderStandsThere[] = "a folder stands there";
// Why an extraction refuses an entry path: it names the package being extracted.
inline constexpr char kIsThePackageItself[] = "it is the package being extracted";
void ExtractExeText(const THandlerContext& run, const std::string& descriptionPath,
                    TSectionReader& sections);
void InsertExeText(const THandlerContext& run, const std::string& descriptionPath,
                   TSectionReader& sections);

}  // namespace skerrow
