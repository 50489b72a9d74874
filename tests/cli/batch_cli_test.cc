// skerrow-batch as a user runs it: its usage errors, its exit codes and what it prints.
#include <fcntl.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <set>

#include "platform/file_system.h"
#include "platform/paths.h"
#include "support/package_builder.h"
#include "support/run_batch.h"
#include "support/temp_dir.h"

namespace skerrow {
namespace {

using testing::Exists;
using testing::ReadFile;
using testing::RunBatch;
using testing::TempDir;
using testing::WriteFile;

// The lines of a program's output, with the time of a closing report line (" 0.0 s") read as
// nothing took time.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = text.substr(start, end - start);
    const size_t seconds = line.find(" s;");
    const size_t comma = line.rfind(", ", seconds);
    if (seconds != std::string::npos && comma != std::string::npos) {
      line.replace(comma + 2, seconds - comma - 2, "0.0");
    }
    lines.push_back(line);
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

TEST(BatchCli, UsageErrorsExitWithTwo) {
  TempDir dir;
  WriteFile(dir.File("a.log"), "");
  WriteFile(dir.File("b.dat"), "");
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {"unknown option", {"--frobnicate", "--out", "o", "a.log"}, "unknown option --frobnicate"},
      {"no --out", {"a.log"}, "no output folder"},
      {"--out without value", {"a.log", "--out"}, "--out needs a value"},
      {"no files", {"--out", "o"}, "no input files"},
      {"mixed kinds", {"--out", "o", "a.log", "b.dat"}, "different kinds"},
      {"unknown extension", {"--out", "o", "notes.txt"}, "cannot tell the kind"},
      {"unknown kind", {"--out", "o", "--kind", "zip", "a.log"}, "unknown kind"},
      {"--out twice", {"--out", "o", "--out=p", "a.log"}, "--out is given twice"},
      {"--kind twice",
       {"--out", "o", "--kind", "log", "--kind", "dat", "a.log"},
       "--kind is given twice"},
      {"--list with --out", {"--list", "--out", "o", "b.dat"}, "--list runs nothing"},
      {"--list with --kind", {"--list", "--kind", "dat", "b.dat"}, "--list runs nothing"},
      {"--list with --verbose", {"--list", "--verbose", "b.dat"}, "--list runs nothing"},
      {"--list without packages", {"--list"}, "no packages to list"},
      {"--list with --jobs", {"--list", "--jobs", "2", "b.dat"}, "--list runs nothing"},
      {"--jobs 0", {"--out", "o", "--jobs", "0", "b.dat"}, "--jobs needs a number from 1 to 8"},
      {"--jobs too many", {"--out", "o", "--jobs=9", "b.dat"}, "not '9'"},
      {"--jobs not a number", {"--out", "o", "--jobs", "all", "b.dat"}, "not 'all'"},
      {"--jobs twice", {"--out", "o", "--jobs", "2", "--jobs=2", "b.dat"}, "--jobs is given twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = RunBatch(c.args, dir.path());
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_NE(result.Err.find(c.says), std::string::npos) << result.Err;
    EXPECT_EQ(result.Out, "");
    EXPECT_FALSE(Exists(dir.File("o")));
  }
}

TEST(BatchCli, HelpAndVersion) {
  const auto help = RunBatch({"--help"});
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_NE(help.Out.find("--out DIR"), std::string::npos);
  // How the program is stopped, in the terms of the system it runs on.
#ifdef _WIN32
  EXPECT_NE(help.Out.find("Ctrl-Break"), std::string::npos) << help.Out;
  EXPECT_EQ(help.Out.find("SIG"), std::string::npos) << help.Out;
#else
  EXPECT_NE(help.Out.find("SIGTERM or SIGHUP"), std::string::npos) << help.Out;
#endif
  const auto version = RunBatch({"--version"});
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Out.rfind("skerrow-batch ", 0), 0u);
}

TEST(BatchCli, LogsOfNoKnownFormatCompleteAndLeaveTheResultLogAlone) {
  TempDir dir;
  WriteFile(dir.File("a.log"), "#Format: dat\r\n#Source: " + dir.File("x.dat") + "\r\n");
  WriteFile(dir.File("b.log"), "#Format: ZIP\r\njust a line\r\n");
  testing::MakeDirs(dir.File("out"));
  WriteFile(dir.File("out/result.log"), "earlier run\r\n");
  const auto result = RunBatch({"--out", "out", "a.log", "b.log"}, dir.path());
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(result.Out, "Operation complete!\n");
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(ReadFile(dir.File("out/result.log")), "earlier run\r\n");
}

TEST(BatchCli, MissingPackageInALogEndsWithCannotOpen) {
  TempDir dir;
  const std::string missing = dir.File("gone.dat");
  WriteFile(dir.File("a.log"), "#Format: DAT\r\n#Source: " + missing + "\r\nentry\r\n");
  const auto result = RunBatch({"--out", dir.File("new/out"), dir.File("a.log")});
  EXPECT_EQ(result.ExitCode, 1);
  // The run's check finds it before anything is written; the error names the log and the
  // source line's package, and the report's closing line says what was written.
  EXPECT_EQ(Lines(result.Err),
            (std::vector<std::string>{
                "skerrow-batch: a.log: gone.dat: Cannot open file " + missing +
                    ": no such file or directory.",
                "skerrow-batch: Failed: 0 of 1 file, nothing written, 0.0 s; 1 problem found."}));
  EXPECT_EQ(result.Out, "");
  EXPECT_FALSE(Exists(dir.File("new")));  // a run that writes nothing makes no folder
}

// An output folder that cannot be made (a file stands where a folder of its path should be) is
// named, with the folder in the way and the system's reason, before anything is written.
TEST(BatchCli, OutputFolderThatCannotBeMadeIsNamed) {
  TempDir dir;
  WriteFile(dir.File("menu.dat"), testing::BuildPackage({{"a.tga", "one"}}));
  WriteFile(dir.File("blocker"), "a file");
  const auto result = RunBatch({"--out", testing::Native("blocker/out"), "menu.dat"}, dir.path());
  EXPECT_EQ(result.ExitCode, 1);
  const std::string named = "skerrow-batch: Failed: Unable to create directory " +
                            dir.File("blocker/out") + ": " + dir.File("blocker") + ": ";
  EXPECT_EQ(result.Err.substr(0, named.size()), named) << result.Err;
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(testing::NamesIn(dir.path()), (std::set<std::string>{"blocker", "menu.dat"}));
}

TEST(BatchCli, ProjectListReplaysTheLogsItNames) {
  TempDir dir;
  const std::string missing = dir.File("second.dat");
  WriteFile(dir.File("one.log"), "#Format: TXT\r\n#Source: whatever\r\n");
  WriteFile(dir.File("two.log"), "#Format: DAT\r\n#Source: " + missing + "\r\n");
  WriteFile(dir.File("list.lst"), dir.File("one.log") + "\r\n" + dir.File("two.log") + "\r\n");
  // The second log is checked too: its missing package keeps the run from writing anything.
  const auto result = RunBatch({"--out", dir.File("out"), dir.File("list.lst")});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(Lines(result.Err).front(), "skerrow-batch: two.log: second.dat: Cannot open file " +
                                           missing + ": no such file or directory.");

  WriteFile(dir.File("list.lst"), dir.File("one.log") + "\r\n");
  const auto ok = RunBatch({"--out", dir.File("out"), "--kind", "lst", dir.File("list.lst")});
  EXPECT_EQ(ok.ExitCode, 0);
  EXPECT_EQ(ok.Out, "Operation complete!\n");
  EXPECT_FALSE(Exists(dir.File("out/result.log")));

  // Every list named is replayed, in order: the second list's log is reached.
  WriteFile(dir.File("second.lst"), dir.File("two.log") + "\r\n");
  const auto both = RunBatch({"--out", "out", "list.lst", "second.lst"}, dir.path());
  EXPECT_EQ(both.ExitCode, 1);
  EXPECT_EQ(Lines(both.Err).front(), "skerrow-batch: two.log: second.dat: Cannot open file " +
                                         missing + ": no such file or directory.");
}

// Ctrl-C presses Stop: the run finishes the file in hand, skips the rest, says so and exits
// 130.
TEST(BatchCli, InterruptStopsAfterTheFileInHand) {
#ifdef _WIN32
  GTEST_SKIP() << "holds the run on a FIFO and presses Ctrl-C with SIGINT: POSIX only";
#else
  TempDir dir;
  // The first log rebuilds a package whose edited entry file is a named pipe: opening it holds
  // the run in the middle of its first file until the test writes to it.
  const std::string fifo = dir.File("entry.tga");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  WriteFile(dir.File("p.dat"), testing::BuildPackage({{"a.tga", "one"}}));
  WriteFile(dir.File("q.dat"), testing::BuildPackage({}));
  WriteFile(dir.File("first.log"),
            "#Format: DAT\r\n#Source: " + dir.File("p.dat") + "\r\n" + fifo + "\r\n");
  // Handling the second log would rebuild its package into out/ too.
  WriteFile(dir.File("second.log"), "#Format: DAT\r\n#Source: " + dir.File("q.dat") + "\r\n");
  WriteFile(dir.File("list.lst"), dir.File("first.log") + "\r\n" + dir.File("second.log") + "\r\n");
  testing::MakeDirs(dir.File("out"));

  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int out = ::open(dir.File("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::execl(SKERROW_BATCH_PATH, SKERROW_BATCH_PATH, "--out", dir.File("out").c_str(),
            dir.File("list.lst").c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // A reader that gave up early must fail the test, not kill it.
  std::signal(SIGPIPE, SIG_IGN);
  // The pipe opens for writing once the program has opened it to read the entry. Wait for
  // that, but not for ever, and not for a program that has already ended.
  int writer = -1;
  for (int tries = 0; writer < 0 && tries < 2000; ++tries) {
    writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) break;
    int early = 0;
    if (::waitpid(pid, &early, WNOHANG) == pid) FAIL() << "skerrow-batch ended before reading";
    ::usleep(10000);
  }
  if (writer < 0) ::kill(pid, SIGKILL);
  ASSERT_GE(writer, 0) << "skerrow-batch never opened the entry file";
  ::fcntl(writer, F_SETFL, 0);
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  const std::string data = "edited";
  ASSERT_EQ(::write(writer, data.data(), data.size()), static_cast<ssize_t>(data.size()));
  ::close(writer);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);  // not complete: a following `&& step` must not run
  EXPECT_EQ(ReadFile(dir.File("stdout")),
            "Operation stopped: the run ended after the file in hand.\n");
  EXPECT_TRUE(testing::Exists(dir.File("out/p.dat")));   // the file in hand is finished
  EXPECT_FALSE(testing::Exists(dir.File("out/q.dat")));  // the next one is not begun
#endif
}

// A package at the place of the run's result log would be replaced by it: refused before
// anything is written.
TEST(BatchCli, PackageNamedLikeTheResultLogIsRefused) {
  TempDir dir;
  testing::MakeDirs(dir.File("out"));
  const std::string package = testing::BuildPackage({{"a.tga", "one"}});
  WriteFile(dir.File("out/result.log"), package);
  const auto result = RunBatch({"--out", "out", "--kind", "dat", "out/result.log"}, dir.path());
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Err, "skerrow-batch: The result log " + dir.File("out/result.log") +
                            " would replace the input file " + dir.path() + kPathSeparator +
                            "out/result.log.\n");
  EXPECT_EQ(ReadFile(dir.File("out/result.log")), package);
  EXPECT_EQ(testing::NamesIn(dir.File("out")), std::set<std::string>{"result.log"});
}

