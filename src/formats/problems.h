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

  // "menus.txt:4: Block#0: 40 bytes, the block holds 32 (8 over)": the file's name, its line,
  // the block and what is wrong, each where there is one; a warning says so first.
  std::string Text() const;
  bool IsError() const { return Severity == Kind::kError; }
};

using TProblems = std::vector<TProblem>;

// How many of problems are errors.
int ErrorCount(const TProblems& problems);

}  // namespace skerrow
