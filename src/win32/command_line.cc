#include "win32/command_line.h"

#include <windows.h>

#include <shellapi.h>

#include "app/main_form.h"
#include "win32/message_box.h"
#include "win32/wide_text.h"

namespace skerrow {

std::vector<std::string> CommandLineArguments() {
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return args;
  for (int i = 1; i < count; ++i) args.push_back(NarrowText(wide[i]));
  LocalFree(wide);
  return args;
}

namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

bool WriteToConsole(HANDLE console, const std::string& text) {
  const std::wstring wide = Widen(text);
  DWORD written = 0;
  return WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) !=
         0;
}

}  // namespace

void ShowCommandLineText(const std::string& text, bool error) {
  // Redirected (skerrow.exe --version > v.txt, or a pipe): the bytes as they are.
  const HANDLE standard = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (standard != nullptr && standard != INVALID_HANDLE_VALUE &&
      GetFileType(standard) != FILE_TYPE_UNKNOWN) {
    if (IsConsole(standard)) {
      if (WriteToConsole(standard, text)) return;
    } else {
      DWORD written = 0;
      if (WriteFile(standard, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
        return;
      }
    }
  }
  // Typed in cmd or PowerShell: a window program gets no console, but may write to the one
  // it was started from. The shell does not wait for it and has shown its prompt already,
  // so the text starts on a line of its own.
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    bool written = false;
    if (console != INVALID_HANDLE_VALUE) {
      written = WriteToConsole(console, "\n" + text);
      CloseHandle(console);
    }
    FreeConsole();
    if (written) return;
  }
  ShowMessageBox(nullptr, Widen(TMainForm::kTitle), Widen(text),
                 MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

}  // namespace skerrow
