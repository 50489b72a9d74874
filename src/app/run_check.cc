// The check of a run: every input read as its handler would read it, nothing written.
#include "app/log_walk.h"
#include "app/run_engine.h"
#include "formats/format_handlers.h"
#include "platform/error_reasons.h"
#include "platform/paths.h"

namespace skerrow {

TRunCheck TRunEngine::Check(const TRunPlan& plan) {
  // Outside a run, relative paths are taken against the output folder as the run would take
  // them, where that folder is there; the working folder is given back afterwards.
  std::string working;
  if (!Running() && files_.IsFolder(plan.Request.OutputDir)) {
    working = files_.WorkingFolder();
    (void)files_.SetWorkingFolder(plan.Request.OutputDir);
  }
  struct TBack {
    TFileSystem& Files;
    const std::string& Folder;
    ~TBack() {
      if (!Folder.empty()) (void)Files.SetWorkingFolder(Folder);
    }
  } back{files_, working};

  // Rebuilt packages go into the output folder: the check looks at where they would go.
  output_dir_ = plan.Request.OutputDir;
  DropCheckedScript();
  TRunCheck check;
  // An extraction's result log keeps the sections of the other sources of the log there, whose
  // entry files stay taken: the entry files this run writes are planned after them.
  TWrittenEntries planned;
  if (!plan.ResultLog.empty()) {
    check.KeptLog = KeptResultLog(files_, plan.ResultLog, output_dir_, plan.Request.Files);
    planned = check.KeptLog.Entries;
  }
  for (const std::string& file : plan.Request.Files) {
    const size_t before = check.Problems.size();
    // What an input would replace is looked for only where it has no problem: a run with one
    // writes nothing anyway.
    const auto findReplaced = [&](auto find) {
      if (check.Problems.size() > before) return;
      try {
        find();
      } catch (const Error& error) {
        check.Problems.push_back(TProblem::Of("", 0, "", FullMessage(error)));
      }
    };
    switch (plan.Request.Kind) {
      case TInputKind::kPackage:
        handlers_.CheckPackage(files_, file, check.Problems);
        findReplaced([&] {
          handlers_.FindReplacedEntryFiles(files_, file, output_dir_, planned, check.Replaced);
        });
        break;
      case TInputKind::kText:
        handlers_.CheckExtraction(files_, file, check.Problems);
        findReplaced(
            [&] { handlers_.FindReplacedBlockText(files_, file, output_dir_, check.Replaced); });
        break;
      case TInputKind::kLog:
      case TInputKind::kList: {
        TStringList script;
        CheckLog(file, check, script);
        if (Running() && &file == &plan.Request.Files.front()) {
          checked_log_ = file;
          checked_script_ = std::move(script);
        }
        break;
      }
      case TInputKind::kNone:
        break;
    }
    for (size_t i = before; i < check.Problems.size(); ++i) check.Problems[i].Input = file;
  }
  if (check.KeptLog.ReplacesOther) check.Replaced.push_back(plan.ResultLog);
  return check;
}

void TRunEngine::CheckLog(const std::string& log, TRunCheck& check, TStringList& script) {
  TProblems& problems = check.Problems;
  if (log.empty()) {
    // A blank line of a project list: the system's text with the empty path, and why.
    problems.push_back(TProblem::Of(
        "", 0, "", "Cannot open file : a blank line of the project list names no result log"));
    return;
  }
  try {
    script.LoadFromFile(files_, log);
  } catch (const Error& error) {
    problems.push_back(TProblem::Of("", 0, "", FullMessage(error)));
    return;
  }
  TLogWalk walk;
  walk.OnSource = [&](TReplayFormat format, const std::string& source, int line, int next) {
    if (source.empty()) {
      problems.push_back(TProblem::Of(log, line + 1, "", "the source line names no file"));
      return next;
    }
    const size_t before = problems.size();
    int resume = next;
    try {
      if (format == TReplayFormat::kPackage) {
        const std::unique_ptr<TFileStream> package = files_.OpenIfExists(source);
        if (!package) ThrowCannotOpen(source, reasons::kNoSuchFile);
        const int64_t entries = handlers_.CheckRebuild(*package);
        resume = static_cast<int>(std::min<int64_t>(next + entries, INT32_MAX));
        if (next + entries > script.Count()) {
          // The rebuild would run out of entry lines here.
          problems.push_back(TProblem::Of(
              log, script.Count() + 1, "",
              "List index out of bounds (" + std::to_string(script.Count()) +
                  "): the package has " + std::to_string(entries) + " entries, and " +
                  std::to_string(script.Count() - next) + " entry lines follow its source line"));
        }
        const std::string output = JoinPath(output_dir_, FileNamePart(source));
        if (files_.IsFolder(output) || files_.SameFile(output, source)) {
          problems.push_back(TProblem::Of(
              "", 0, "",
              "Cannot create file " + output + ": " +
                  (files_.IsFolder(output) ? kFolderStandsThere : kReplacesOwnSource)));
        }
      } else {
        std::vector<TBlockRoom> room;
        handlers_.CheckInsertion(files_, source, problems, room);
        if (!room.empty()) check.Room.push_back({log, source, std::move(room)});
      }
    } catch (const Error& error) {
      problems.push_back(TProblem::Of("", 0, "", FullMessage(error)));
    }
    for (size_t i = before; i < problems.size(); ++i) problems[i].Source = source;
    return resume;
  };
  if (!WalkLog(script, walk)) {
    problems.push_back(
        TProblem::Of(log, 0, "", "nothing to replay: no line is a #Format: or #Source: line"));
  }
}

}  // namespace skerrow
