// What the console does differently on each system: how Ctrl-C reaches the program, whether
// stderr is a terminal that can carry a status line, and how the output keeps its bytes.
#pragma once

#include <string>

namespace skerrow {

// Makes the first Ctrl-C (or, on Windows, Ctrl-Break) a request to stop that ConsoleInterrupts()
// counts; a second one, or the system ending the program (SIGTERM, SIGHUP; closing the console
// window, logging off, shutting down), ends the program at once.
void InstallInterruptHandler();

// What --help says about Ctrl-C and the other ways the system ends the program, in the
// system's own words: one or more lines, each ending in a line break.
extern const char* const kInterruptNote;

// How many times Ctrl-C was pressed since InstallInterruptHandler().
int ConsoleInterrupts();

// stdout and stderr write their bytes as they are (no line ends changed), in UTF-8.
void PrepareConsoleOutput();

// stderr is a terminal or console that can carry a status line.
bool StatusLineShown();

// Draws text on stderr as the status line in place of previous, the one drawn before; an empty
// text takes the line away. A terminal erases with its own sequence; the Windows console,
// which may show such a sequence as it stands, is written over with blanks.
void DrawStatusLine(const std::string& text, const std::string& previous);

}  // namespace skerrow
