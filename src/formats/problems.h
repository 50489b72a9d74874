// A problem found in an input before anything is written: the file it lies in, its line, the
// block, and what is wrong. A check lists every problem it finds rather than stopping at the
// first; a warning is listed but does not keep a run from writing.
#pragma once

#include <string>
#include <vector>

namespace skerrow {

struct TProblem {
  enum class Kind { kError, kWarning };
  Kind Severity = Kind::kError;
  std::string File;   // the file it lies in; empty when the text says it all
  int Line = 0;       // the line in File, from 1; 0 for the file as a whole
  std::string Block;  // "Block#3", or empty
  std::string What;
  // Where the file was met: the run's input file, and the source (package or description) of a
  // result log's line that led to it. A run fills them in.
  std::string Input;
  std::string Source;

  // "result.log: menus.trc: menus.txt:4: Block#0: 40 bytes, the block holds 32 (8 over)": the
  // names of the input, the source and the file, the file's line, the block and what is wrong,
  // each where there is one (a name given twice is said once); a warning says so.
  std::string Text() const;
  bool IsError() const { return Severity == Kind::kError; }

  static TProblem Of(std::string file, int line, std::string block, std::string what,
                     Kind severity = Kind::kError) {
    TProblem problem;
    problem.Severity = severity;
    problem.File = std::move(file);
    problem.Line = line;
    problem.Block = std::move(block);
    problem.What = std::move(what);
    return problem;
  }
};

using TProblems = std::vector<TProblem>;

// How many of problems are errors.
int ErrorCount(const TProblems& problems);

}  // namespace skerrow
