/*
 * Hosts the program's main window natively on Windows by mirroring a TMainForm into Win32
 * controls: a tool bar, an owner-drawn multi-select input list, a rich-edit report pane, two
 * labels, two buttons and two progress bars. User actions go one way into the form. Commands
 * arrive by id through CommandOfId and Run, and selections and pane edits through
 * ListSelectionChanged and ResultsChanged. After each action, SyncFromModels pushes the form back
 * into the controls, writing only what differs from shown_items_, shown_results_ and the controls'
 * own text. The syncing_ flag keeps notifications raised by that push from being read back into
 * the form. Every place is passed through Scale, and ApplyDpi lays the whole window out again on
 * WM_DPICHANGED.
 */
#include "win32/main_window.h"

#include <commctrl.h>
#include <richedit.h>
#include <shellapi.h>

#include <algorithm>

#include "app/view_rules.h"
#include "app/window_layout.h"
#include "platform/error.h"
#include "win32/list_box_text.h"
#include "win32/menu_bar.h"
#include "win32/resources.h"
#include "win32/shortcuts.h"
#include "win32/tool_bar.h"
#include "win32/wide_text.h"
#include "win32/win32_toolkit.h"

namespace skerrow {

namespace {

// Registered by the first window's constructor; CreateWindowExW finds the class by this name.
constexpr wchar_t kClassName[] = L"SkerrowMainForm";

using namespace window_layout;

// A control id with its unscaled rectangle; ApplyDpi scales each field before placing the control.
struct TPlace {
  int Id;
  TRect Rect;  // in the window
};

// Where the fixed-size controls sit. The labels (Rect.Height 0) are as wide as their text, up to
// Rect.Width where one is given; their left and top are fixed.
constexpr TPlace kPlaces[] = {
    {TWin32Window::kIdLogList, kLogList},       {TWin32Window::kIdResults, kResults},
    {TWin32Window::kIdGroupBox, kGroupBox},     {TWin32Window::kIdSaveLog, InWindow(kSaveLog)},
    {TWin32Window::kIdStop, InWindow(kStop)},   {TWin32Window::kIdProgress, InWindow(kProgress)},
    {TWin32Window::kIdTotal, InWindow(kTotal)},
};
// Kept apart from kPlaces because ApplyDpi only moves these; SyncLabel gives them their size from
// their text.
constexpr TPlace kLabels[] = {
    {TWin32Window::kIdCurrentMessage, InWindow(kCurrentMessage)},
    {TWin32Window::kIdExtracted, InWindow(kExtracted)},
};

// The monitor's DPI for the window; GetDpiForWindow exists from Windows 10 on.
UINT WindowDpi(HWND window) {
  using TGetDpiForWindow = UINT(WINAPI*)(HWND);
  // Looked up once at run time, so the program still starts where user32.dll lacks the function.
  // The cast goes through a plain function pointer type to convert GetProcAddress's result.
  static const auto getDpi = reinterpret_cast<TGetDpiForWindow>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (getDpi != nullptr) return getDpi(window);
  // Fallback: the screen's vertical DPI, one value for every window.
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return static_cast<UINT>(dpi);
}

// The DPI the system font metrics are given in, which ApplyDpi scales from. A zero reading counts
// as 96, so MulDiv never divides by zero.
UINT SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return static_cast<UINT>(dpi > 0 ? dpi : 96);
}

// Sized with room for the terminating NUL the API writes, then cut to the count actually copied,
// so the result holds no NUL.
std::wstring WindowText(HWND control) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The pane ends its paragraphs with CR (or CR LF); the model holds LF.
std::string PaneToModel(const std::wstring& pane) {
  // For example, L"a\r\nb\rc" becomes "a\nb\nc": a CR LF pair is one break, and so is a lone CR.
  std::wstring text;
  text.reserve(pane.size());
  for (size_t i = 0; i < pane.size(); ++i) {
    if (pane[i] == L'\r') {
      if (i + 1 < pane.size() && pane[i + 1] == L'\n') ++i;
      text += L'\n';
    } else {
      text += pane[i];
    }
  }
  return NarrowText(text);
}

// Each LF gets a CR in front unless one is already there: "a\nb" shows as "a\r\nb", and "a\r\nb"
// stays as it is.
std::wstring ModelToPane(const std::string& model) {
  std::wstring text;
  for (wchar_t c : Widen(model)) {
    if (c == L'\n' && (text.empty() || text.back() != L'\r')) text += L'\r';
    text += c;
  }
  return text;
}

}  // namespace

