// The run engine: a run over a list of input files of one kind, into an output folder. It is
// planned first (the paths checked, the result log's place worked out: nothing is written
// while planning), then carried out: each file is handed to its format's handler, a result log
// replayed line by line, and the result log of an extraction written at the end. What the run
// shows as it goes (status line, bars, report lines) goes to a TRunObserver. The window and
// skerrow-batch both run their runs here.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/handler_set.h"
#include "app/input_kind.h"
#include "app/kept_log.h"
#include "app/run_report.h"
#include "platform/error.h"
#include "platform/file_system.h"
#include "platform/text_lines.h"

namespace skerrow {

// What a run is asked to do: the files the input list holds (for project lists, the result
// logs they name) and the folder to write into, absolute.
struct TRunRequest {
  TInputKind Kind = TInputKind::kNone;
  std::vector<std::string> Files;
  std::string OutputDir;
  // An extraction may replace files of the output folder with other bytes without asking (the
  // window's user answered Replace, or --overwrite was given).
  bool Overwrite = false;
  // How many entry files an extraction writes at once (1: one after another). What is written
  // is the same whatever the number.
  int Jobs = 1;
};

// A run worked out before anything is written.
struct TRunPlan {
  TRunRequest Request;
  std::string ResultLog;        // where the result log goes; empty for a replay
  bool MakesOutputDir = false;  // the output folder does not exist yet: the run makes it
};

// How a run ended, when it was not by an error.
struct TRunResult {
  int FilesDone = 0;
  bool Stopped = false;   // Stop ended it before its last file (or line)
  std::string ResultLog;  // the result log written, if any
};

// The room of the blocks of one description that a run puts text into.
struct TDescriptionRoom {
  std::string Input;        // the result log that names it
  std::string Description;  // its path
  std::vector<TBlockRoom> Blocks;
};

// What the check of a run found: every problem of every input, and the room of every block a
// text goes into. For an extraction also the files of the output folder it would replace with
// other bytes (entry files, block text files, a file at the result log's place that is no result
// log), and what it keeps of the result log there (kept_log.h).
struct TRunCheck {
  TProblems Problems;
  std::vector<TDescriptionRoom> Room;
  std::vector<std::string> Replaced;
  TKeptLog KeptLog;
  int Errors() const { return ErrorCount(Problems); }
};

// An error that ended a run, after the run's report said so. what() is the error's whole
// message, with its file and the system's reason (FullMessage); File is the input file that
// failed (empty when the run failed outside a file: its check found problems, its output folder
// could not be made, or its result log could not be written). A run refused by its check
// carries the problems, and what() is the first of them (with how many more there are).
class TRunError : public Error {
 public:
  TRunError(const std::string& message, std::string file, TProblems problems = {},
            int loggedFiles = 0, std::vector<std::string> replaced = {})
      : Error(message),
        file_(std::move(file)),
        problems_(std::move(problems)),
        logged_files_(loggedFiles),
        replaced_(std::move(replaced)) {}
  const std::string& File() const { return file_; }
  const TProblems& Problems() const { return problems_; }
  // A run refused because it would replace files with other bytes, and was not allowed to: the
  // files.
  const std::vector<std::string>& Replaced() const { return replaced_; }
  // The input files finished before the failure that the result log written names (0: no log
  // was written).
  int LoggedFiles() const { return logged_files_; }
  // The status line's text for it: "Failed at menu.dat: Stream read error", and after a
  // failure with files finished before it "; result log of 1 file written".
  std::string StatusText() const;

 private:
  std::string file_;
  TProblems problems_;
  int logged_files_ = 0;
  std::vector<std::string> replaced_;
};

// What a run tells whoever started it, as it goes.
class TRunObserver {
 public:
  virtual ~TRunObserver() = default;
  // The status line as the handlers set it.
  virtual void StatusChanged(const std::string& text) = 0;
  // The per-file bar and the bar of the whole run.
  virtual void BarsChanged(const TProgressBar& file, const TProgressBar& total) = 0;
  // An input file is handed to its handler; it is done with (successfully).
  virtual void FileStarted(const std::string& path) = 0;
  virtual void FileFinished(const std::string& path) = 0;
  // A line of the run's report.
  virtual void ReportLine(const std::string& line) = 0;
  // Lets pending messages run: where a window stays live and Stop reaches the run.
  virtual void ProcessMessages() = 0;
  // The extraction would replace files in folder with other bytes: may it? Asked before
  // anything is written, unless the request allows it already; no: the run writes nothing.
  virtual bool ConfirmReplace(const std::string& folder, const std::vector<std::string>& files) {
    (void)folder;
    (void)files;
    return false;
  }
};

class TRunEngine : private THandlerHost {
 public:
  explicit TRunEngine(TFileSystem& files, THandlerSet& handlers = DefaultHandlers());
  TRunEngine(const TRunEngine&) = delete;
  TRunEngine& operator=(const TRunEngine&) = delete;

