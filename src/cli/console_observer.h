// A run shown on the console: the status line and the bars on stderr when it is a terminal,
// the run's report on stderr with --verbose, and Ctrl-C as the Stop button.
#pragma once

#include <string>

#include "app/run_engine.h"

namespace skerrow {

class TConsoleObserver : public TRunObserver {
 public:
  TConsoleObserver(TRunEngine& engine, bool verbose);

  void StatusChanged(const std::string& text) override { status_ = text; }
  void BarsChanged(const TProgressBar& file, const TProgressBar& total) override;
  void FileStarted(const std::string&) override {}
  void FileFinished(const std::string&) override {}
  void ReportLine(const std::string& line) override;
  void ProcessMessages() override;

  // Takes the status line off the terminal before other output.
  void ClearStatus();
  // The run's last report line: its closing line once it has ended.
  const std::string& LastReportLine() const { return last_line_; }

 private:
  TRunEngine& engine_;
  bool verbose_;
  bool show_status_;
  bool stop_pressed_ = false;
  std::string status_;
  int file_percent_ = 0;
  int total_percent_ = 0;
  std::string last_shown_;
  std::string last_line_;
};

}  // namespace skerrow