// Entries whose extension Windows cannot name (a device, a blank or a dot at its end) are
// extracted there under a name it can make, which the result log gives; the replay rebuilds
// the package byte for byte on either system.
TEST(BatchCli, EntriesWindowsCannotNameComeBackThroughTheReplay) {
  TempDir dir;
  const std::vector<testing::TPackageEntry> entries = {
      {"a.con", "1"},  {"b.AUX", "2"}, {"c.nul", "3"},   {"d.com1", "4"},
      {"e.tga ", "5"}, {"f.", "6"},    {"g.lpt9 ", "7"}, {"h.tga", "8"},
  };
  const std::string bytes = testing::BuildPackage(entries);
  WriteFile(dir.File("menu.dat"), bytes);
  const auto extracted = RunBatch({"--out", "work", "menu.dat"}, dir.path());
  ASSERT_EQ(extracted.ExitCode, 0) << extracted.Err;
#ifdef _WIN32
  const std::vector<std::string> written = {"con_/00000000.con_",     "AUX_/00000001.AUX_",
                                            "nul_/00000002.nul_",     "com1_/00000003.com1_",
                                            "tga _/00000004.tga _",   "_/00000005._",
                                            "lpt9 _/00000006.lpt9 _", "tga/00000007.tga"};
#else
  const std::vector<std::string> written = {
      "con/00000000.con",   "AUX/00000001.AUX", "nul/00000002.nul",     "com1/00000003.com1",
      "tga /00000004.tga ", "/00000005.",       "lpt9 /00000006.lpt9 ", "tga/00000007.tga"};
#endif
  std::string log = "#Format: DAT\r\n#Source: " + dir.File("menu.dat") + "\r\n";
  for (size_t i = 0; i < written.size(); ++i) {
    SCOPED_TRACE(written[i]);
    EXPECT_EQ(ReadFile(dir.File("work/" + written[i])), entries[i].Data);
    log += dir.File("work") + testing::Native("/" + written[i]) + "\r\n";
  }
  EXPECT_EQ(ReadFile(dir.File("work/result.log")), log);

  const auto rebuilt =
      RunBatch({"--out", "rebuilt", testing::Native("work/result.log")}, dir.path());
  ASSERT_EQ(rebuilt.ExitCode, 0) << rebuilt.Err;
  EXPECT_EQ(ReadFile(dir.File("rebuilt/menu.dat")), bytes);
}

