// Table files: reading one, and the text of codes through it both ways.
//
// Parts: 0 the table file's text, 1 a run of game codes, 2 a text to encode.
//
// Checks: a table is read or refused with the system's own error; through a table that was
// read, the text of any run of codes is UTF-8 and encodes back to exactly those codes; any
// text encodes or is refused with the system's own error.
#include <cstdint>

#include "formats/table_file.h"
#include "formats/utf8.h"
#include "fuzz_support.h"

using namespace skerrow;
using namespace skerrow::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts =
      SplitParts(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto part = [&](size_t i) { return i < parts.size() ? parts[i] : std::string(); };

  std::optional<TTableFile> table;
  try {
    table.emplace("fuzz.tbl", part(0));
  } catch (const std::exception& error) {
    CheckSystemError(error);
    return 0;
  }

  const std::string codes = part(1);
  const std::string text = table->Decode(codes);
  if (!IsUtf8(text)) Fail("the text of the codes is not UTF-8");
  std::vector<std::string> uncovered;
  const std::string back = table->Encode(text, uncovered);
  if (!uncovered.empty()) Fail("the text of the codes does not encode: " + uncovered.front());
  if (back != codes) Fail("the text of the codes encodes to other codes");

  // Any text encodes, every character that nothing covers named.
  uncovered.clear();
  table->Encode(part(2), uncovered);
  return 0;
}
