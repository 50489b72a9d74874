// skerrow-batch --make-table, as a translator with only a binary code table runs it.
#include <gtest/gtest.h>

#include "support/exe_builder.h"
#include "support/run_batch.h"
#include "support/temp_dir.h"

namespace skerrow {
namespace {

using testing::RunBatch;
using testing::TempDir;
using testing::WriteFile;

TEST(MakeTable, PrintsTheTableFileAndNamesWhatItLeavesOut) {
  TempDir dir;
  std::string binary = testing::IdentityCodeTable();
  binary['_'] = ' ';
  WriteFile(dir.File("codes.bin"), binary + "bytes past 256 are ignored");
  const auto result = RunBatch({"--make-table", "codes.bin"}, dir.path());
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Out.substr(0, 18), "20=_\r\n21=!\r\n22=\"\r\n");
  EXPECT_EQ(result.Out.substr(result.Out.size() - 7), "FF=ÿ\r\n");
  EXPECT_EQ(result.Err,
            "skerrow-batch: code 20 is written \"_\"; \" \" also maps to it and is left out\n");
  EXPECT_EQ(RunBatch({"--make-table=codes.bin"}, dir.path()).Out, result.Out);
}

TEST(MakeTable, Failures) {
  TempDir dir;
  WriteFile(dir.File("short.bin"), std::string(100, 'x'));
  WriteFile(dir.File("a.log"), "");
  const struct {
    std::vector<std::string> args;
    int exit;
    std::string err;
  } cases[] = {
      {{"--make-table", "missing.bin"}, 1, "skerrow-batch: Cannot open file missing.bin\n"},
      {{"--make-table", "short.bin"},
       1,
       "skerrow-batch: The code table short.bin holds 100 bytes; it needs 256\n"},
      {{"--make-table"}, 2, "skerrow-batch: --make-table needs a value\n"},
      {{"--make-table="}, 2, "skerrow-batch: --make-table needs a code table\n"},
      {{"--make-table", "short.bin", "--out", "o"},
       2,
       "skerrow-batch: --make-table takes one code table and nothing else\n"},
      {{"--make-table", "short.bin", "a.log"},
       2,
       "skerrow-batch: --make-table takes one code table and nothing else\n"},
  };
  for (const auto& c : cases) {
    const auto result = RunBatch(c.args, dir.path());
    EXPECT_EQ(result.ExitCode, c.exit) << c.args[0];
    EXPECT_EQ(result.Err.substr(0, result.Err.find('\n') + 1), c.err);
    EXPECT_EQ(result.Out, "");
  }
}

}  // namespace
}  // namespace skerrow