// Every file below folder by its path relative to it ("/" between names), with its bytes.
std::map<std::string, std::string> FilesBelow(const std::string& folder) {
  std::map<std::string, std::string> found;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
    if (!item.is_regular_file()) continue;
    found[std::filesystem::relative(item.path(), folder).generic_string()] =
        ReadFile(item.path().string());
  }
  return found;
}

// Written one after another or four at once, a run over packages whose entries clash writes the
// same files with the same bytes, the same result log and the same report.
TEST(BatchCli, JobsGiveTheSameFilesLogAndReport) {
  TempDir dir;
  const char* const names[] = {"a.tga", "b.wav", "c", "d.TGA", "e.txt", "f.tga", "g."};
  std::vector<std::string> packages;
  for (int p = 0; p < 3; ++p) {
    std::vector<testing::TPackageEntry> entries;
    for (int i = 0; i < 60 + 10 * p; ++i) {
      entries.push_back({names[(i + p) % 7], std::string(static_cast<size_t>(i * 37 % 5000), 'a') +
                                                 std::to_string(p * 1000 + i)});
    }
    packages.push_back("p" + std::to_string(p) + ".dat");
    WriteFile(dir.File(packages.back()), testing::BuildPackage(entries));
  }
  packages.push_back("p0.dat");  // the same package twice: every one of its entries clashes
  std::map<std::string, std::string> first;
  std::vector<std::string> firstReport;
  for (const char* jobs : {"1", "4"}) {
    SCOPED_TRACE(std::string("jobs ") + jobs);
    const std::string out = std::string("out") + jobs;
    std::vector<std::string> args = {"--out", out, "--verbose", "--jobs", jobs};
    args.insert(args.end(), packages.begin(), packages.end());
    const auto result = RunBatch(args, dir.path());
    ASSERT_EQ(result.ExitCode, 0) << result.Err;
    std::map<std::string, std::string> files = FilesBelow(dir.File(out));
    std::string& log = files["result.log"];
    for (size_t at; (at = log.find(dir.File(out))) != std::string::npos;) {
      log.replace(at, dir.File(out).size(), "OUT");
    }
    std::vector<std::string> report = Lines(result.Err);
    for (std::string& line : report) {
      for (size_t at; (at = line.find(out)) != std::string::npos;)
        line.replace(at, out.size(), "OUT");
    }
    if (first.empty()) {
      first = files;
      firstReport = report;
      EXPECT_NE(log.find("_2"), std::string::npos);
      EXPECT_EQ(files.size(), 1u + 60 + 70 + 80 + 60);
    } else {
      EXPECT_EQ(files, first);
      EXPECT_EQ(report, firstReport);
    }
  }
}

