// The kinds of input file a run takes: the open dialog's filter for each, the name the command
// line gives it, and the format name its run writes into the result log. One row a kind, in the
// order of the open dialog's filter list.
#pragma once

#include <array>
#include <string>

namespace skerrow {

enum class TInputKind {
  kNone,     // no Add confirmed yet
  kPackage,  // packages (.dat): extracted
  kText,     // block description files (.trc): their executable's text extracted
  kList,     // project lists (.lst): every result log they name replayed
  kLog,      // result logs (.log): replayed
};

struct TInputKindRow {
  TInputKind Kind;
  const char* Name;        // on the command line, and the extension without its dot
  const char* FilterText;  // the open dialog's filter
  const char* Pattern;     // "*" + the extension
  const char* FormatName;  // after "#Format: " in the result log; empty for the replays
  const char* One;         // what the input list holds, counted: "1 package"
  const char* Many;        // "3 packages"
};

inline constexpr std::array<TInputKindRow, 4> kInputKinds = {{
    {TInputKind::kPackage, "dat", "Motocross packages (*.dat)", "*.dat", "DAT", "package",
     "packages"},
    {TInputKind::kText, "trc", "EXE Text (*.trc)", "*.trc", "TRC", "block description",
     "block descriptions"},
    {TInputKind::kList, "lst", "Project list files (*.lst)", "*.lst", "", "result log",
     "result logs"},
    {TInputKind::kLog, "log", "Log files (*.log)", "*.log", "", "result log", "result logs"},
}};

// The row of kind; kNone has none and gives nullptr.
const TInputKindRow* InputKindRow(TInputKind kind);

// The kind of the open dialog's filter at position (from 1); out-of-range positions give the
// first filter's kind.
TInputKind KindAtFilter(int filterPosition);

// The filter position (from 1) of kind, or 0.
int FilterPositionOf(TInputKind kind);

// The kind whose extension ext is (dot included, any letter case: ".DAT" is a package), or
// kNone.
TInputKind KindOfExt(const std::string& ext);

// The kind named name on the command line ("dat", "trc", "lst", "log"; any letter case), or
// kNone.
TInputKind KindNamed(const std::string& name);

// Runs of packages and descriptions write a result log; replays write none.
inline bool WritesResultLog(TInputKind kind) {
  return kind != TInputKind::kLog && kind != TInputKind::kList;
}

}  // namespace skerrow