// The order of steps matters. The class is registered and the rich-edit library loaded before any
// control is made. The window is laid out for its monitor before it is centred. FormCreate runs
// only once every control exists and is placed.
TWin32Window::TWin32Window(TWin32Toolkit& toolkit, THandlerSet& handlers)
    : toolkit_(toolkit), form_(toolkit, handlers), shortcuts_(kIdFirstCommand) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // A function-local static: only the first window registers the class, and a failed registration
  // stays failed for every later window.
  static const bool registered = [instance] {
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = &TWin32Window::WindowProc;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(SKERROW_ICON));
    window_class.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(SKERROW_ICON),
                                                         IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                         GetSystemMetrics(SM_CYSMICON), 0));
    window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    // The system-colour brush convention: a colour index plus one, passed as an HBRUSH.
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = kClassName;
    return RegisterClassExW(&window_class) != 0;
  }();
  if (!registered) throw Error("Cannot register the window class");

  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_BAR_CLASSES | ICC_PROGRESS_CLASS |
                                                         ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  // Loaded once and never freed, because MSFTEDIT_CLASS, which the results pane is created from,
  // exists only while this library is loaded.
  static const HMODULE rich_edit = LoadLibraryW(L"Msftedit.dll");
  if (rich_edit == nullptr) throw Error("Cannot load Msftedit.dll");

  // Attached before the window exists and detached again if creation fails; the destructor also
  // detaches it.
  toolkit_.Attach(this);
  // A fixed frame with a close box only.
  window_ = CreateWindowExW(WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES, kClassName,
                            Widen(TMainForm::kTitle).c_str(),
                            WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT,
                            TMainForm::kClientWidth, TMainForm::kClientHeight, nullptr,
                            CreateMenuBar(kIdFirstCommand), instance, this);
  if (window_ == nullptr) {
    toolkit_.Attach(nullptr);
    throw Error("Cannot create the window");
  }
  // Controls are created at zero size. ApplyDpi then gives them their font and places, and sets
  // the frame size for the window's DPI.
  CreateControls();
  ApplyDpi(WindowDpi(window_));

  // Placed at the centre of the desktop's work area.
  RECT frame;
  // Centring, for example: a 600×400 frame in a 1920×1040 work area at 0,0 goes to 660,320.
  GetWindowRect(window_, &frame);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof(monitor);
  // With MONITOR_DEFAULTTOPRIMARY, a window that is on no monitor is still centred, on the primary
  // one.
  GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  SetWindowPos(window_, nullptr,
               work.left + (work.right - work.left - (frame.right - frame.left)) / 2,
               work.top + (work.bottom - work.top - (frame.bottom - frame.top)) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

  // One sync after FormCreate shows the form's starting state before the list takes the focus.
  form_.FormCreate();
  SyncFromModels();
  SetFocus(Control(kIdLogList));
}

// FormDestroy runs while the window and its controls still exist. The font is deleted only after
// DestroyWindow, once no control uses it.
TWin32Window::~TWin32Window() {
  form_.FormDestroy();
  if (window_ != nullptr) DestroyWindow(window_);
  if (font_ != nullptr) DeleteObject(font_);
  toolkit_.Attach(nullptr);
}