// On Windows the program expands "*" and "?" in its file arguments itself, as the system's
// command-line programs do (neither cmd nor PowerShell does it for them); on Linux the shell
// has done it, and a "*" left in an argument is part of a file's name.
TEST(BatchCli, FilePatternsAreExpandedAsTheSystemsProgramsDo) {
  TempDir dir;
  testing::MakeDirs(dir.File("data/sub.dat"));  // a folder: never an input
  const std::string package = testing::BuildPackage({{"a.tga", "one"}});
#ifdef _WIN32
  for (const char* name : {"b.dat", "a.dat", "\xC3\xA9t\xC3\xA9.DAT", "notes.txt"}) {
    WriteFile(dir.File(std::string("data/") + name), package);
  }
  const auto listed = RunBatch({"--list", "data\\*.dat"}, dir.path());
  ASSERT_EQ(listed.ExitCode, 0) << listed.Err;
  std::vector<std::string> headers;
  for (const std::string& line : Lines(listed.Out)) {
    if (line.ends_with(":")) headers.push_back(line);
  }
  EXPECT_EQ(headers, (std::vector<std::string>{
                         "data\\a.dat:", "data\\b.dat:", "data\\\xC3\xA9t\xC3\xA9.DAT:"}));

  const auto extracted = RunBatch({"--out", "work", "data\\?.dat"}, dir.path());
  ASSERT_EQ(extracted.ExitCode, 0) << extracted.Err;
  EXPECT_EQ(ReadFile(dir.File("work/result.log")),
            "#Format: DAT\r\n#Source: " + dir.File("data/a.dat") + "\r\n" +
                dir.File("work/tga/00000000.tga") + "\r\n#Format: DAT\r\n#Source: " +
                dir.File("data/b.dat") + "\r\n" + dir.File("work/tga/00000000_2.tga") + "\r\n");

  const auto none = RunBatch({"--out", "none", "data\\x*.dat"}, dir.path());
  EXPECT_EQ(none.ExitCode, 1);
  EXPECT_EQ(none.Err, "skerrow-batch: Cannot open file data\\x*.dat: no file matches it.\n");
  EXPECT_FALSE(Exists(dir.File("none")));
#else
  WriteFile(dir.File("data/*.dat"), package);
  WriteFile(dir.File("data/b.dat"), package);
  const auto listed = RunBatch({"--list", "data/*.dat"}, dir.path());
  ASSERT_EQ(listed.ExitCode, 0) << listed.Err;
  EXPECT_EQ(listed.Out.find("b.dat"), std::string::npos) << listed.Out;  // one package only
  EXPECT_EQ(listed.Out.rfind("Index\t", 0), 0u);
#endif
}

