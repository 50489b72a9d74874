/*
 * Parses skerrow-batch's arguments into TBatchOptions, or into the message of the first usage
 * error it meets. One pass reads the flags and the valued options, and refuses a valued option
 * given twice. After that pass, help and version return at once, the file arguments are expanded,
 * and the options are checked against the mode: --list, --make-table, or a check or run. A run or
 * check without --kind takes its kind from the files' extensions. BatchUsage builds the help text
 * from the two parts below, with the system's Ctrl-C note between them.
 */
#include "cli/batch_options.h"

#include "cli/console.h"
#include "formats/entry_writers.h"
#include "platform/code_page.h"
#include "platform/paths.h"

namespace skerrow {

namespace {

// BatchUsageLines keeps this text only up to its first empty line, so the usage lines must stay
// first and unbroken.
const char* const kUsageHead =
    "Usage: skerrow-batch --out DIR [--kind dat|trc|lst|log] [--verbose] [--overwrite]\n"
    "                     [--jobs N] FILE...\n"
    "       skerrow-batch --check [--out DIR] [--kind dat|trc|lst|log] FILE...\n"
    "       skerrow-batch --list PACKAGE...\n"
    "       skerrow-batch --make-table CODETABLE [--code-page N] > TABLE.tbl\n"
    "\n"
    "Runs what the Skerrow window does for a list of input files of one kind: Add them, then\n"
    "Process into the output folder DIR (created with its parents when missing).\n"
    "\n"
    "  dat  packages: every entry to a file of its own, and DIR/result.log\n"
    "  trc  block description files: the executable's text to DIR, and DIR/result.log\n"
    "  log  result logs: rebuild the packages into DIR, or insert the edited text\n"
    "  lst  project lists: replay every result log they name, list after list\n"
    "\n"
    "Without --kind the kind comes from the files' extensions, which must agree.\n";

const char* const kUsageTail =
    "\n"
    "Every input is checked before anything is written: when any is wrong, nothing is written\n"
    "and every problem is listed with its file, line and block.\n"
    "\n"
    "An extraction that would replace files in DIR with other bytes (entry files, block text\n"
    "files: your edits) lists them and writes nothing, unless --overwrite is given. The result\n"
    "log in DIR keeps the sections of the sources that the run does not extract again.\n"
    "\n"
    "  --check    only check: list every problem of every input and how full the blocks that\n"
    "             text goes into are; write nothing (no folder, no result log, no .bak).\n"
    "             Relative paths in descriptions lead where the run's would: into --out DIR\n"
    "             (the current folder without it). Exit status 0 when nothing is wrong\n"
    "             (warnings are listed), 1 otherwise\n"
    "  --verbose  print the run's report to stderr: a line per file as it is done (what was\n"
    "             written where), then a closing line\n"
    "  --overwrite  let an extraction replace files in DIR that hold other bytes\n"
    "  --jobs N   write N entry files of a package at once (1: one after another; at most 8);\n"
    "             the files, the result log and the report are the same whatever N is.\n"
    "             Default: one per core\n"
    "  --list     print the directory of each package, one entry a line, tab-separated:\n"
    "             index, entry file name of an extraction, stored name, size, offset,\n"
    "             Reserved; writes nothing\n"
    "  --make-table CODETABLE  print the table file (.tbl) that says what the binary code\n"
    "             table CODETABLE says, its bytes read as Windows text of code page N; a code\n"
    "             that several characters map to keeps one of them, and stderr names the others\n"
    "  --code-page N  with --make-table: the code page the binary table was written for:\n"
    "             1250 Central European, 1251 Cyrillic, 1252 Western (the default),\n"
    "             1253 Greek, 1254 Turkish, 1257 Baltic\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "Exit status: 0 done, 1 an error (shown on stderr), 2 a usage error, 130 a run stopped\n"
    "by Ctrl-C before its last file.\n";

// The number an option's value gives: up to digits decimal digits and nothing else, else 0
// (which no code page and no number of jobs is).
int DecimalValue(const std::string& value, size_t digits) {
  // The digit limit keeps std::stoi within int: --code-page allows five digits and --jobs two; a
  // sign, a space or "1e3" gives 0.
  if (value.empty() || value.size() > digits ||
      value.find_first_not_of("0123456789") != std::string::npos) {
    return 0;
  }
  return std::stoi(value);
}

}  // namespace

std::string BatchUsage() {
  // The interrupt note sits between the list of kinds and the list of options.
  return std::string(kUsageHead) + kInterruptNote + kUsageTail;
}

std::string BatchUsageLines() {
  const std::string usage = kUsageHead;
  // find returns the first newline of the empty line; adding one keeps that newline, so the result
  // ends with the last usage line.
  return usage.substr(0, usage.find("\n\n") + 1);
}

TParsedOptions ParseBatchOptions(const std::vector<std::string>& args,
                                 const TFileExpansion& expand) {
  TBatchOptions options;
  bool out_given = false;
  bool kind_given = false;
  bool code_page_given = false;
  bool only_files = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and an empty argument are kept as files, not options.
    if (only_files || arg.empty() || arg[0] != '-' || arg == "-") {
      options.Files.push_back(arg);
    } else if (arg == "--") {
      only_files = true;
    } else if (arg == "--help" || arg == "-h") {
      options.Help = true;
    } else if (arg == "--version") {
      options.Version = true;
    } else if (arg == "--verbose" || arg == "-v") {
      options.Verbose = true;
    } else if (arg == "--overwrite") {
      options.Overwrite = true;
    } else if (arg == "--list") {
      options.List = true;
    } else if (arg == "--check") {
      options.Check = true;
    } else if (arg == "--out" || arg == "--kind" || arg == "--make-table" || arg == "--code-page" ||
               arg == "--jobs" || arg.rfind("--out=", 0) == 0 || arg.rfind("--kind=", 0) == 0 ||
               arg.rfind("--make-table=", 0) == 0 || arg.rfind("--code-page=", 0) == 0 ||
               arg.rfind("--jobs=", 0) == 0) {
      std::string value;
      const size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
      } else if (i + 1 < args.size()) {
        // The next argument is taken as the value even when it begins with '-', so "--out
        // --verbose" sets the folder to "--verbose".
        value = args[++i];
      } else {
        // A valued option given as the last argument, without '=', has nothing to read.
        return {std::nullopt, arg + " needs a value"};
      }
      // A second value would silently replace the first: a command line never drops one.
      if (arg.rfind("--make-table", 0) == 0) {
        if (!options.MakeTable.empty()) return {std::nullopt, "--make-table is given twice"};
        if (value.empty()) return {std::nullopt, "--make-table needs a code table"};
        options.MakeTable = value;
      } else if (arg.rfind("--code-page", 0) == 0) {
        if (code_page_given) return {std::nullopt, "--code-page is given twice"};
        // For example "1251" gives 1251, which IsOfferedCodePage then judges, while "123456" gives
        // 0.
        options.CodePage = DecimalValue(value, 5);
        if (!IsOfferedCodePage(options.CodePage)) {
          return {std::nullopt,
                  "unknown code page '" + value + "' (" + OfferedCodePagesText() + ")"};
        }
        code_page_given = true;
      } else if (arg.rfind("--jobs", 0) == 0) {
        // Jobs doubles as the given-twice marker: any value accepted below is at least 1, and 0 is
        // refused.
        if (options.Jobs != 0) return {std::nullopt, "--jobs is given twice"};
        options.Jobs = DecimalValue(value, 2);
        if (options.Jobs < 1 || options.Jobs > kMaxEntryJobs) {
          return {std::nullopt, "--jobs needs a number from 1 to " + std::to_string(kMaxEntryJobs) +
                                    ", not '" + value + "'"};
        }
      } else if (arg.rfind("--out", 0) == 0) {
        if (out_given) return {std::nullopt, "--out is given twice"};
        if (value.empty()) return {std::nullopt, "--out needs a folder"};
        options.OutputDir = value;
        out_given = true;
      } else {
        if (kind_given) return {std::nullopt, "--kind is given twice"};
        options.Kind = KindNamed(value);
        if (options.Kind == TInputKind::kNone) {
          return {std::nullopt, "unknown kind '" + value + "' (dat, trc, lst or log)"};
        }
        kind_given = true;
      }
    } else {
      return {std::nullopt, "unknown option " + arg};
    }
  }
  // Help and version skip the expansion and every combination check, so "--help --list" is
  // accepted as help.
  if (options.Help || options.Version) return {options, ""};
  // Expanding before the checks lets a pattern's matches count as files for --list and for telling
  // the kind; an exception from expand propagates out of the parser.
  if (expand) options.Files = expand(options.Files);
  if (code_page_given && options.MakeTable.empty()) {
    return {std::nullopt, "--code-page goes with --make-table only"};
  }
  if (options.List) {
    // --list takes nothing but packages; Jobs still 0 and MakeTable still empty show that those
    // options were not given.
    if (out_given || kind_given || options.Verbose || options.Overwrite || options.Jobs != 0 ||
        !options.MakeTable.empty()) {
      return {std::nullopt,
              "--list runs nothing: no --out, --kind, --verbose, --overwrite, --jobs or "
              "--make-table"};
    }
    if (options.Files.empty()) return {std::nullopt, "no packages to list"};
    return {options, ""};
  }
  if (!options.MakeTable.empty()) {
    // Kind is tested here rather than kind_given; the two agree, since a given kind that is kNone
    // was already refused.
    if (out_given || options.Kind != TInputKind::kNone || !options.Files.empty()) {
      return {std::nullopt, "--make-table takes one code table and nothing else"};
    }
    return {options, ""};
  }
  if (options.Check && options.List) return {std::nullopt, "--check and --list do not go together"};
  // A check writes nothing: its folder only says where relative paths lead, as in the run.
  if (options.Check && !out_given) options.OutputDir.assign(1, '.');
  if (!options.Check && !out_given) return {std::nullopt, "no output folder: give --out DIR"};
  if (options.Files.empty()) return {std::nullopt, "no input files"};
  // The first file's extension sets the kind and each later one must match it: a.dat and b.trc are
  // refused, while a.dat and b.dat give dat.
  if (options.Kind == TInputKind::kNone) {
    for (const auto& file : options.Files) {
      const TInputKind kind = KindOfExt(ExtractExt(file));
      if (kind == TInputKind::kNone) {
        return {std::nullopt, "cannot tell the kind of " + file + ": give --kind"};
      }
      if (options.Kind != TInputKind::kNone && kind != options.Kind) {
        return {std::nullopt, "the files are of different kinds: give --kind"};
      }
      options.Kind = kind;
    }
  }
  // Only a run or check with files, a folder and a single kind gets here.
  return {options, ""};
}

}  // namespace skerrow
