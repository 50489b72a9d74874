/*
 * Writes the window's two saved files. SaveResults writes the text's RTF form through a pending
 * file and commits it only after the write succeeds; a write error is raised as "Failed to Save
 * Stream".
 */
#include "app/saved_files.h"

#include "app/rtf_writer.h"
#include "platform/error.h"
#include "platform/pending_file.h"
#include "platform/text_lines.h"

namespace skerrow {

void SaveProjectList(TFileSystem& files, const std::string& path,
                     const std::vector<std::string>& logs) {
  TStringList(logs).SaveToFile(files, path);
}

void SaveResults(TFileSystem& files, const std::string& path, const std::string& text) {
  TPendingFile file(files, path);
  const std::string rtf = PlainTextToRtf(text);
  try {
    file.Stream().WriteBuffer(rtf.data(), rtf.size());
  } catch (const Error&) {
    throw Error("Failed to Save Stream");
  }
  file.Commit();
}

}  // namespace skerrow
