// skerrow-batch --make-table, as a translator with only a binary code table runs it.
#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "support/exe_builder.h"
#include "support/run_batch.h"
#include "support/temp_dir.h"

namespace skerrow {
namespace {

using testing::RunBatch;
using testing::TempDir;
using testing::WriteFile;

// Setting the entry at '_' to the space code gives code 0x20 two entries. The expected output
// writes code 20 as "_", and stderr names " " as the entry left out.
TEST(MakeTable, PrintsTheTableFileAndNamesWhatItLeavesOut) {
  TempDir dir;
  std::string binary = testing::IdentityCodeTable();
  binary['_'] = ' ';
  // The file is longer than 256 bytes, and the expected results show no error for the surplus.
  WriteFile(dir.File("codes.bin"), binary + "bytes past 256 are ignored");
  const auto result = RunBatch({"--make-table", "codes.bin"}, dir.path());
  EXPECT_EQ(result.ExitCode, 0);
  // The 18 bytes are three lines of six bytes each, such as "20=_\r\n". The table starts at code
  // 20 with CRLF line ends, so no line is expected for codes below 20.
  EXPECT_EQ(result.Out.substr(0, 18), "20=_\r\n21=!\r\n22=\"\r\n");
  // "FF=ÿ\r\n" is 7 bytes because ÿ takes two bytes, so the output is expected in UTF-8.
  EXPECT_EQ(result.Out.substr(result.Out.size() - 7), "FF=ÿ\r\n");
  EXPECT_EQ(result.Err,
            "skerrow-batch: code 20 is written \"_\"; \" \" also maps to it and is left out\n");
  // The joined form "--make-table=codes.bin" must give byte-identical output to the split form.
  EXPECT_EQ(RunBatch({"--make-table=codes.bin"}, dir.path()).Out, result.Out);
}

// A Cyrillic and a Polish table, read in their code pages; 1252 when none is named.
TEST(MakeTable, ReadsTheBytesInTheCodePageNamed) {
  // The same 256-byte table is read in every case, so only the code page changes the characters.
  TempDir dir;
  WriteFile(dir.File("codes.bin"), testing::IdentityCodeTable());
  // Each case has its arguments, the lines that must appear, and a line start that must not appear
  // at all, such as "98=" under 1251.
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> lines;
    std::string absent;
  } cases[] = {
      {{"--make-table", "codes.bin", "--code-page", "1251"}, {"C0=А", "FF=я", "80=Ђ"}, "98="},
      {{"--code-page=1250", "--make-table=codes.bin"}, {"B9=ą", "9C=ś", "A5=Ą"}, "81="},
      {{"--make-table", "codes.bin"}, {"E9=é", "80=€", "9F=Ÿ"}, "81="},
      {{"--make-table", "codes.bin", "--code-page", "1252"}, {"E9=é", "80=€", "9F=Ÿ"}, "81="},
  };
  // Each case must exit 0 with an empty stderr, so no two codes share a character in these pages.
  for (const auto& c : cases) {
    // The trace shows the last argument, which is the page number or "codes.bin" when no page is
    // named.
    SCOPED_TRACE(c.args.back());
    const auto result = RunBatch(c.args, dir.path());
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Err, "");
    for (const std::string& line : c.lines) {
      // The line is wrapped in "\n" and "\r\n" so a whole line matches, not the tail of a longer
      // one. The codes checked are all above 20, so none of them is the first line.
      EXPECT_NE(result.Out.find("\n" + line + "\r\n"), std::string::npos) << line;
    }
    EXPECT_EQ(result.Out.find("\n" + c.absent), std::string::npos);
  }
  // Naming 1252 and naming no page must produce identical output.
  EXPECT_EQ(RunBatch({"--make-table", "codes.bin", "--code-page", "1252"}, dir.path()).Out,
            RunBatch({"--make-table", "codes.bin"}, dir.path()).Out);
}

// The help is run with no folder argument, so it is checked without any files.
TEST(MakeTable, HelpNamesEveryCodePageOffered) {
  const std::string help = RunBatch({"--help"}).Out;
  // The usage line must list the option together with its optional page.
  EXPECT_NE(help.find("--make-table CODETABLE [--code-page N]"), std::string::npos);
  // Each page in kOfferedCodePages must appear somewhere in the help as a number.
  for (int page : kOfferedCodePages) {
    EXPECT_NE(help.find(std::to_string(page)), std::string::npos) << page;
  }
}

// File problems exit with 1 and argument problems exit with 2. On any failure, stdout must stay
// empty.
TEST(MakeTable, Failures) {
  TempDir dir;
  // short.bin is 100 bytes for the length error. In the argument cases it also serves as an
  // existing file, so those errors come from the arguments alone.
  WriteFile(dir.File("short.bin"), std::string(100, 'x'));
  // The empty a.log serves as a stray second operand.
  WriteFile(dir.File("a.log"), "");
  const struct {
    std::vector<std::string> args;
    int exit;
    std::string err;
  } cases[] = {
      // The system's words for a missing file follow.
      {{"--make-table", "missing.bin"}, 1, "skerrow-batch: Cannot open file missing.bin: "},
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
      {{"--make-table", "short.bin", "--code-page", "1255"},
       2,
       "skerrow-batch: unknown code page '1255' (1250, 1251, 1252, 1253, 1254 or 1257)\n"},
      {{"--make-table", "short.bin", "--code-page=cp1251"},
       2,
       "skerrow-batch: unknown code page 'cp1251' (1250, 1251, 1252, 1253, 1254 or 1257)\n"},
      {{"--make-table", "short.bin", "--code-page", "01251x"},
       2,
       "skerrow-batch: unknown code page '01251x' (1250, 1251, 1252, 1253, 1254 or 1257)\n"},
      {{"--make-table", "short.bin", "--code-page", "1251", "--code-page", "1251"},
       2,
       "skerrow-batch: --code-page is given twice\n"},
      {{"--make-table", "short.bin", "--code-page"},
       2,
       "skerrow-batch: --code-page needs a value\n"},
      {{"--code-page", "1251", "--out", "o", "a.log"},
       2,
       "skerrow-batch: --code-page goes with --make-table only\n"},
      {{"--list", "a.dat", "--code-page", "1251"},
       2,
       "skerrow-batch: --code-page goes with --make-table only\n"},
  };
  // Each case runs in the same folder. The files are never changed, so the order of the cases does
  // not matter.
  for (const auto& c : cases) {
    const auto result = RunBatch(c.args, dir.path());
    // On a mismatch, the first argument is printed to tell the cases apart.
    EXPECT_EQ(result.ExitCode, c.exit) << c.args[0];
    // Only stderr's first line, including its '\n', is checked. With no newline, npos + 1 wraps to
    // 0 and err is empty.
    const std::string err = result.Err.substr(0, result.Err.find('\n') + 1);
    // An expectation ending in '\n' must equal the whole line. One without it is a prefix that the
    // system's own words follow.
    if (c.err.ends_with('\n')) {
      EXPECT_EQ(err, c.err);
    } else {
      EXPECT_EQ(err.substr(0, c.err.size()), c.err);
      // The first line must be at least two bytes longer than the prefix, so the system's words
      // are not empty.
      EXPECT_GT(err.size(), c.err.size() + 1);
    }
    // No failure may print anything to stdout, not even part of a table.
    EXPECT_EQ(result.Out, "");
  }
}

}  // namespace
}  // namespace skerrow