  // Checks what can be checked before anything is written: a path that a result log cannot
  // carry, a result log that would replace an input file. Raises the first problem. Writes
  // nothing: a missing output folder is made when the run is carried out.
  TRunPlan Plan(const TRunRequest& request) const;

  // Everything the run of the plan would find wrong in its inputs, found without writing
  // anything: every package, description, log, target text file and table, each problem with
  // its file, line and block; and the room of every block a text would go into. Relative paths
  // are taken against the output folder, as in the run (outside a run, where it exists).
  TRunCheck Check(const TRunPlan& plan);

  // Carries the plan out; a run is in progress until it returns. It checks every input first
  // and writes nothing when any is wrong; the report lists the problems and the room. An
  // extraction that would replace files with other bytes goes on only when the request or the
  // observer allows it. An error ends the run after the report said so, and is raised again as
  // a TRunError; an input file that fails still leaves the result log of the files finished.
  TRunResult Run(const TRunPlan& plan, TRunObserver& observer);

  // Stop: the run ends after the input file (in a replay, the source line) in hand.
  void RequestStop() { stop_requested_ = true; }
  bool StopRequested() const { return stop_requested_; }
  bool Running() const { return observer_ != nullptr; }

  // The lines the last run built for the result log, its own (the kept sections of an earlier
  // log go before them), also when the log was not written.
  const TResultLines& ResultLines() const { return result_lines_; }

  // The files a run of kind takes for the files chosen: a project list's result logs in the
  // place of the list (every list read, in order), the files themselves otherwise.
  static std::vector<std::string> RunFilesOf(TFileSystem& files, TInputKind kind,
                                             const std::vector<std::string>& chosen);
  static std::string ResultLogPath(const std::string& folder);

  // The closing messages of a run that ended without an error.
  static constexpr const char* kCompleteText = "Operation complete!";
  static constexpr const char* kStoppedText =
      "Operation stopped: the run ended after the file in hand.";

  // The clock that times a run for its report; tests may set their own.
  using TClock = std::chrono::steady_clock;
  std::function<TClock::time_point()> Clock = TClock::now;

 private:
  // THandlerHost, for the handlers.
  void SetStatus(const std::string& text) override;
  int ProgressPosition() const override { return file_bar_.Position; }
  void SetProgressPosition(int position) override;
  void SetProgressMax(int maximum) override;
  void ProcessMessages() override;

  int RunFiles(const TRunPlan& plan, TClock::time_point started);
  void RunFile(TInputKind kind, const std::string& path);
  void ReplayLog(const std::string& path);
  void CheckLog(const std::string& log, TRunCheck& check, TStringList& script);
  int RebuildSource(const TStringList& script, const std::string& source, int firstLine);
  int InsertSource(const std::string& description, int firstLine);
  [[noreturn]] void Refuse(const TRunCheck& check, const TRunPlan& plan,
                           TClock::time_point started);
  [[noreturn]] void RefuseReplacing(const TRunCheck& check, const TRunPlan& plan, double seconds);
  void SaveResultLog(const TRunPlan& plan);
  [[noreturn]] void Fail(const std::string& file, const std::string& message, int done,
                         const TRunPlan& plan, TClock::time_point started);
  void Report(const std::string& line);
  void ShowBars();
  double SecondsSince(TClock::time_point started) const;
  THandlerContext Context();

  TFileSystem& files_;
  THandlerSet& handlers_;
  TRunObserver* observer_ = nullptr;
  std::string output_dir_;
  int jobs_ = 1;
  TResultLines result_lines_;
  TWrittenEntries written_entries_;
  TSavedLines kept_log_;  // what the result log keeps of the one it replaces
  // The section file reader of the text handlers: it keeps the last description it read, and
  // writes it back when it opens the next one.
  TSectionReader sections_;
  TWorkDone done_;
  TRunReport report_;
  TProgressBar file_bar_;
  TProgressBar total_bar_;
  bool stop_requested_ = false;
  bool replay_cut_short_ = false;  // Stop ended the replay of the file in hand before its end
  // The lines of the run's first file as its check loaded them, when it is a log: nothing is
  // written between the check and that file's replay, which takes them up instead of reading
  // a long log a second time.
  std::string checked_log_;
  TStringList checked_script_;
  void DropCheckedScript() {
    checked_log_.clear();
    checked_script_ = TStringList();
  }
};

}  // namespace skerrow
