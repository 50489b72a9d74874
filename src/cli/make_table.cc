/*
 * Turns the first 256 bytes of a binary code table into table-file text for out, and sends each
 * left-out line to err.
 */
#include "cli/make_table.h"

#include "formats/code_table.h"
#include "formats/table_from_binary.h"
#include "platform/error.h"

namespace skerrow {

int WriteTableFileOf(const std::string& path, int codePage, std::ostream& out, std::ostream& err) {
  try {
    const TMadeTable table =
        TableFromBinary(ReadBinaryCodeTable(SystemFileSystem(), path), codePage);
    out << table.Text << std::flush;
    for (const std::string& line : table.LeftOut) err << "skerrow-batch: " << line << "\n";
    // A failed write on out leaves the stream failed, so the exit status is 1 even when nothing
    // threw.
    return out ? 0 : 1;
  } catch (const Error& e) {
    err << "skerrow-batch: " << FullMessage(e) << std::endl;
    return 1;
  }
}

}  // namespace skerrow
