#include "cli/console.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

namespace skerrow {

namespace {

std::atomic<int> g_interrupts{0};

void OnInterrupt(int) {
  if (g_interrupts.fetch_add(1) >= 1) ::_exit(130);
}

}  // namespace

void InstallInterruptHandler() {
  struct sigaction action = {};
  action.sa_handler = OnInterrupt;
  action.sa_flags = SA_RESTART;  // a read or open in progress goes on; the run stops after it
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
}

int ConsoleInterrupts() {
  return g_interrupts.load();
}

void PrepareConsoleOutput() {}  // POSIX output is bytes already

bool StatusLineShown() {
  return ::isatty(STDERR_FILENO) == 1;
}

}  // namespace skerrow
