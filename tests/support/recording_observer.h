// A run observer that records what a run showed: status texts, the bars at every "let pending
// messages run", the report's lines; and can act (press Stop, say) whenever messages run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/run_engine.h"

namespace skerrow::testing {

class TRecordingObserver : public TRunObserver {
 public:
  std::vector<std::string> Statuses;
  std::vector<int> FileBarAtMessages;   // the per-file bar at each ProcessMessages
  std::vector<int> TotalBarAtMessages;  // the run's bar at each ProcessMessages
  std::vector<std::string> Started;
  std::vector<std::string> Finished;
  std::vector<std::string> Lines;
  TProgressBar FileBar;
  TProgressBar TotalBar;
  std::function<void()> OnProcessMessages;

  void StatusChanged(const std::string& text) override { Statuses.push_back(text); }
  void BarsChanged(const TProgressBar& file, const TProgressBar& total) override {
    FileBar = file;
    TotalBar = total;
  }
  void FileStarted(const std::string& path) override { Started.push_back(path); }
  void FileFinished(const std::string& path) override { Finished.push_back(path); }
  void ReportLine(const std::string& line) override { Lines.push_back(line); }
  void ProcessMessages() override {
    FileBarAtMessages.push_back(FileBar.Position);
    TotalBarAtMessages.push_back(TotalBar.Position);
    if (OnProcessMessages) OnProcessMessages();
  }
};

}  // namespace skerrow::testing
