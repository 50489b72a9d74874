// skerrow.exe: the window in which a motocross game's files are taken apart and put back,
// native on Windows.
#include <windows.h>

#include <objbase.h>

#include <exception>

#include "app/error_display.h"
#include "app/main_form.h"
#include "app/window_arguments.h"
#include "win32/command_line.h"
#include "win32/main_window.h"
#include "win32/message_box.h"
#include "win32/wide_text.h"
#include "win32/win32_toolkit.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
  using skerrow::TWindowArguments;
  const TWindowArguments arguments = skerrow::ParseWindowArguments(
      skerrow::CommandLineArguments(), "skerrow.exe", skerrow::SystemFileSystem());
  if (arguments.Action != TWindowArguments::TAction::kOpen) {
    const bool error = arguments.Action == TWindowArguments::TAction::kUsageError;
    skerrow::ShowCommandLineText(arguments.Text, error);
    return error ? 2 : 0;
  }
  // The folder chooser's shell browser needs COM on this thread.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  try {
    skerrow::TWin32Toolkit toolkit;
    skerrow::TWin32Window window(toolkit);
    ShowWindow(window.Handle(), show);
    UpdateWindow(window.Handle());
    // Files from the command line ("Open with", a double-click on an associated file, files
    // dropped onto skerrow.exe in Explorer) go in as a drop: a refusal shows over the window.
    if (!arguments.Files.empty()) window.AddFiles(arguments.Files);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (window.PreTranslate(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  } catch (const std::exception& error) {
    // Outside any command: shown as the error display shows it, then the program ends.
    skerrow::ShowMessageBox(nullptr, skerrow::Widen(skerrow::TMainForm::kTitle),
                            skerrow::Widen(skerrow::ErrorDisplayText(error)), MB_OK | MB_ICONERROR);
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return 0;
}
