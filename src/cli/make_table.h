// skerrow-batch --make-table: the table file (.tbl) of a binary code table, for translators
// who have only the binary one.
#pragma once

#include <ostream>
#include <string>

namespace skerrow {

// Writes the table file made from the binary code table at path, its bytes read in codePage
// (one of kOfferedCodePages), to out, and a line to err for every code that several characters
// map to (only one can be kept). Returns the exit status: 0, or 1 after an error shown on err
// ("skerrow-batch: " + its text).
int WriteTableFileOf(const std::string& path, int codePage, std::ostream& out, std::ostream& err);

}  // namespace skerrow