// make creates a visible child of the main window at zero size. The id goes in the HMENU slot,
// where Windows takes a child's control id, and WM_COMMAND reports it back in LOWORD(wParam).
void TWin32Window::CreateControls() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  const auto make = [this, instance](DWORD exStyle, const wchar_t* className, const wchar_t* text,
                                     DWORD style, int id) {
    return CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                           window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
                           nullptr);
  };
  tool_bar_.Create(window_, kIdToolBar, kIdFirstCommand);
  // What the list holds, at the right end of the tool bar.
  list_kind_ = CreateWindowExW(
      0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_RIGHT | SS_CENTERIMAGE | SS_NOPREFIX, 0, 0,
      0, 0, tool_bar_.Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdListKind)),
      instance, nullptr);
  // Owner-drawn with its strings kept, so WM_DRAWITEM draws each item from its stored text.
  // LBS_NOINTEGRALHEIGHT keeps the list at exactly the height ApplyDpi gives it.
  make(WS_EX_CLIENTEDGE, L"LISTBOX", nullptr,
       WS_TABSTOP | WS_VSCROLL | LBS_EXTENDEDSEL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
           LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
       kIdLogList);
  // Subclassed so it can follow the item under the mouse for the tooltip. This object is the
  // reference data that ListProc reads back.
  SetWindowSubclass(Control(kIdLogList), &TWin32Window::ListProc, 1,
                    reinterpret_cast<DWORD_PTR>(this));

  HWND results = make(WS_EX_CLIENTEDGE, MSFTEDIT_CLASS, nullptr,
                      WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN |
                          ES_DISABLENOSCROLL | ES_NOHIDESEL,
                      kIdResults);
  // What the pane shows is what Save results writes: plain text, no pasted formatting.
  SendMessageW(results, EM_SETTEXTMODE, TM_PLAINTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE, 0);
  // Raises the pane's text limit far above its default, so long reports are not cut off.
  SendMessageW(results, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
  // Only ENM_CHANGE is requested, so the parent gets EN_CHANGE, which HandleMessage passes on to
  // ResultsChanged.
  SendMessageW(results, EM_SETEVENTMASK, 0, ENM_CHANGE);
  SetWindowSubclass(results, &TWin32Window::ResultsProc, 1, 0);

  make(0, L"BUTTON", L" Process ", BS_GROUPBOX, kIdGroupBox);
  make(0, L"STATIC", nullptr, SS_LEFTNOWORDWRAP | SS_NOPREFIX, kIdCurrentMessage);
  make(0, L"STATIC", nullptr, SS_LEFTNOWORDWRAP | SS_NOPREFIX, kIdExtracted);
  make(0, L"BUTTON", Widen(form_.SaveLog.Caption).c_str(), WS_TABSTOP | BS_PUSHBUTTON, kIdSaveLog);
  make(0, L"BUTTON", Widen(form_.Stop.Caption).c_str(), WS_TABSTOP | BS_PUSHBUTTON, kIdStop);
  make(0, PROGRESS_CLASSW, nullptr, 0, kIdProgress);
  make(0, PROGRESS_CLASSW, nullptr, 0, kIdTotal);
  CreateToolTips();
}

