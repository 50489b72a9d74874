/*
 * Builds the texts for a run that would overwrite files in its output folder: one line per file
 * plus a count line for a check's report, and the question the window asks. Files gives each count
 * its noun, and PlaceIn shortens each path the question names to its place below the folder.
 */
#include "app/replace_question.h"

#include <algorithm>

#include "platform/number_text.h"
#include "platform/paths.h"

namespace skerrow {

namespace {

// Only a count of exactly 1 takes the singular, so 0 reads "0 files".
std::string Files(size_t count) {
  return GroupedDigits(count) + (count == 1 ? " file" : " files");
}

// path by its place below folder where it lies there, else whole.
std::string PlaceIn(const std::string& folder, const std::string& path) {
  std::string prefix = folder;
  // The trailing separator stops folder "/a/b" from matching "/a/bc/x" as if that path lay inside
  // it.
  if (!prefix.empty() && prefix.back() != kPathSeparator) prefix += kPathSeparator;
  // The strict size test keeps the folder itself, or the folder plus a separator, from turning
  // into an empty place.
  if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0) {
    std::string place = path.substr(prefix.size());
    // An entry without extension is joined with an empty type folder: a doubled separator.
    while (!place.empty() && place.front() == kPathSeparator) place.erase(0, 1);
    return place;
  }
  return path;
}

}  // namespace

std::string ReplacedLine(const std::string& file) {
  return file + " would be replaced";
}

std::string ReplacedText(const std::string& folder, size_t count) {
  return Files(count) + " in " + folder + " would be replaced with other bytes";
}

std::vector<std::string> ReplacedLines(const std::string& folder,
                                       const std::vector<std::string>& files) {
  std::vector<std::string> lines;
  for (const std::string& file : files) lines.push_back(ReplacedLine(file));
  if (!files.empty()) lines.push_back(ReplacedText(folder, files.size()));
  return lines;
}

std::string ReplaceQuestionText(const std::string& folder, const std::vector<std::string>& files) {
  std::string text = "The folder " + folder + " holds " + Files(files.size()) +
                     " that this extraction would replace with other bytes:\n\n";
  // At most kReplaceQuestionNames paths are named. With 7 files, 5 are listed, then "... and 2
  // more".
  const size_t shown = std::min(files.size(), kReplaceQuestionNames);
  for (size_t i = 0; i < shown; ++i) text += PlaceIn(folder, files[i]) + "\n";
  if (files.size() > shown) text += "... and " + std::to_string(files.size() - shown) + " more\n";
  return text + (files.size() == 1 ? "\nReplace it?" : "\nReplace them?") +
         " Cancel writes nothing.";
}

}  // namespace skerrow
