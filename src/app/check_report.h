// The lines a check reports beside its problems: how full the blocks of each description are,
// and a closing line.
//
// The room of a description is one line that stays short for a description of hundreds of
// blocks: the totals of its text blocks (bytes of their Size) and of its glyph
// blocks (letters of their records), then only the blocks 90 % full or over.
//
//   menus.trc: room: text blocks 22 of 80 bytes (27 %); glyph blocks 10 of 10 letters (100 %);
//   90 % full or over: Block#3 10/10 letters
#pragma once

#include <string>

#include "app/run_engine.h"

namespace skerrow {

inline constexpr int kNearlyFullPercent = 90;

std::string RoomLine(const TDescriptionRoom& room);

// What a check found, in a few words: "no problems found", or "2 problems found; a run would
// write nothing".
std::string CheckResultText(int errors);

// "Check: 3 files; " and the result.
std::string CheckClosingLine(int files, int errors);

}  // namespace skerrow
