// Text insertion into a small executable.
//
// Parts: 0 the description after its fixed first lines, 1 in/game.exe, 2 in/menu.txt the
// target text, 3 the code table: in/codes.bin, or in/codes.tbl (a table file) when a fifth
// part is there to say so. The description in/menu.trc begins "[Init]",
// "Source=../in/game.exe", "Target=../in/menu.txt", "CodeTable=../in/codes.bin" (or .tbl);
// part 0 goes on from there (BlockSize, the end of Init, the blocks).
//
// Checks: only the system's own errors; the executable is the one file that may change, and
// only in place (its size stays); an insertion that fails leaves it byte for byte; the one file
// that may be created is its copy in/game.exe.bak, which holds the original; out/ stays empty;
// no file stays open.
#include <cstdint>

#include "formats/format_handlers.h"
#include "fuzz_support.h"
#include "support/recording_host.h"

using namespace skerrow;
using namespace skerrow::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TScratch& scratch = Scratch();
  const std::vector<std::string> parts = scratch.Start(data, size, 4, 5);
  const std::string code_table = parts.size() > 4 ? "codes.tbl" : "codes.bin";
  const std::string description = scratch.In("menu.trc");
  const std::string exe = scratch.In("game.exe");
  TMemoryFileSystem& files = scratch.Files();
  scratch.WriteFile(description,
                    "[Init]\r\nSource=../in/game.exe\r\nTarget=../in/menu.txt\r\n"
                    "CodeTable=../in/" +
                        code_table + "\r\n" + parts[0]);
  scratch.WriteFile(exe, parts[1]);
  scratch.WriteFile(scratch.In("menu.txt"), parts[2]);
  scratch.WriteFile(scratch.In(code_table), parts[3]);
  scratch.ArmFaults();
  const TTree before = scratch.Snapshot();

  bool inserted = false;
  {
    testing::THostedRun state(files, scratch.Out());
    state.Description = description;
    try {
      state.InsertExeText();
      inserted = true;
    } catch (const std::exception& error) {
      CheckSystemError(error);
    }
    state.Sections.SectionLines.reset();  // the reader's write-back has a target of its own
  }

  TTree after = scratch.Snapshot();
  if (const auto backup = after.find("in/game.exe.bak"); backup != after.end()) {
    if (backup->second != "f" + parts[1]) Fail("the copy of the executable is not the original");
    after.erase(backup);
  }
  CheckOutsideOutput(before, after, {"in/game.exe"});
  CheckNothingOpen(scratch);
  const std::string patched = scratch.ReadFile(exe);
  if (patched.size() != parts[1].size()) Fail("the executable changed its size");
  if (!inserted && patched != parts[1]) Fail("a failed insertion changed the executable");
  for (const auto& [path, content] : after) {
    if (path.starts_with("out/")) Fail("insertion created " + path);
  }
  return 0;
}
