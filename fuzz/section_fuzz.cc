// The section file reader: load, look-ups, and the write-back when the next file is opened.
//
// Parts: 0 in/a.ini, the file read; 1 the look-ups, one per line, "Section<TAB>Key" (a line
// without a TAB asks SectionExists only); 2 in/b.ini, the file opened next.
//
// Checks: a look-up raises nothing but "List index out of bounds ("; a value found is the
// rest of a line that begins with Key=; a section found has its header line; opening b.ini
// writes a.ini back as its lines with CR LF, or leaves it untouched when its lines are not its
// bytes (its load stopped at a NUL byte, dropped a byte order mark or converted UTF-16);
// nothing else below the scratch root is created or changed; no file stays open. Without a
// failure switch a.ini loads unless it is UTF-16 with a broken character. With failure
// switches set the write-back may fail, and then leaves a.ini as it was.
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "ini/section_file.h"

using namespace skerrow;
using namespace skerrow::fuzz;

namespace {

bool SameLetters(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TScratch& scratch = Scratch();
  const std::vector<std::string> parts = scratch.Start(data, size, 3, 3);
  const std::string a = scratch.In("a.ini"), b = scratch.In("b.ini");
  TMemoryFileSystem& files = scratch.Files();
  scratch.WriteFile(a, parts[0]);
  scratch.WriteFile(b, parts[2]);
  scratch.ArmFaults();
  const TTree before = scratch.Snapshot();

  TSectionReader reader;
  try {
    reader.OpenSectionFile(files, a);
  } catch (const std::exception& error) {
    // Only a failure switch or broken UTF-16 makes a file that is there unreadable.
    const bool broken_utf16 =
        std::string_view(error.what()).starts_with("Stream read error: " + a + ": it is UTF-16") &&
        (parts[0].starts_with("\xFF\xFE") || parts[0].starts_with("\xFE\xFF"));
    if (!scratch.Faulty() && !broken_utf16) {
      Fail("the first file did not load: " + std::string(error.what()));
    }
    CheckSystemError(error);
    CheckOutsideOutput(before, scratch.Snapshot());
    CheckNothingOpen(scratch);
    return 0;
  }
  const TStringList lines = *reader.SectionLines;
  const bool kept = lines.LoadStoppedAtNul() || lines.LoadedEncoding() != TTextEncoding::kBytes;

  TStringList queries;
  queries.SetText(parts[1]);
  for (const std::string& query : queries.Lines()) {
    const size_t tab = query.find('\t');
    const std::string section = query.substr(0, tab);
    const bool exists = reader.SectionExists(section);
    const std::string header_line = "[" + section + "]";
    bool header = false;
    for (const std::string& line : lines.Lines()) header |= SameLetters(line, header_line);
    if (exists != header) Fail("SectionExists disagrees with the lines: " + section);
    if (tab == std::string::npos) continue;
    const std::string key = query.substr(tab + 1);
    try {
      const std::string value = reader.ReadValue(section, key);
      if (!value.empty()) {
        const std::string key_line = key + "=" + value;
        bool found = false;
        for (const std::string& line : lines.Lines()) found |= line == key_line;
        if (!found) Fail("a value that no key line holds: " + value);
      }
    } catch (const std::exception& error) {
      CheckSystemError(error);
      if (!std::string(error.what()).starts_with("List index out of bounds (")) {
        Fail("a look-up raised " + std::string(error.what()));
      }
    }
  }

  try {
    reader.OpenSectionFile(files, b);
  } catch (const std::exception& error) {
    CheckSystemError(error);
  }
  // A failed write-back leaves a.ini open; a failed load of b.ini leaves nothing open.
  const bool written_back = !(reader.IsOpen() && reader.SectionPath == a);
  const std::string written = scratch.ReadFile(a);
  if (!written_back) {
    if (!scratch.Faulty()) Fail("a write-back failed with no failure switch set");
    if (written != parts[0]) Fail("a failed write-back changed the file");
  } else if (kept ? written != parts[0] : written != lines.Text()) {
    Fail(kept ? "a file whose lines are not its bytes was written back"
              : "the write-back is not the lines");
  }
  reader.SectionLines.reset();  // no second write-back: b.ini stays as it was
  CheckOutsideOutput(before, scratch.Snapshot(), {"in/a.ini"});
  CheckNothingOpen(scratch);
  return 0;
}
