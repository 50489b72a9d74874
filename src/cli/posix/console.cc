#include "cli/console.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>

#include "platform/pending_registry.h"

namespace skerrow {

namespace {

std::atomic<int> g_interrupts{0};

// The first Ctrl-C asks to stop; the second ends the program, as SIGTERM and SIGHUP do, without
// leaving a pending file behind (exit status 128 + the signal).
void OnInterrupt(int signal) {
  if (g_interrupts.fetch_add(1) >= 1) EndBySignal(signal);
}

void OnEndingSignal(int signal) {
  EndBySignal(signal);
}

}  // namespace

const char* const kInterruptNote =
    "Ctrl-C stops after the file in hand (the result log still lists what was finished);\n"
    "a second Ctrl-C, SIGTERM or SIGHUP ends the program at once, leaving no temporary file.\n";

void InstallInterruptHandler() {
  struct sigaction action = {};
  action.sa_handler = OnInterrupt;
  action.sa_flags = SA_RESTART;  // a read or open in progress goes on; the run stops after it
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  action.sa_handler = OnEndingSignal;
  for (const int signal : {SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

int ConsoleInterrupts() {
  return g_interrupts.load();
}

void PrepareConsoleOutput() {}  // POSIX output is bytes already

bool StatusLineShown() {
  return ::isatty(STDERR_FILENO) == 1;
}

void DrawStatusLine(const std::string& text, const std::string&) {
  std::fprintf(stderr, "\r\033[K%s", text.c_str());
  std::fflush(stderr);
}

}  // namespace skerrow