// One tooltip for the input list, showing the whole path of the item under the mouse.
void TWin32Window::CreateToolTips() {
  // TTS_ALWAYSTIP shows tips even while the window is inactive, and TTS_NOPREFIX keeps an & in a
  // path as written.
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  TTTOOLINFOW tool = {};
  tool.cbSize = sizeof(tool);
  // TTF_IDISHWND makes uId the list's handle, so the whole list is one tool, and TTF_SUBCLASS lets
  // the tooltip watch the list's mouse messages itself. LPSTR_TEXTCALLBACKW means the text is
  // requested through TTN_GETDISPINFOW, which Notify answers.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(Control(kIdLogList));
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// Lays the window out for a DPI: the font, the images, every control's place, the frame.
void TWin32Window::ApplyDpi(UINT dpi) {
  // A DPI of 0, which WindowDpi can return, counts as 96.
  dpi_ = dpi == 0 ? 96 : dpi;
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  LOGFONTW face = metrics.lfMessageFont;
  // The message font's height is given at the system DPI, and MulDiv rescales it: a height of -12
  // at 96 DPI becomes -18 at 144.
  face.lfHeight = MulDiv(face.lfHeight, static_cast<int>(dpi_), static_cast<int>(SystemDpi()));
  // The old font is deleted only after every child holds the new one, so no control is left with a
  // deleted font.
  HFONT old_font = font_;
  font_ = CreateFontIndirectW(&face);
  for (HWND child = GetWindow(window_, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  }
  if (old_font != nullptr) DeleteObject(old_font);

  for (const auto& [id, rect] : kPlaces) {
    SetWindowPos(Control(id), nullptr, Scale(rect.Left), Scale(rect.Top), Scale(rect.Width),
                 Scale(rect.Height), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The tool buttons sit where the first one's top is, below the bar's top.
  const TRect first = ToolButton(0);
  const RECT bar = {kToolBar.Left, Scale(first.Top), Scale(kToolBar.Width), Scale(kToolBar.Height)};
  tool_bar_.ApplyDpi(dpi_, Scale(first.Width), Scale(first.Height), bar);
  // The label of what the list holds is a child of the tool bar, whose top is the first
  // button's.
  SendMessageW(list_kind_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  SetWindowPos(list_kind_, nullptr, Scale(kListKind.Left), Scale(kListKind.Top - first.Top),
               Scale(kListKind.Width), Scale(kListKind.Height), SWP_NOZORDER | SWP_NOACTIVATE);

  HDC dc = GetDC(window_);
  HGDIOBJ old = SelectObject(dc, font_);
  TEXTMETRICW text_metrics = {};
  GetTextMetricsW(dc, &text_metrics);
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
  // Items are as tall as the larger of the scaled layout height and the font's line height, so a
  // large font is never clipped.
  SendMessageW(Control(kIdLogList), LB_SETITEMHEIGHT, 0,
               std::max(Scale(kItemHeight), static_cast<int>(text_metrics.tmHeight)));
  for (const auto& [id, rect] : kLabels) {
    SetWindowTextW(Control(id), L"");  // resized to its text at the next sync
    SetWindowPos(Control(id), nullptr, Scale(rect.Left), Scale(rect.Top), 0, 0,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Tips wider than 640 scaled units wrap onto more lines, so a long path does not run off the
  // screen.
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, Scale(640));

  // The client area keeps its scaled size. AdjustWindowRectEx adds the caption, the border and,
  // when the window has one, the menu bar to get the frame size.
  RECT frame = {0, 0, Scale(TMainForm::kClientWidth), Scale(TMainForm::kClientHeight)};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)),
                     GetMenu(window_) != nullptr,
                     static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)));
  SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The labels were emptied above, so this sync finds each text changed, sets it again and sizes
  // the label to it in the new font.
  SyncFromModels();
  InvalidateRect(window_, nullptr, TRUE);
}

LRESULT CALLBACK TWin32Window::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The object is tied to the handle at WM_NCCREATE, where the CreateWindowExW parameter (this)
  // arrives, and window_ is set there for HandleMessage during creation. Any earlier message has
  // no pointer yet and goes to DefWindowProcW.
  if (message == WM_NCCREATE) {
    auto* self =
        static_cast<TWin32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TWin32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  // WM_NCDESTROY cuts the link and clears window_, so later calls such as Destroy, SyncFromModels
  // and the destructor see the window as gone.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return self->HandleMessage(message, wParam, lParam);
}

LRESULT TWin32Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // LBN_SELCHANGE and EN_CHANGE are read back into the form. Any other notification counts as a
    // command only when it comes from a menu or accelerator (lParam 0) or is a button click.
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      if (id == kIdLogList && code == LBN_SELCHANGE) {
        ListSelectionChanged();
      } else if (id == kIdResults && code == EN_CHANGE) {
        ResultsChanged();
      } else if (lParam == 0 || code == BN_CLICKED) {
        Command(id);
      }
      return 0;
    }
    case WM_NOTIFY:
      return Notify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_MEASUREITEM: {
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // Asked at creation for a fixed-height owner-draw list; after a DPI change, ApplyDpi sets
      // the height with LB_SETITEMHEIGHT instead.
      if (item->CtlID != kIdLogList) break;
      item->itemHeight = static_cast<UINT>(Scale(kItemHeight));
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->CtlID != kIdLogList) break;
      DrawListItem(*item);
      return TRUE;
    }
    case WM_DROPFILES:
      DropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    // The menu is brought up to date with the form just before any of its menus opens, so it needs
    // no step in SyncFromModels.
    case WM_INITMENUPOPUP:
      SyncMenu(GetMenu(window_), form_, kIdFirstCommand);
      return 0;
    case WM_ACTIVATE:
      // As a dialog does: the control that had the keyboard keeps it when the window is left
      // (for a box, another program) and comes back.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window_, focus)) last_focus_ = focus;
      } else if (HIWORD(wParam) == 0) {
        RestoreFocus();
      }
      return 0;
    case WM_SETFOCUS:
      RestoreFocus();
      return 0;
    // ApplyDpi has already resized the frame for the new DPI, so only the position is taken from
    // the suggested rectangle.
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      ApplyDpi(HIWORD(wParam));
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_CLOSE:
      // During a batch run the window closes once the run is over.
      if (form_.CloseQuery()) {
        Destroy();
      } else {
        // When CloseQuery declines, the window stays open, and a sync shows the form as CloseQuery
        // left it.
        SyncFromModels();
      }
      return 0;
    // Ending the window ends the program: the quit message makes GetMessageW in WinMain return 0.
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK TWin32Window::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<TWin32Window*>(data);
  if (message == WM_MOUSEMOVE) {
    // LB_ITEMFROMPOINT sets the high word when the point lies outside every item; that case counts
    // as item -1.
    const LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, lParam);
    const int item = HIWORD(hit) == 0 ? static_cast<int>(LOWORD(hit)) : -1;
    if (item != self->tooltip_item_) {
      // Another item: the tooltip goes, and comes back with that item's path.
      self->tooltip_item_ = item;
      // Once popped, the tooltip asks for its text again through TTN_GETDISPINFOW, this time for
      // the new item.
      SendMessageW(self->tooltip_, TTM_POP, 0, 0);
    }
  }
  return DefSubclassProc(list, message, wParam, lParam);
}