// A package that another program holds open says so: on Windows an open without sharing keeps
// every other program out.
TEST(BatchCli, PackageInUseByAnotherProgramSaysSo) {
#ifndef _WIN32
  GTEST_SKIP() << "POSIX has no open that keeps other programs out";
#else
  TempDir dir;
  WriteFile(dir.File("menu.dat"), testing::BuildPackage({{"a.tga", "one"}}));
  const std::string package = dir.File("menu.dat");
  const auto held = SystemFileSystem().Open(package, TFileStream::Mode::kReadWrite);
  const auto result = RunBatch({"--out", "work", "menu.dat"}, dir.path());
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(Lines(result.Err),
            (std::vector<std::string>{
                "skerrow-batch: menu.dat: Cannot open file " + package +
                    ": it is in use by another program.",
                "skerrow-batch: Failed: 0 of 1 file, nothing written, 0.0 s; 1 problem found."}));
  EXPECT_FALSE(Exists(dir.File("work")));
#endif
}

// An extraction that would replace an edited entry file lists it and writes nothing (exit 1);
// --overwrite lets it. Extracting again over unchanged files needs nothing.
TEST(BatchCli, ExtractionOverEditedFilesNeedsOverwrite) {
  TempDir dir;
  WriteFile(dir.File("p.dat"), testing::BuildPackage({{"a.tga", "one"}, {"b.tga", "two"}}));
  ASSERT_EQ(RunBatch({"--out", "w", "p.dat"}, dir.path()).ExitCode, 0);
  ASSERT_EQ(RunBatch({"--out", "w", "p.dat"}, dir.path()).ExitCode, 0);
  const std::string entry = testing::Native(dir.File("w/tga/00000001.tga"));
  WriteFile(entry, "TWO");
  const std::string log = ReadFile(dir.File("w/result.log"));

  // --check lists them, as no problem.
  const auto check = RunBatch({"--check", "--out", "w", "p.dat"}, dir.path());
  EXPECT_EQ(check.ExitCode, 0) << check.Err;
  EXPECT_EQ(Lines(check.Out),
            (std::vector<std::string>{entry + " would be replaced",
                                      "1 file in " + testing::Native(dir.File("w")) +
                                          " would be replaced with other bytes",
                                      "Check: 1 file; no problems found"}));

  const auto refused = RunBatch({"--out", "w", "p.dat"}, dir.path());
  EXPECT_EQ(refused.ExitCode, 1);
  const std::string folder = testing::Native(dir.File("w"));
  EXPECT_EQ(Lines(refused.Err),
            (std::vector<std::string>{
                "skerrow-batch: " + entry + " would be replaced.",
                "skerrow-batch: Failed: 0 of 1 file, nothing written, 0.0 s; 1 file in " + folder +
                    " would be replaced with other bytes (give --overwrite to replace it)"}));
  EXPECT_EQ(refused.Out, "");
  EXPECT_EQ(ReadFile(entry), "TWO");
  EXPECT_EQ(ReadFile(dir.File("w/result.log")), log);

  const auto replaced = RunBatch({"--out", "w", "--overwrite", "p.dat"}, dir.path());
  EXPECT_EQ(replaced.ExitCode, 0) << replaced.Err;
  EXPECT_EQ(ReadFile(entry), "two");
}

