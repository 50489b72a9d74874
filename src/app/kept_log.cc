#include "app/kept_log.h"

#include <unordered_set>

#include "app/keyword_line.h"
#include "platform/paths.h"
#include "platform/text_lines.h"

namespace skerrow {

TKeptLog KeptResultLog(TFileSystem& files, const std::string& logPath, const std::string& outputDir,
                       const std::vector<std::string>& inputs) {
  TKeptLog kept;
  // Nothing there, or a folder, which the run fails to write its log over.
  if (!files.IsFile(logPath)) return kept;
  TStringList log;
  try {
    log.LoadFromFile(files, logPath);
  } catch (const std::exception&) {
    kept.ReplacesOther = true;
    return kept;
  }
  std::unordered_set<std::string> again;
  for (const std::string& input : inputs) again.insert(files.PathKey(FileNamePart(input)));

  bool sources = false;
  bool keeping = false;       // the lines in hand belong to a kept section
  bool packageLines = false;  // ... of a package, whose lines name entry files
  std::string formatLine;     // the format line in force
  bool package = false;       // that format is "DAT"
  for (const std::string& line : log.Lines()) {
    const TKeywordLine parsed = ParseKeywordLine(line);
    if (parsed.Keyword == kKeywordFormat) {
      formatLine = line;
      package = FirstWord(parsed.Argument) == "DAT";
      keeping = false;
    } else if (parsed.Keyword == kKeywordSource) {
      sources = true;
      keeping = !again.contains(files.PathKey(FileNamePart(parsed.Argument)));
      packageLines = package;
      if (keeping) {
        if (!formatLine.empty()) kept.Lines.Add(formatLine);
        kept.Lines.Add(line);
      }
    } else if (keeping) {
      kept.Lines.Add(line);
      if (packageLines && !line.empty()) {
        kept.Entries.insert(
            files.PathKey(files.IsRelative(line) ? JoinPath(outputDir, line) : line));
      }
    }
  }
  if (!sources) {
    // Something else of the user's, unless it is empty.
    kept.ReplacesOther = !log.Empty();
    kept.Lines.Clear();
  }
  return kept;
}

}  // namespace skerrow
