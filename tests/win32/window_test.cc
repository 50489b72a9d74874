// The Win32 window's binding to TMainForm: the controls it creates, the states they mirror, the
// tooltips and keys, the dialogs as set up and answered, file drops, and a round trip run
// through the window. The window's behaviour itself is TMainForm's and is tested with it.
#include <windows.h>

#include <commctrl.h>
#include <richedit.h>
#include <shlobj.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/error_display.h"
#include "app/main_form.h"
#include "gtest/gtest.h"
#include "support/package_builder.h"
#include "win32/folder_chooser.h"
#include "win32/list_box_text.h"
#include "win32/main_window.h"
#include "win32/menu_bar.h"
#include "win32/message_box.h"
#include "win32/shortcuts.h"
#include "win32/wide_text.h"
#include "win32/win32_toolkit.h"

namespace skerrow {
namespace {

namespace fs = std::filesystem;
using testing::BuildPackage;
using testing::TPackageEntry;

// A toolkit whose dialogs and boxes are answered by the test, after the real toolkit has set
// them up as a user would see them.
class TAnsweringToolkit : public TWin32Toolkit {
 public:
  struct TFileDialogShown {
    std::wstring Title;
    std::wstring Filters;  // the filter text, NULs and all
    DWORD FilterIndex = 0;
    DWORD Flags = 0;
    std::wstring DefaultExt;
    bool Save = false;
  };
  struct TBoxShown {
    std::wstring Title;
    std::wstring Text;
    UINT Style = 0;
  };
  // What the dialog leaves in its buffer (NUL-separated, as the common dialogs do) and the
  // filter shown; nullopt cancels.
  struct TFileAnswer {
    std::wstring Buffer;
    DWORD FilterIndex = 1;
  };

  std::deque<std::optional<TFileAnswer>> FileAnswers;
  std::deque<std::optional<std::wstring>> FolderAnswers;
  std::deque<int> YesNoAnswers;
  std::vector<TFileDialogShown> Dialogs;
  std::vector<std::wstring> ChooserTitles;
  std::vector<std::wstring> FoldersOffered;
  std::vector<TBoxShown> Boxes;

 protected:
  bool RunFileDialog(OPENFILENAMEW& dialog, bool save) override {
    TFileDialogShown shown;
    shown.Title = dialog.lpstrTitle != nullptr ? dialog.lpstrTitle : L"";
    for (const wchar_t* f = dialog.lpstrFilter; f != nullptr && *f != L'\0'; f += wcslen(f) + 1) {
      shown.Filters += std::wstring(f) + L'|';
    }
    shown.FilterIndex = dialog.nFilterIndex;
    shown.Flags = dialog.Flags;
    shown.DefaultExt = dialog.lpstrDefExt != nullptr ? dialog.lpstrDefExt : L"";
    shown.Save = save;
    Dialogs.push_back(shown);
    if (FileAnswers.empty() || !FileAnswers.front()) {
      if (!FileAnswers.empty()) FileAnswers.pop_front();
      return false;
    }
    const TFileAnswer answer = *FileAnswers.front();
    FileAnswers.pop_front();
    if (answer.Buffer.size() + 2 > dialog.nMaxFile) return false;
    std::copy(answer.Buffer.begin(), answer.Buffer.end(), dialog.lpstrFile);
    dialog.lpstrFile[answer.Buffer.size()] = L'\0';
    dialog.lpstrFile[answer.Buffer.size() + 1] = L'\0';
    dialog.nFilterIndex = answer.FilterIndex;
    return true;
  }

  bool RunFolderChooser(TFolderChooser& chooser) override {
    ChooserTitles.push_back(chooser.Title());
    FoldersOffered.push_back(chooser.Field());
    if (FolderAnswers.empty() || !FolderAnswers.front()) {
      if (!FolderAnswers.empty()) FolderAnswers.pop_front();
      return false;
    }
    chooser.SetField(*FolderAnswers.front());
    FolderAnswers.pop_front();
    return true;
  }