// --list prints every entry's index, entry file, stored name, size, offset and Reserved, and
// writes nothing.
TEST(BatchCli, ListPrintsThePackageDirectory) {
  TempDir dir;
  const std::vector<testing::TPackageEntry> entries = {
      {"grass.tga", "12345", 7},
      {"README", ""},
      {std::string("a.t\nx\0junk", 10), "ab", 0xDEADBEEF},  // name ends at the NUL
      {"tab\there\\sky.\xE9", "c"},
  };
  const std::string bytes = testing::BuildPackage(entries);
  WriteFile(dir.File("p.dat"), bytes);
  const uint32_t data = testing::DirectoryEnd(entries);
  const auto at = [&](uint32_t offset) { return std::to_string(data + offset); };
  const auto result = RunBatch({"--list", "p.dat"}, dir.path());
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(result.Out,
            "Index\tEntry file\tStored name\tSize\tOffset\tReserved\n"
            "0\t00000000.tga\tgrass.tga\t5\t" +
                at(0) + "\t0x00000007\n" + "1\t00000001\tREADME\t0\t" + at(5) + "\t0x00000000\n" +
                "2\t00000002\ta.t\\x0Ax\t2\t" + at(5) + "\t0xDEADBEEF\n" +
                "3\t00000003.\\xE9\ttab\\x09here\\sky.\\xE9\t1\t" + at(7) + "\t0x00000000\n");
  EXPECT_EQ(testing::NamesIn(dir.path()), std::set<std::string>{"p.dat"});
  EXPECT_EQ(ReadFile(dir.File("p.dat")), bytes);

  // Several packages: each table under its path, with the entry files one extraction of
  // them all gives, a clash numbered as extraction numbers it.
  const std::vector<testing::TPackageEntry> q_entries = {{"x.wav", "w"}, {"y.tga", "t"}};
  WriteFile(dir.File("q.dat"), testing::BuildPackage(q_entries));
  const auto three = RunBatch({"--list", "q.dat", "q.dat", "p.dat"}, dir.path());
  const std::string header = "Index\tEntry file\tStored name\tSize\tOffset\tReserved\n";
  const auto q = [&](const std::string& wav, const std::string& tga) {
    const uint32_t end = testing::DirectoryEnd(q_entries);
    return header + "0\t" + wav + "\tx.wav\t1\t" + std::to_string(end) + "\t0x00000000\n" + "1\t" +
           tga + "\ty.tga\t1\t" + std::to_string(end + 1) + "\t0x00000000\n";
  };
  const std::string out = three.Out;
  EXPECT_EQ(out.substr(0, out.find("\np.dat:\n")), "q.dat:\n" + q("00000000.wav", "00000001.tga") +
                                                       "\nq.dat:\n" +
                                                       q("00000000_2.wav", "00000001_2.tga"));
  EXPECT_NE(out.find("\np.dat:\n" + header + "0\t00000000.tga\tgrass.tga\t"), std::string::npos)
      << out;
}

