/*
 * Builds the lines a check reports besides its problems. RoomLine sums used and available room
 * separately for text and glyph blocks, then lists every block at kNearlyFullPercent or over.
 * CheckResultText and CheckClosingLine put the problem count into words.
 */
#include "app/check_report.h"

#include "platform/paths.h"

namespace skerrow {

namespace {

// A block with no room counts as 0 % when empty and 100 % when anything is in it, so it still
// shows as full. Division truncates: 179 of 200 gives 89 and is not listed.
int Percent(uint64_t used, uint64_t holds) {
  return holds == 0 ? (used == 0 ? 0 : 100) : static_cast<int>(used * 100 / holds);
}

std::string Totals(const TDescriptionRoom& room, bool glyph) {
  uint64_t used = 0;
  uint64_t holds = 0;
  int blocks = 0;
  for (const TBlockRoom& block : room.Blocks) {
    if (block.Glyph != glyph) continue;
    used += block.Used;
    holds += block.Holds;
    ++blocks;
  }
  // With no block of this kind the part is empty, and RoomLine leaves out the "; " between the two
  // parts.
  if (blocks == 0) return std::string();
  const char* unit = glyph ? " letters" : " bytes";
  return std::string(glyph ? "glyph blocks " : "text blocks ") + std::to_string(used) + " of " +
         std::to_string(holds) + unit + " (" + std::to_string(Percent(used, holds)) + " %)";
}

}  // namespace

std::string RoomLine(const TDescriptionRoom& room) {
  std::string line = FileNamePart(room.Description) + ": room: ";
  const std::string text = Totals(room, false);
  const std::string glyph = Totals(room, true);
  line += text;
  if (!text.empty() && !glyph.empty()) line += "; ";
  line += glyph;
  std::string full;
  for (const TBlockRoom& block : room.Blocks) {
    if (Percent(block.Used, block.Holds) < kNearlyFullPercent) continue;
    full += (full.empty() ? "" : ", ") + std::string("Block#") + std::to_string(block.Block) + " " +
            std::to_string(block.Used) + "/" + std::to_string(block.Holds) +
            (block.Glyph ? " letters" : " bytes");
  }
  // This part is always present and says "none" when no block qualifies.
  line += "; " + std::to_string(kNearlyFullPercent) +
          " % full or over: " + (full.empty() ? "none" : full);
  return line;
}

std::string CheckResultText(int errors) {
  if (errors == 0) return "no problems found";
  return std::to_string(errors) + (errors == 1 ? " problem" : " problems") +
         " found; a run would write nothing";
}

std::string CheckClosingLine(int files, int errors) {
  return "Check: " + std::to_string(files) + (files == 1 ? " file; " : " files; ") +
         CheckResultText(errors);
}

}  // namespace skerrow
