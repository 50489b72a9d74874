// The main window on Win32: TMainForm's controls as native controls, laid out as the window is
// designed and scaled to the monitor's DPI. Controls show what the models hold; every click,
// key and drop goes to TMainForm. No behaviour of the window lives here.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "app/commands.h"
#include "app/handler_set.h"
#include "app/main_form.h"
#include "win32/shortcuts.h"
#include "win32/tool_bar.h"

namespace skerrow {

class TWin32Toolkit;

class TWin32Window {
 public:
  // Control identifiers. A command's is kIdFirstCommand + its place in kCommands, and its
  // button (tool button or push button) has the same.
  enum : int {
    kIdFirstCommand = 101,
    kIdAddLog = kIdFirstCommand,
    kIdSaveList,
    kIdRemLog,
    kIdClearAll,
    kIdCheck,
    kIdProcess,
    kIdExit,
    kIdSaveLog,
    kIdStop,
    kIdToolBar = 120,
    kIdLogList,
    kIdResults,
    kIdGroupBox,
    kIdCurrentMessage,
    kIdExtracted,
    kIdProgress,
    kIdTotal,
    kIdListKind,
  };

  TWin32Window(TWin32Toolkit& toolkit, THandlerSet& handlers = DefaultHandlers());
  ~TWin32Window();
  TWin32Window(const TWin32Window&) = delete;
  TWin32Window& operator=(const TWin32Window&) = delete;

  TMainForm& Form() { return form_; }
  HWND Handle() const { return window_; }
  HWND Control(int id) const { return GetDlgItem(window_, id); }
  bool Destroyed() const { return window_ == nullptr; }
  // Adds files as a drop onto the window does (the files given on the command line).
  void AddFiles(const std::vector<std::string>& files);

  // The window's keys before any control sees them: the shortcuts, Delete on the list, and
  // Tab between the controls. True when the message was handled.
  bool PreTranslate(MSG& message);
  // Handles every message already waiting, then returns at once; a WM_QUIT is put back for
  // the main loop.
  void PumpWaitingMessages();

  // Makes every control show its model. Runs after every command, whenever pending messages
  // are let run, and before any modal dialog or box is shown.
  void SyncFromModels();
  void FocusList();
  void Destroy();

  // What the list holds, shown at the right end of the tool bar.
  HWND ListKindLabel() const { return list_kind_; }
  // The input list's tooltip, which shows the whole path of the item under the mouse.
  HWND ListToolTip() const { return tooltip_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR id, DWORD_PTR data);
  static LRESULT CALLBACK ResultsProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR data);
  // Gives the keyboard back to the control that last had it, or to the list.
  void RestoreFocus();
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  void CreateControls();
  void CreateToolTips();
  void ApplyDpi(UINT dpi);
  int Scale(int pixels) const { return MulDiv(pixels, static_cast<int>(dpi_), 96); }

  void Command(int id);
  void Run(void (TMainForm::*command)());
  static const TCommand* CommandOfId(int id);
  void DropFiles(HDROP drop);
  void ListSelectionChanged();
  void ResultsChanged();
  void DrawListItem(const DRAWITEMSTRUCT& item) const;
  LRESULT Notify(const NMHDR& header);

  void SyncList();
  void SyncResults();
  void SyncLabel(int id, const std::string& caption, int maxWidth);
  void SyncBar(int id, const TProgressBar& model);

  TWin32Toolkit& toolkit_;
  TMainForm form_;
  HWND window_ = nullptr;
  TToolBar tool_bar_;
  HWND tooltip_ = nullptr;
  HWND last_focus_ = nullptr;  // the control that had the keyboard when the window was left
  TShortcuts shortcuts_;
  HWND list_kind_ = nullptr;
  HFONT font_ = nullptr;
  UINT dpi_ = 96;

  std::vector<std::string> shown_items_;  // the list items the control shows
  std::string shown_results_;             // the results text the pane shows
  std::wstring tooltip_text_;             // the list tooltip's text while it is shown
  int tooltip_item_ = -1;
  bool syncing_ = false;  // controls are being set from the models
};

// The identifiers follow the table of commands.
static_assert(TWin32Window::kIdAddLog == TWin32Window::kIdFirstCommand + CommandIndex("BAddLog"));
static_assert(TWin32Window::kIdSaveList ==
              TWin32Window::kIdFirstCommand + CommandIndex("BSaveList"));
static_assert(TWin32Window::kIdRemLog == TWin32Window::kIdFirstCommand + CommandIndex("BRemLog"));
static_assert(TWin32Window::kIdClearAll ==
              TWin32Window::kIdFirstCommand + CommandIndex("BClearAll"));
static_assert(TWin32Window::kIdCheck == TWin32Window::kIdFirstCommand + CommandIndex("BCheck"));
static_assert(TWin32Window::kIdProcess == TWin32Window::kIdFirstCommand + CommandIndex("BProcess"));
static_assert(TWin32Window::kIdExit == TWin32Window::kIdFirstCommand + CommandIndex("BExit"));
static_assert(TWin32Window::kIdSaveLog == TWin32Window::kIdFirstCommand + CommandIndex("SaveLog"));
static_assert(TWin32Window::kIdStop == TWin32Window::kIdFirstCommand + CommandIndex("Stop"));
static_assert(TWin32Window::kIdStop < TWin32Window::kIdToolBar);

}  // namespace skerrow