// The report takes Enter and the arrows but not Tab, which moves on to the next control, and it
// is not selected as a whole when Tab arrives at it.
LRESULT CALLBACK TWin32Window::ResultsProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR, DWORD_PTR) {
  // Clearing DLGC_HASSETSEL stops IsDialogMessageW from selecting all the text when Tab lands on
  // the pane. For a Tab key-down the pane also gives up the key, so the dialog manager moves the
  // focus on.
  if (message != WM_GETDLGCODE) return DefSubclassProc(pane, message, wParam, lParam);
  LRESULT code = DefSubclassProc(pane, message, wParam, lParam) & ~DLGC_HASSETSEL;
  const auto* key = reinterpret_cast<const MSG*>(lParam);
  if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_TAB) {
    code &= ~(DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
  }
  return code;
}

// Falls back to the list when the remembered control is gone, is no longer a child, or is
// disabled.
void TWin32Window::RestoreFocus() {
  HWND focus = last_focus_;
  if (focus == nullptr || !IsChild(window_, focus) || !IsWindowEnabled(focus)) {
    focus = Control(kIdLogList);
  }
  SetFocus(focus);
}

LRESULT TWin32Window::Notify(const NMHDR& header) {
  // Only tooltip text requests are answered. tooltip_text_ is a member because the tooltip reads
  // lpszText after this returns.
  if (header.code != TTN_GETDISPINFOW) return 0;
  auto& info = const_cast<NMTTDISPINFOW&>(reinterpret_cast<const NMTTDISPINFOW&>(header));
  if (header.idFrom == reinterpret_cast<UINT_PTR>(Control(kIdLogList))) {
    tooltip_text_.clear();
    const int count = static_cast<int>(shown_items_.size());
    if (tooltip_item_ >= 0 && tooltip_item_ < count) {
      // The text comes from shown_items_, the items the list holds, so the tip names the path
      // actually shown.
      tooltip_text_ = Widen(shown_items_[static_cast<size_t>(tooltip_item_)]);
    }
    info.lpszText = tooltip_text_.data();
  } else if (const TCommand* command = CommandOfId(static_cast<int>(header.idFrom))) {
    tooltip_text_ = Widen(command->ToolTip);
    info.lpszText = tooltip_text_.data();
  }
  return 0;
}

// Shortcuts are checked before IsDialogMessageW, which would otherwise take keys for dialog
// navigation. A message handled by either one is not dispatched again.
bool TWin32Window::PreTranslate(MSG& message) {
  if (window_ == nullptr) return false;
  if (const int command = shortcuts_.CommandOf(message, Control(kIdLogList))) {
    Command(command);
    return true;
  }
  return IsDialogMessageW(window_, &message) != FALSE;
}