TEST(BatchCli, ListRefusesMalformedPackagesAsExtractionDoes) {
  TempDir dir;
  const std::string good = testing::BuildPackage({{"a.tga", "one"}, {"b.tga", "two"}});
  WriteFile(dir.File("cut.dat"), good.substr(0, good.size() - 1));  // b's data run past the end
  WriteFile(dir.File("short.dat"), good.substr(0, 10));             // the directory does
  // The head is 4 + 2 * (4 + 5 + 12) bytes, then a's 3 bytes and b's.
  const struct {
    const char* package;
    std::string err;
  } cases[] = {
      {"cut.dat",
       "skerrow-batch: Stream read error: cut.dat: the data of entry 1 (3 bytes at offset 49) run "
       "past the end of the file, which holds 51 bytes.\n"},
      {"short.dat",
       "skerrow-batch: Stream read error: short.dat: not a package: its directory lists 2 "
       "entries, the file holds 10 bytes.\n"},
      // The system's own words for a missing file follow.
      {"gone.dat", "skerrow-batch: Cannot open file gone.dat: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.package);
    const auto result = RunBatch({"--list", c.package}, dir.path());
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err.substr(0, c.err.size()), c.err);
    EXPECT_GT(result.Err.size(), std::string("skerrow-batch: Cannot open file gone.dat.\n").size());
  }
  EXPECT_EQ(testing::NamesIn(dir.path()), (std::set<std::string>{"cut.dat", "short.dat"}));
}

}  // namespace
}  // namespace skerrow
