/*
 * Helpers the handlers share: the per-file bar position and the status line text.
 */
#include "formats/handler_host.h"

#include "platform/paths.h"

namespace skerrow {

void ShowFileProgress(THandlerHost& host, uint64_t done, uint64_t count) {
  // Zero items count as 0 percent, so there is no division by zero.
  const int position = count == 0 ? 0 : static_cast<int>(done * 100 / count);
  if (position == host.ProgressPosition()) return;
  host.SetProgressPosition(position);
  host.ProcessMessages();
}

std::string ProcessingText(const std::string& path) {
  return "Processing " + FileNamePart(path) + "...";
}

}  // namespace skerrow