// Runs the queued messages while a long task holds the thread. A WM_QUIT taken here is posted
// again and the pump stops, so the loop in WinMain still sees it and ends.
void TWin32Window::PumpWaitingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (PreTranslate(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

const TCommand* TWin32Window::CommandOfId(int id) {
  // Command ids follow kCommands in order from kIdFirstCommand: kIdFirstCommand + 3 is
  // kCommands[3]. Ids outside the table give nullptr.
  const int index = id - kIdFirstCommand;
  if (index < 0 || index >= static_cast<int>(kCommands.size())) return nullptr;
  return &kCommands[static_cast<size_t>(index)];
}

// A click, a shortcut or Escape: the command runs only when its control is enabled.
void TWin32Window::Command(int id) {
  const TCommand* command = CommandOfId(id);
  if (command != nullptr && command->Enabled(form_)) Run(command->Run);
}

// Every command runs through form_.Invoke and is followed by a full sync, so the controls show
// whatever the command changed.
void TWin32Window::Run(void (TMainForm::*command)()) {
  form_.Invoke(command);
  SyncFromModels();
}

void TWin32Window::DropFiles(HDROP drop) {
  std::vector<std::string> files;
  // Index 0xFFFFFFFF asks for the number of files. With a null buffer, DragQueryFileW gives a
  // path's length without the NUL, so one is added for the NUL it writes.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
    files.push_back(NarrowText(path));
  }
  // Frees the drop's data once every path has been copied out, before the files are handed to the
  // form.
  DragFinish(drop);
  AddFiles(files);
}

void TWin32Window::AddFiles(const std::vector<std::string>& files) {
  // Files given on the command line (from WinMain) and dropped files both come in here.
  form_.Invoke([this, &files] { form_.AddDroppedFiles(files); });
  SyncFromModels();
}

void TWin32Window::ListSelectionChanged() {
  // Ignored while SyncFromModels sets the list, so the form is not overwritten with a selection
  // still half applied.
  if (syncing_) return;
  HWND list = Control(kIdLogList);
  // Only rows that both the form and the list have are copied. A caret beyond them leaves the form
  // with no current item (-1).
  const int count =
      std::min(form_.LogList.Count(), static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)));
  for (int row = 0; row < count; ++row) {
    form_.LogList.Select(row, SendMessageW(list, LB_GETSEL, row, 0) > 0);
  }
  const int current = static_cast<int>(SendMessageW(list, LB_GETCARETINDEX, 0, 0));
  form_.LogList.ItemIndex = current < count ? current : -1;
}

void TWin32Window::ResultsChanged() {
  if (syncing_) return;
  // The pane's text becomes both the form's text and shown_results_, so the next SyncResults finds
  // no change and does not write over the user's edit.
  form_.Results.Text = PaneToModel(WindowText(Control(kIdResults)));
  shown_results_ = form_.Results.Text;
}

// An item shows the end of its path (the file name) when the whole path does not fit.
void TWin32Window::DrawListItem(const DRAWITEMSTRUCT& item) const {
  // itemID -1 means an empty list is getting the focus, so only the focus rectangle is drawn.
  if (item.itemID == static_cast<UINT>(-1)) {
    if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
    return;
  }
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const std::wstring text = ListBoxItemText(item.hwndItem, item.itemID);
  RECT box = item.rcItem;
  box.left += Scale(2);
  box.right -= Scale(2);
  HGDIOBJ old_font = SelectObject(item.hDC, font_);
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  // DT_PATH_ELLIPSIS keeps the end of a long path and puts the ellipsis in the middle; DT_NOPREFIX
  // shows an & as written.
  DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &box,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_PATH_ELLIPSIS);
  SelectObject(item.hDC, old_font);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

// Also sets last_focus_, so the list keeps the focus when the window is left and activated again.
void TWin32Window::FocusList() {
  if (window_ == nullptr) return;
  last_focus_ = Control(kIdLogList);
  SetFocus(last_focus_);
}

// WM_DESTROY then posts the quit message, and WM_NCDESTROY clears window_, so a second call does
// nothing.
void TWin32Window::Destroy() {
  if (window_ != nullptr) DestroyWindow(window_);
}

// Does nothing once the window is gone. syncing_ covers the whole pass, so the LBN_SELCHANGE and
// EN_CHANGE it causes are not read back into the form.
void TWin32Window::SyncFromModels() {
  if (window_ == nullptr) return;
  syncing_ = true;
  tool_bar_.Sync(form_);
  SyncList();
  SyncResults();
  // The current message's width comes from StatusLineWidth and depends on whether the extracted
  // count has text beside it.
  SyncLabel(kIdCurrentMessage, form_.CurrentMessage.Caption,
            StatusLineWidth(!form_.Extracted.Caption.empty()));
  SyncLabel(kIdExtracted, form_.Extracted.Caption, kExtracted.Width);
  const std::wstring kind = Widen(form_.ListKindText());
  if (WindowText(list_kind_) != kind) SetWindowTextW(list_kind_, kind.c_str());
  for (const auto& [id, enabled] :
       {std::pair{kIdStop, form_.Stop.Enabled}, std::pair{kIdSaveLog, form_.SaveLog.Enabled}}) {
    HWND button = Control(id);
    // A button that loses its enabled state gives the keyboard focus to the list.
    if (!enabled && GetFocus() == button) SetFocus(Control(kIdLogList));
    EnableWindow(button, enabled);
  }
  SyncBar(kIdProgress, form_.Progress);
  SyncBar(kIdTotal, form_.Total);
  syncing_ = false;
}

