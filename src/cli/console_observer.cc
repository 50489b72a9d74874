/*
 * Shows an engine's run on the console. It keeps the latest status text and bar positions, redraws
 * the stderr status line only when its text changes, and turns the first Ctrl-C into a single stop
 * request.
 */
#include "cli/console_observer.h"

#include <iostream>

#include "cli/console.h"

namespace skerrow {

TConsoleObserver::TConsoleObserver(TRunEngine& engine, bool verbose)
    : engine_(engine), verbose_(verbose), show_status_(StatusLineShown()) {}

void TConsoleObserver::BarsChanged(const TProgressBar& file, const TProgressBar& total) {
  file_percent_ = file.Position;
  total_percent_ = total.Position;
}

void TConsoleObserver::ReportLine(const std::string& line) {
  last_line_ = line;
  if (!verbose_) return;
  ClearStatus();
  // The status line is cleared first so that the report line does not end up written onto it.
  std::cerr << line << std::endl;
}

void TConsoleObserver::ProcessMessages() {
  // stop_pressed_ ensures that later presses counted by ConsoleInterrupts request nothing more.
  if (ConsoleInterrupts() > 0 && !stop_pressed_) {
    stop_pressed_ = true;
    engine_.RequestStop();
    if (show_status_) {
      std::cerr << "\nStopping after the file in hand...\n";
      last_shown_.clear();  // the status line starts afresh below
    }
  }
  if (!show_status_) return;
  const std::string note = stop_pressed_ ? " (stopping after this file)" : "";
  const std::string shown = status_ + note + "  " + std::to_string(file_percent_) + "%  (run " +
                            std::to_string(total_percent_) + "%)";
  // Skipping an unchanged line avoids redrawing it on every pass of the message loop.
  if (shown == last_shown_) return;
  DrawStatusLine(shown, last_shown_);
  last_shown_ = shown;
}

void TConsoleObserver::ClearStatus() {
  if (show_status_ && !last_shown_.empty()) {
    DrawStatusLine(std::string(), last_shown_);
    last_shown_.clear();
  }
}

}  // namespace skerrow
