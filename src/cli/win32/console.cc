#include "cli/console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>

#include "cli/status_line.h"
#include "platform/pending_registry.h"

namespace skerrow {

namespace {

std::atomic<int> g_interrupts{0};

// The exit code of a program ended by a second Ctrl-C, as a shell reports one ended by SIGINT.
constexpr UINT kInterruptedExit = 130;

// Runs on a thread of its own that the system starts for each event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if ((event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) && g_interrupts.fetch_add(1) == 0) {
    return TRUE;  // the run stops after the file in hand
  }
  // A second interrupt, or the console closing, the user logging off, the system shutting
  // down: the program ends now (the system would end it anyway once this returns), leaving no
  // pending file behind.
  RemoveRegisteredPathsAndHold();
  ::TerminateProcess(::GetCurrentProcess(), kInterruptedExit);
  return TRUE;
}

}  // namespace

const char* const kInterruptNote =
    "Ctrl-C or Ctrl-Break stops after the file in hand (the result log still lists what was\n"
    "finished); a second one, or closing the console window, ends the program at once,\n"
    "leaving no temporary file.\n";

void InstallInterruptHandler() {
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

int ConsoleInterrupts() {
  return g_interrupts.load();
}

void PrepareConsoleOutput() {
  // The C runtime's streams are text by default: "\n" would go out as "\r\n".
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
  // A console shows the UTF-8 bytes as the names they are.
  ::SetConsoleOutputCP(CP_UTF8);
}

bool StatusLineShown() {
  HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  return error != INVALID_HANDLE_VALUE && ::GetConsoleMode(error, &mode);
}

// No escape sequence: a console that does not read them (an older one, or one that was not
// asked to) would show them as they stand. The line is written over instead, cut to the
// console's width.
void DrawStatusLine(const std::string& text, const std::string& previous) {
  CONSOLE_SCREEN_BUFFER_INFO info = {};
  int width = 80;
  if (::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &info)) {
    width = info.srWindow.Right - info.srWindow.Left + 1;
  }
  const std::string bytes = StatusLineOverwrite(text, previous, width);
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}

}  // namespace skerrow