void TWin32Window::SyncList() {
  const TListBox& model = form_.LogList;
  HWND list = Control(kIdLogList);
  // The list is rebuilt only when its items differ, with redraw off meanwhile. LB_RESETCONTENT
  // clears the selection, and the loop below sets it again.
  if (shown_items_ != model.Items) {
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const auto& item : model.Items) {
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    shown_items_ = model.Items;
  }
  // Selection is set row by row, only where the list differs from the form, so an unchanged row
  // sends no LB_SETSEL.
  for (int row = 0; row < model.Count(); ++row) {
    const bool selected = model.Selected[static_cast<size_t>(row)];
    if ((SendMessageW(list, LB_GETSEL, row, 0) > 0) != selected) {
      SendMessageW(list, LB_SETSEL, selected, row);
    }
  }
  // The caret moves only to a valid row, and only when it is not there already.
  if (model.ItemIndex >= 0 && model.ItemIndex < model.Count() &&
      SendMessageW(list, LB_GETCARETINDEX, 0, 0) != model.ItemIndex) {
    SendMessageW(list, LB_SETCARETINDEX, model.ItemIndex, FALSE);
  }
}

// Lines a run adds to the report are appended where the pane ends, and the pane scrolls to
// them; any other change replaces the whole text.
void TWin32Window::SyncResults() {
  const std::string& text = form_.Results.Text;
  // change.Text is the added tail when Append is set, and the whole new text otherwise.
  const TPaneChange change = PaneChange(shown_results_, text);
  if (!change.Changes) return;
  HWND pane = Control(kIdResults);
  if (change.Append) {
    GETTEXTLENGTHEX length = {GTL_NUMCHARS, 1200};  // in characters, a paragraph end as one
    const LRESULT end =
        SendMessageW(pane, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
    // An empty selection at the end followed by EM_REPLACESEL inserts there and leaves the rest of
    // the text untouched; FALSE keeps the insertion out of undo.
    SendMessageW(pane, EM_SETSEL, end, end);
    const std::wstring added = ModelToPane(change.Text);
    SendMessageW(pane, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(added.c_str()));
    SendMessageW(pane, EM_SCROLLCARET, 0, 0);
  } else {
    SetWindowTextW(pane, ModelToPane(change.Text).c_str());
  }
  // The report's lines are no edit of the user's: undo does not take them back.
  SendMessageW(pane, EM_EMPTYUNDOBUFFER, 0, 0);
  // What the pane now holds, the base for the next PaneChange comparison.
  shown_results_ = text;
}

// With unchanged text the label keeps its size. Otherwise it gets the text's width in font_ plus 2
// scaled units, capped at the scaled maxWidth when that is positive, and the height of one line.
// The group box is then repainted behind it.
void TWin32Window::SyncLabel(int id, const std::string& caption, int maxWidth) {
  HWND label = Control(id);
  const std::wstring text = Widen(caption);
  if (WindowText(label) == text) return;
  SetWindowTextW(label, text.c_str());
  HDC dc = GetDC(label);
  HGDIOBJ old = SelectObject(dc, font_);
  SIZE extent = {};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  int width = extent.cx + Scale(2);
  if (maxWidth > 0) width = std::min(width, Scale(maxWidth));
  SetWindowPos(label, nullptr, 0, 0, width, metrics.tmHeight,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(Control(kIdGroupBox), nullptr, TRUE);
}

// BarRange gives the bar's wanted range. Range and position are sent only when they differ from
// what the bar already holds.
void TWin32Window::SyncBar(int id, const TProgressBar& model) {
  HWND bar = Control(id);
  const TBarRange wanted = BarRange(model);
  PBRANGE range = {};
  SendMessageW(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  if (range.iLow != wanted.Min || range.iHigh != wanted.Max) {
    SendMessageW(bar, PBM_SETRANGE32, wanted.Min, wanted.Max);
  }
  if (SendMessageW(bar, PBM_GETPOS, 0, 0) != model.Position) {
    SendMessageW(bar, PBM_SETPOS, model.Position, 0);
  }
}

}  // namespace skerrow