  int RunMessageBox(const std::wstring& title, const std::wstring& text, UINT style) override {
    Boxes.push_back({title, text, style});
    if ((style & MB_TYPEMASK) != MB_YESNO) return IDOK;
    if (YesNoAnswers.empty()) return IDNO;
    const int answer = YesNoAnswers.front();
    YesNoAnswers.pop_front();
    return answer;
  }
};

std::wstring W(const std::string& utf8) {
  return Widen(utf8);
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A handle to a list of dropped files, as the shell hands it to WM_DROPFILES.
HDROP MakeDrop(const std::vector<std::wstring>& paths) {
  size_t chars = 1;
  for (const auto& path : paths) chars += path.size() + 1;
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
  auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  auto* names = reinterpret_cast<wchar_t*>(header + 1);
  for (const auto& path : paths) {
    std::copy(path.begin(), path.end(), names);
    names += path.size() + 1;
  }
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

// A destroyed main window leaves WM_QUIT behind, which would end the next modal loop at once.
void DropQuitMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_cwd_ = fs::current_path();
    dir_ = fs::temp_directory_path() /
           ("skerrow-window-" + std::to_string(GetCurrentProcessId()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    window_.emplace(toolkit_);
  }
  void TearDown() override {
    window_.reset();
    DropQuitMessages();
    fs::current_path(saved_cwd_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  TWin32Window& Window() { return *window_; }
  TMainForm& Form() { return window_->Form(); }
  HWND Control(int id) { return window_->Control(id); }
  HWND ToolBar() { return Control(TWin32Window::kIdToolBar); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // A click on a tool button, where the user would click it.
  void ClickTool(int id) {
    RECT box = {};
    SendMessageW(ToolBar(), TB_GETRECT, id, reinterpret_cast<LPARAM>(&box));
    const LPARAM at = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    SendMessageW(ToolBar(), WM_MOUSEMOVE, 0, at);
    SendMessageW(ToolBar(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(ToolBar(), WM_LBUTTONUP, 0, at);
  }
  bool ToolEnabled(int id) { return SendMessageW(ToolBar(), TB_ISBUTTONENABLED, id, 0) != 0; }

  // A key as the message loop hands it over: the window's keys first, then the control.
  void PressKey(HWND target, WPARAM key) {
    MSG message = {target, WM_KEYDOWN, key, 1, 0, {}};
    if (!Window().PreTranslate(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // Holds modifier keys down for the keys pressed while it lives.
  struct THeldKeys {
    explicit THeldKeys(std::initializer_list<int> keys) {
      GetKeyboardState(saved);
      BYTE state[256];
      std::copy(saved, saved + 256, state);
      for (int key : keys) state[key] = 0x80;
      SetKeyboardState(state);
    }
    ~THeldKeys() { SetKeyboardState(saved); }
    BYTE saved[256];
  };

  void Drop(const std::vector<std::string>& paths) {
    std::vector<std::wstring> wide;
    for (const auto& path : paths) wide.push_back(W(path));
    SendMessageW(Window().Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(wide)), 0);
  }

  std::vector<std::wstring> ListItems() {
    std::vector<std::wstring> items;
    HWND list = Control(TWin32Window::kIdLogList);
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) items.push_back(ListBoxItemText(list, i));
    return items;
  }

  static std::wstring Text(HWND control) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
  }

  // Packages with a few entries each, written into the scratch folder.
  std::vector<std::string> MakePackages(const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    int n = 0;
    for (const auto& name : names) {
      ++n;
      const std::string bytes =
          BuildPackage({{"title.tga", "TGA" + std::string(static_cast<size_t>(n), 'x')},
                        {"intro.wav", "RIFF" + std::to_string(n)},
                        {"readme", "plain " + name}});
      WriteBytes(dir_ / name, bytes);
      paths.push_back(Path(name));
    }
    return paths;
  }

  TAnsweringToolkit toolkit_;
  fs::path dir_;
  fs::path saved_cwd_;
  std::optional<TWin32Window> window_;
};

int ClientScale(HWND window, int designed) {
  HDC dc = GetDC(window);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(window, dc);
  return MulDiv(designed, dpi, 96);
}

TEST_F(WindowTest, ShowsTheFormsControlsAsDesigned) {
  HWND window = Window().Handle();
  EXPECT_EQ(Text(window), L"Skerrow");
  RECT client = {};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, ClientScale(window, TMainForm::kClientWidth));
  EXPECT_EQ(client.bottom, ClientScale(window, TMainForm::kClientHeight));
  // A fixed frame with a close box only.
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX));

  // The seven tool buttons, left to right, each with its image.
  ASSERT_EQ(SendMessageW(ToolBar(), TB_BUTTONCOUNT, 0, 0), 7);
  const int ids[] = {TWin32Window::kIdAddLog,   TWin32Window::kIdSaveList, TWin32Window::kIdRemLog,
                     TWin32Window::kIdClearAll, TWin32Window::kIdCheck,    TWin32Window::kIdProcess,
                     TWin32Window::kIdExit};
  const int images[] = {0, 1, 2, 5, 6, 3, 4};
  for (int i = 0; i < 7; ++i) {
    TBBUTTON button = {};
    SendMessageW(ToolBar(), TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
    EXPECT_EQ(button.idCommand, ids[i]) << "button " << i;
    EXPECT_EQ(button.iBitmap, images[i]) << "button " << i;
  }
  HIMAGELIST images_list =
      reinterpret_cast<HIMAGELIST>(SendMessageW(ToolBar(), TB_GETIMAGELIST, 0, 0));
  HIMAGELIST disabled_list =
      reinterpret_cast<HIMAGELIST>(SendMessageW(ToolBar(), TB_GETDISABLEDIMAGELIST, 0, 0));
  EXPECT_EQ(ImageList_GetImageCount(images_list), 7);
  EXPECT_EQ(ImageList_GetImageCount(disabled_list), 7);

  const auto class_of = [](HWND control) {
    wchar_t name[64] = {};
    GetClassNameW(control, name, 64);
    return std::wstring(name);
  };
  HWND list = Control(TWin32Window::kIdLogList);
  EXPECT_EQ(class_of(list), L"ListBox");
  EXPECT_TRUE(GetWindowLongPtrW(list, GWL_STYLE) & LBS_EXTENDEDSEL);
  EXPECT_EQ(_wcsicmp(class_of(Control(TWin32Window::kIdResults)).c_str(), L"RICHEDIT50W"), 0);
  EXPECT_EQ(Text(Control(TWin32Window::kIdGroupBox)), L" Process ");
  EXPECT_EQ(Text(Control(TWin32Window::kIdStop)), L"Stop");
  EXPECT_EQ(Text(Control(TWin32Window::kIdSaveLog)), L"Save results");
  EXPECT_EQ(Text(Control(TWin32Window::kIdExtracted)), L"Extracted: 0");
  EXPECT_EQ(Text(Control(TWin32Window::kIdCurrentMessage)), L"");
  for (int bar : {TWin32Window::kIdProgress, TWin32Window::kIdTotal}) {
    EXPECT_EQ(SendMessageW(Control(bar), PBM_GETRANGE, TRUE, 0), 0) << "bar " << bar;
    EXPECT_EQ(SendMessageW(Control(bar), PBM_GETRANGE, FALSE, 0), 100) << "bar " << bar;
    EXPECT_EQ(SendMessageW(Control(bar), PBM_GETPOS, 0, 0), 0) << "bar " << bar;
  }
}

TEST_F(WindowTest, EnabledStatesMirrorTheForm) {
  const auto expect_states = [this](bool listCommands) {
    EXPECT_TRUE(ToolEnabled(TWin32Window::kIdAddLog));
    EXPECT_TRUE(ToolEnabled(TWin32Window::kIdExit));
    for (int id : {TWin32Window::kIdSaveList, TWin32Window::kIdRemLog, TWin32Window::kIdClearAll,
                   TWin32Window::kIdProcess}) {
      EXPECT_EQ(ToolEnabled(id), listCommands) << "tool " << id;
    }
    EXPECT_FALSE(IsWindowEnabled(Control(TWin32Window::kIdStop)));
    EXPECT_FALSE(IsWindowEnabled(Control(TWin32Window::kIdSaveLog)));
  };
  expect_states(false);

  // A disabled tool button does nothing when clicked.
  ClickTool(TWin32Window::kIdProcess);
  EXPECT_TRUE(toolkit_.FoldersOffered.empty());

  Drop(MakePackages({"a.dat", "b.dat"}));
  EXPECT_EQ(ListItems().size(), 2u);
  expect_states(true);
  // The tool bar says what the list holds.
  EXPECT_FALSE(Form().ListKindText().empty());
  EXPECT_EQ(Text(Window().ListKindLabel()), W(Form().ListKindText()));

  ClickTool(TWin32Window::kIdClearAll);
  EXPECT_TRUE(ListItems().empty());
  EXPECT_EQ(Form().LogList.Count(), 0);
  expect_states(false);
}

TEST_F(WindowTest, ToolButtonsAndListItemsHaveTooltips) {
  HWND tips = reinterpret_cast<HWND>(SendMessageW(ToolBar(), TB_GETTOOLTIPS, 0, 0));
  ASSERT_NE(tips, nullptr);
  const std::pair<int, std::wstring> expected[] = {
      {TWin32Window::kIdAddLog, L"Add files..."},
      {TWin32Window::kIdSaveList, L"Save list..."},
      {TWin32Window::kIdRemLog, L"Remove"},
      {TWin32Window::kIdClearAll, L"Clear all"},
      {TWin32Window::kIdCheck, L"Check: find every problem, write nothing"},
      {TWin32Window::kIdProcess, L"Process..."},
      {TWin32Window::kIdExit, L"Exit"}};
  for (const auto& [id, text] : expected) {
    wchar_t shown[128] = {};
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.hwnd = ToolBar();
    tool.uId = static_cast<UINT_PTR>(id);
    tool.lpszText = shown;
    SendMessageW(tips, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(std::wstring(shown), text) << "tool " << id;
  }

  // A long path shows in full in the tooltip of its item.
  const std::string deep = Path(std::string(120, 'd') + ".dat");
  WriteBytes(deep, BuildPackage({}));
  Drop({Path("short.dat"), deep});
  HWND list = Control(TWin32Window::kIdLogList);
  RECT item = {};
  SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  SendMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(item.left + 5, (item.top + item.bottom) / 2));
  wchar_t shown[1024] = {};
  TTTOOLINFOW tool = {};
  tool.cbSize = sizeof(tool);
  tool.hwnd = Window().Handle();
  tool.uId = reinterpret_cast<UINT_PTR>(list);
  tool.lpszText = shown;
  SendMessageW(Window().ListToolTip(), TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
  EXPECT_EQ(std::wstring(shown), W(deep));
}

TEST_F(WindowTest, KeysRunTheirCommands) {
  Drop(MakePackages({"a.dat", "b.dat", "c.dat"}));
  HWND list = Control(TWin32Window::kIdLogList);
  HWND results = Control(TWin32Window::kIdResults);

  // Delete removes the selected items, on the list only.
  SendMessageW(list, LB_SETSEL, TRUE, 1);
  SendMessageW(Window().Handle(), WM_COMMAND, MAKEWPARAM(TWin32Window::kIdLogList, LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
  PressKey(results, VK_DELETE);
  EXPECT_EQ(ListItems().size(), 3u);
  PressKey(list, VK_DELETE);
  EXPECT_EQ(ListItems(), (std::vector<std::wstring>{W(Path("a.dat")), W(Path("c.dat"))}));

  // F5 and Ctrl+R start Process: the chooser opens (and is cancelled here).
  PressKey(list, VK_F5);
  EXPECT_EQ(toolkit_.ChooserTitles.size(), 1u);
  {
    THeldKeys control({VK_CONTROL});
    PressKey(results, 'R');
  }
  EXPECT_EQ(toolkit_.ChooserTitles.size(), 2u);

  // Ctrl+O opens the Add dialog, Ctrl+S the Save list dialog.
  {
    THeldKeys control({VK_CONTROL});
    PressKey(list, 'O');
    PressKey(list, 'S');
  }
  ASSERT_EQ(toolkit_.Dialogs.size(), 2u);
  EXPECT_FALSE(toolkit_.Dialogs[0].Save);
  EXPECT_TRUE(toolkit_.Dialogs[1].Save);

  // Ctrl+Shift+Delete clears the list.
  {
    THeldKeys control({VK_CONTROL, VK_SHIFT});
    PressKey(results, VK_DELETE);
  }
  EXPECT_TRUE(ListItems().empty());

  // Ctrl+Q closes the window.
  {
    THeldKeys control({VK_CONTROL});
    PressKey(list, 'Q');
  }
  EXPECT_TRUE(Window().Destroyed());
}

// Every command is on the menu bar with its access key and its key, greyed as its control is,
// and runs from there; the menu bar leaves the client area as designed.
TEST_F(WindowTest, TheMenuBarOffersEveryCommand) {
  HMENU bar = GetMenu(Window().Handle());
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), static_cast<int>(kMenus.size()));
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    wchar_t title[64] = {};
    GetMenuStringW(bar, static_cast<UINT>(i), title, 64, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(title), W(kMenus[static_cast<size_t>(i)].Title));
  }
  for (size_t i = 0; i < kCommands.size(); ++i) {
    const UINT id = static_cast<UINT>(TWin32Window::kIdFirstCommand + static_cast<int>(i));
    wchar_t text[128] = {};
    ASSERT_GT(GetMenuStringW(bar, id, text, 128, MF_BYCOMMAND), 0) << kCommands[i].Control;
    EXPECT_EQ(std::wstring(text), MenuItemText(static_cast<int>(i)));
  }
  EXPECT_EQ(MenuItemText(CommandIndex("BProcess")), L"&Process...\tCtrl+R");
  EXPECT_EQ(MenuItemText(CommandIndex("SaveLog")), L"Save &results...\tCtrl+Shift+S");

  const auto greyed = [bar](int id) {
    return (GetMenuState(bar, static_cast<UINT>(id), MF_BYCOMMAND) & MF_GRAYED) != 0;
  };
  SendMessageW(Window().Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSubMenu(bar, 0)),
               0);
  EXPECT_FALSE(greyed(TWin32Window::kIdAddLog));
  EXPECT_TRUE(greyed(TWin32Window::kIdProcess));
  EXPECT_TRUE(greyed(TWin32Window::kIdSaveLog));
  Drop(MakePackages({"a.dat"}));
  SendMessageW(Window().Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSubMenu(bar, 2)),
               0);
  EXPECT_FALSE(greyed(TWin32Window::kIdProcess));

  // A menu item sends its command as a WM_COMMAND without a control.
  toolkit_.FileAnswers.push_back(std::nullopt);
  SendMessageW(Window().Handle(), WM_COMMAND, MAKEWPARAM(TWin32Window::kIdAddLog, 0), 0);
  ASSERT_EQ(toolkit_.Dialogs.size(), 1u);
  EXPECT_EQ(toolkit_.Dialogs[0].Title, L"Select file...");
}

// Tab walks the list, the report, Save results and Stop and round again, Shift+Tab walks
// back, passing over what is disabled; neither types into the report nor selects it.
TEST_F(WindowTest, TabWalksTheControlsAndLeavesTheReportAlone) {
  ShowWindow(Window().Handle(), SW_SHOW);
  SetForegroundWindow(Window().Handle());
  Drop(MakePackages({"a.dat"}));
  Form().SaveLog.Enabled = true;
  Form().Stop.Enabled = true;
  Form().Results.Text = "menu.dat: 3 entries\n";
  Window().SyncFromModels();
  HWND list = Control(TWin32Window::kIdLogList);
  HWND results = Control(TWin32Window::kIdResults);
  const std::wstring report = Text(results);

  const std::vector<HWND> order = {list, results, Control(TWin32Window::kIdSaveLog),
                                   Control(TWin32Window::kIdStop), list};
  SetFocus(list);
  std::vector<HWND> forward = {GetFocus()};
  for (size_t i = 1; i < order.size(); ++i) {
    PressKey(GetFocus(), VK_TAB);
    forward.push_back(GetFocus());
  }
  EXPECT_EQ(forward, order);
  std::vector<HWND> backward = {GetFocus()};
  {
    THeldKeys shift({VK_SHIFT});
    for (size_t i = 1; i < order.size(); ++i) {
      PressKey(GetFocus(), VK_TAB);
      backward.insert(backward.begin(), GetFocus());
    }
  }
  EXPECT_EQ(backward, order);
  EXPECT_EQ(Text(results), report);
  CHARRANGE selection = {};
  SendMessageW(results, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  EXPECT_EQ(selection.cpMin, selection.cpMax);

  Form().Stop.Enabled = false;
  Window().SyncFromModels();
  SetFocus(Control(TWin32Window::kIdSaveLog));
  PressKey(GetFocus(), VK_TAB);
  EXPECT_EQ(GetFocus(), list);
}

// A run ends with the keyboard on the list, where Delete removes again; undo in the report
// takes back what the user typed, never the run's lines. Save results has a key.
TEST_F(WindowTest, ARunGivesTheKeyboardBackToTheListAndUndoKeepsItsReport) {
  ShowWindow(Window().Handle(), SW_SHOW);
  SetForegroundWindow(Window().Handle());
  Drop(MakePackages({"a.dat", "b.dat"}));
  HWND list = Control(TWin32Window::kIdLogList);
  HWND results = Control(TWin32Window::kIdResults);
  SetFocus(results);
  toolkit_.FolderAnswers.push_back(W(Path("out")));
  toolkit_.YesNoAnswers.push_back(IDYES);
  {
    THeldKeys control({VK_CONTROL});
    PressKey(results, 'R');
  }
  ASSERT_FALSE(toolkit_.Boxes.empty());
  EXPECT_EQ(toolkit_.Boxes.back().Text, L"Operation complete!");
  EXPECT_EQ(GetFocus(), list);

  const std::wstring report = Text(results);
  EXPECT_NE(report.find(L"a.dat: 3 entries into"), std::wstring::npos);
  EXPECT_EQ(SendMessageW(results, EM_CANUNDO, 0, 0), 0);
  const LRESULT end = SendMessageW(results, WM_GETTEXTLENGTH, 0, 0);
  SendMessageW(results, EM_SETSEL, end, end);
  SendMessageW(results, WM_CHAR, L'x', 1);
  EXPECT_EQ(Text(results), report + L"x");
  SendMessageW(results, EM_UNDO, 0, 0);
  SendMessageW(results, EM_UNDO, 0, 0);
  EXPECT_EQ(Text(results), report);

  toolkit_.FileAnswers.push_back(std::nullopt);
  {
    THeldKeys control({VK_CONTROL, VK_SHIFT});
    PressKey(list, 'S');
  }
  ASSERT_EQ(toolkit_.Dialogs.size(), 1u);
  EXPECT_EQ(toolkit_.Dialogs[0].Title, L"Select target...");
}

// The system's folder dialog, shown for real: it opens showing the folder given, or the nearest
// folder above it that still exists, with the folder to take in its field, so that Enter at once
// takes it.
TEST_F(WindowTest, TheFolderChooserOpensAtTheFolderGiven) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  fs::create_directories(dir_ / "last");
  const struct {
    std::string Given;
    std::string Shown;
  } cases[] = {{Path("last"), Path("last")}, {Path("gone\\deeper"), dir_.string()}};
  for (const auto& c : cases) {
    static bool pressed;
    pressed = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR, DWORD) {
      HWND dialog = FindWindowW(nullptr, L"Select Directory");
      if (dialog == nullptr || pressed) return;
      pressed = true;
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    TFolderChooser chooser(nullptr, L"Select Directory", W(c.Given), W(c.Given));
    const bool confirmed = chooser.Execute();
    KillTimer(nullptr, timer);
    EXPECT_TRUE(pressed) << c.Given;
    EXPECT_TRUE(confirmed) << c.Given;
    EXPECT_EQ(_wcsicmp(chooser.Field().c_str(), W(c.Given).c_str()), 0)
        << NarrowText(chooser.Field()) << " for " << c.Given;
    EXPECT_EQ(_wcsicmp(chooser.Shown().c_str(), W(c.Shown).c_str()), 0)
        << NarrowText(chooser.Shown()) << " for " << c.Given;
  }
  if (SUCCEEDED(com)) CoUninitialize();
}

TEST(ShortcutsTest, KeysAreReadFromTheirPortableForm) {
  struct TCase {
    const char* Key;
    BYTE Flags;
    WORD Code;
  };
  const TCase known[] = {
      {"Ctrl+O", FCONTROL, 'O'}, {"Ctrl+Shift+Delete", FCONTROL | FSHIFT, VK_DELETE},
      {"F5", 0, VK_F5},          {"Escape", 0, VK_ESCAPE},
      {"Delete", 0, VK_DELETE},
  };
  for (const auto& c : known) {
    const auto accel = AcceleratorOf(c.Key, 7);
    ASSERT_TRUE(accel.has_value()) << c.Key;
    EXPECT_EQ(accel->fVirt, FVIRTKEY | c.Flags) << c.Key;
    EXPECT_EQ(accel->key, c.Code) << c.Key;
    EXPECT_EQ(accel->cmd, 7) << c.Key;
  }
  for (const char* unknown : {"Hyper+X", "Ctrl+", "PageUp", "F0", ""}) {
    EXPECT_FALSE(AcceleratorOf(unknown, 7).has_value()) << unknown;
  }
}

TEST_F(WindowTest, EscapeDuringARunStopsItAfterTheFileInHand) {
  const auto packages = MakePackages({"a.dat", "b.dat", "c.dat"});
  Drop(packages);
  toolkit_.FolderAnswers.push_back(W(Path("out")));
  toolkit_.YesNoAnswers.push_back(IDYES);
  // Waiting when the run begins; the run lets it through after its first file.
  PostMessageW(Control(TWin32Window::kIdResults), WM_KEYDOWN, VK_ESCAPE, 1);
  ClickTool(TWin32Window::kIdProcess);

  EXPECT_TRUE(Form().WasStopped());
  ASSERT_FALSE(toolkit_.Boxes.empty());
  EXPECT_EQ(toolkit_.Boxes.back().Text, W(TMainForm::kStoppedText));
  EXPECT_TRUE(fs::exists(dir_ / "out" / "result.log"));
  // After the run: its commands are back, Stop is disabled again.
  EXPECT_TRUE(ToolEnabled(TWin32Window::kIdProcess));
  EXPECT_FALSE(IsWindowEnabled(Control(TWin32Window::kIdStop)));
}

TEST_F(WindowTest, ClosingDuringARunClosesTheWindowAfterTheRun) {
  Drop(MakePackages({"a.dat", "b.dat"}));
  toolkit_.FolderAnswers.push_back(W(Path("out")));
  toolkit_.YesNoAnswers.push_back(IDYES);
  // The close box, pressed while the run lets messages through.
  PostMessageW(Window().Handle(), WM_CLOSE, 0, 0);
  ClickTool(TWin32Window::kIdProcess);

  ASSERT_FALSE(toolkit_.Boxes.empty());
  EXPECT_EQ(toolkit_.Boxes.back().Title, L"Process status:");
  EXPECT_TRUE(fs::exists(dir_ / "out" / "result.log"));
  EXPECT_TRUE(Window().Destroyed());
}

TEST_F(WindowTest, ResultsPaneShowsTheReportAndTakesTyping) {
  HWND pane = Control(TWin32Window::kIdResults);
  Form().Results.Text = "menu.dat: 3 entries\n";
  Window().SyncFromModels();
  Form().Results.Text += "sounds.dat: 2 entries\n";
  Window().SyncFromModels();
  // Typed at the end of the pane: the model reads the pane back, lines and all.
  const LRESULT end = SendMessageW(pane, WM_GETTEXTLENGTH, 0, 0);
  SendMessageW(pane, EM_SETSEL, end, end);
  SendMessageW(pane, WM_CHAR, L'\x00e9', 1);
  EXPECT_EQ(Form().Results.Text, "menu.dat: 3 entries\nsounds.dat: 2 entries\n\xc3\xa9");
}

TEST_F(WindowTest, DialogsAreSetUpAsTheFormDescribesThem) {
  toolkit_.FileAnswers.push_back(std::nullopt);
  ClickTool(TWin32Window::kIdAddLog);
  ASSERT_EQ(toolkit_.Dialogs.size(), 1u);
  const auto& add = toolkit_.Dialogs[0];
  EXPECT_EQ(add.Title, L"Select file...");
  EXPECT_EQ(add.Filters,
            L"Motocross packages (*.dat)|*.dat|EXE Text (*.trc)|*.trc|"
            L"Project list files (*.lst)|*.lst|Log files (*.log)|*.log|");
  EXPECT_EQ(add.FilterIndex, 1u);
  EXPECT_EQ(add.DefaultExt, L"");  // "*": no particular extension
  EXPECT_TRUE(add.Flags & OFN_ALLOWMULTISELECT);
  EXPECT_TRUE(add.Flags & OFN_FILEMUSTEXIST);
  EXPECT_TRUE(add.Flags & OFN_HIDEREADONLY);
  EXPECT_TRUE(add.Flags & OFN_NOCHANGEDIR);
  EXPECT_FALSE(add.Save);

  Drop(MakePackages({"a.dat"}));
  toolkit_.FileAnswers.push_back(std::nullopt);
  ClickTool(TWin32Window::kIdSaveList);
  ASSERT_EQ(toolkit_.Dialogs.size(), 2u);
  const auto& save = toolkit_.Dialogs[1];
  EXPECT_TRUE(save.Save);
  EXPECT_EQ(save.Filters, L"Project list files (*.lst)|*.lst|");
  EXPECT_EQ(save.DefaultExt, L"lst");
  EXPECT_TRUE(save.Flags & OFN_OVERWRITEPROMPT);
  EXPECT_TRUE(save.Flags & OFN_ENABLESIZING);
}

TEST_F(WindowTest, ChosenFilesAreReadFromTheDialogsBuffer) {
  struct TCase {
    std::wstring Buffer;
    std::vector<std::string> Files;
  };
  const TCase cases[] = {
      {std::wstring(L"C:\\game\\menu.dat\0", 17), {"C:\\game\\menu.dat"}},
      {std::wstring(L"C:\\game\0a.dat\0b.dat\0", 20), {"C:\\game\\a.dat", "C:\\game\\b.dat"}},
      // A drive's root folder ends in its separator already.
      {std::wstring(L"D:\\\0x.log\0y.log\0", 16), {"D:\\x.log", "D:\\y.log"}},
      // Names in any script come back as UTF-8.
      {std::wstring(L"C:\\\x30e2\x30c8.dat\0", 10), {"C:\\\xe3\x83\xa2\xe3\x83\x88.dat"}},
  };
  for (const auto& c : cases) {
    std::wstring buffer = c.Buffer + L'\0';
    EXPECT_EQ(TWin32Toolkit::ChosenFiles(buffer.c_str()), c.Files);
  }
}

TEST_F(WindowTest, DroppedFilesAreAddedAndMixedDropsRefused) {
  const auto packages = MakePackages({"a.dat", "b.dat"});
  Drop(packages);
  EXPECT_EQ(ListItems(), (std::vector<std::wstring>{W(packages[0]), W(packages[1])}));
  EXPECT_EQ(Form().SelectLog.FilterIndex, 1);

  Drop({Path("menus.trc"), Path("notes.txt")});
  ASSERT_EQ(toolkit_.Boxes.size(), 1u);
  EXPECT_EQ(toolkit_.Boxes[0].Title, L"Skerrow");
  EXPECT_EQ(toolkit_.Boxes[0].Text, W(ErrorDisplayText(TMainForm::kMixedDropText)));
  EXPECT_TRUE(toolkit_.Boxes[0].Style & MB_ICONERROR);
  EXPECT_EQ(ListItems().size(), 2u);
}

TEST_F(WindowTest, ARoundTripThroughTheWindowRestoresThePackages) {
  const auto packages = MakePackages({"menu.dat", "sounds.dat"});
  std::vector<std::string> originals;
  for (const auto& path : packages) originals.push_back(ReadBytes(path));

  // Add both packages as the open dialog returns a multiple choice: the folder, then the names.
  toolkit_.FileAnswers.push_back(TAnsweringToolkit::TFileAnswer{
      W(dir_.string()) + L'\0' + L"menu.dat" + L'\0' + L"sounds.dat", 1});
  ClickTool(TWin32Window::kIdAddLog);
  EXPECT_EQ(ListItems(), (std::vector<std::wstring>{W(packages[0]), W(packages[1])}));

  // Process into a folder typed into the chooser by a relative name, created after a Yes: it
  // is taken against the folder the chooser shows, the working folder at the first run.
  fs::current_path(dir_);
  const std::string work = Path("work");
  toolkit_.FolderAnswers.push_back(L"work");
  toolkit_.YesNoAnswers.push_back(IDYES);
  ClickTool(TWin32Window::kIdProcess);
  ASSERT_EQ(toolkit_.ChooserTitles.size(), 1u);
  EXPECT_EQ(toolkit_.ChooserTitles[0], L"Select Directory");
  EXPECT_EQ(toolkit_.FoldersOffered[0], W(dir_.string()));
  EXPECT_EQ(Form().OutputDir(), work);
  ASSERT_EQ(toolkit_.Boxes.size(), 2u);
  EXPECT_EQ(toolkit_.Boxes[0].Text, W(TMainForm::CreateFolderQuestion(work)));
  EXPECT_EQ(toolkit_.Boxes[1].Title, L"Process status:");
  EXPECT_EQ(toolkit_.Boxes[1].Text, L"Operation complete!");
  ASSERT_TRUE(fs::exists(fs::path(work) / "result.log"));

  // Replay the log into another folder: both packages come back byte for byte. The log takes
  // the packages' place in the list after a warning with Replace (its OK button) and Cancel.
  toolkit_.FileAnswers.push_back(
      TAnsweringToolkit::TFileAnswer{W((fs::path(work) / "result.log").string()), 4});
  ClickTool(TWin32Window::kIdAddLog);
  ASSERT_EQ(toolkit_.Boxes.size(), 3u);
  EXPECT_EQ(toolkit_.Boxes[2].Title, L"Replace the list?");
  EXPECT_EQ(toolkit_.Boxes[2].Text, L"Replace the 2 packages in the list with 1 result log?");
  EXPECT_EQ(toolkit_.Boxes[2].Style & (MB_TYPEMASK | MB_DEFMASK | kOkIsReplace),
            static_cast<UINT>(MB_OKCANCEL | MB_DEFBUTTON2 | kOkIsReplace));
  EXPECT_EQ(Form().SelectLog.FilterIndex, 4);
  ASSERT_EQ(ListItems().size(), 1u);
  const std::string out = Path("out");
  fs::create_directories(out);
  toolkit_.FolderAnswers.push_back(W(out));
  ClickTool(TWin32Window::kIdProcess);
  ASSERT_EQ(toolkit_.Boxes.size(), 4u);
  EXPECT_EQ(toolkit_.Boxes[3].Text, L"Operation complete!");
  EXPECT_EQ(ReadBytes(fs::path(out) / "menu.dat"), originals[0]);
  EXPECT_EQ(ReadBytes(fs::path(out) / "sounds.dat"), originals[1]);
}

// The box runs its own modal loop: a timer inside it measures the box and closes it.
TEST(MessageBoxTest, IsWideEnoughForItsTitle) {
  static const std::wstring title = L"Process status: a title far longer than its text";
  static int width = 0;
  static int needed = 0;
  DropQuitMessages();
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
    HWND box = FindWindowW(L"#32770", title.c_str());
    if (box == nullptr || width != 0) return;
    RECT frame;
    GetWindowRect(box, &frame);
    width = frame.right - frame.left;
    needed = TitleBarWidth(box, title);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(ShowMessageBox(nullptr, title, L"Done.", MB_OK | MB_ICONINFORMATION), IDOK);
  KillTimer(nullptr, timer);
  EXPECT_GT(needed, 0);
  EXPECT_GE(width, needed);
}

}  // namespace
}  // namespace skerrow
