/*
 * Builds a flat tool bar whose buttons are the tool-bar commands of kCommands, each with
 * first_command_id_ plus its table place as its command identifier. Create must run first, because
 * ApplyDpi and Sync both send to bar_. ApplyDpi loads a normal and a disabled image list for the
 * scale and swaps them into the bar. The object owns both lists and destroys them when they are
 * replaced and in its destructor. Sync enables or greys each button according to its command's
 * Enabled test.
 */
#include "win32/tool_bar.h"

#include <vector>

#include "win32/resources.h"

namespace skerrow {

namespace {

// The images side by side, loaded into an image list of images size pixels square.
HIMAGELIST LoadImages(int resource, int size) {
  // ImageList_Add cuts the strip into images size pixels wide, so a strip three sizes wide gives
  // three images.
  HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32, kToolButtonCount, 0);
  HANDLE strip = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource), IMAGE_BITMAP, 0,
                            0, LR_CREATEDIBSECTION);
  // If the resource is missing, an empty list is still returned and the buttons show no image.
  if (strip != nullptr) {
    ImageList_Add(list, static_cast<HBITMAP>(strip), nullptr);
    // The image list keeps its own copy of the bitmap, so the loaded strip can be freed at once.
    DeleteObject(strip);
  }
  return list;
}

}  // namespace

TToolBar::~TToolBar() {
  if (images_ != nullptr) ImageList_Destroy(images_);
  if (disabled_images_ != nullptr) ImageList_Destroy(disabled_images_);
}

void TToolBar::Create(HWND parent, int id, int firstCommandId) {
  first_command_id_ = firstCommandId;
  bar_ = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                         WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER |
                             CCS_NORESIZE | CCS_NOPARENTALIGN,
                         0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
  // The bar has to know the TBBUTTON size before TB_ADDBUTTONSW reads the array.
  SendMessageW(bar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  std::vector<TBBUTTON> buttons;
  for (size_t i = 0; i < kCommands.size(); ++i) {
    const TCommand& command = kCommands[i];
    if (!command.OnToolBar()) continue;
    TBBUTTON button = {};
    button.iBitmap = command.ImageIndex;
    button.idCommand = first_command_id_ + static_cast<int>(i);
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = BTNS_BUTTON;
    // -1 leaves the button without any text.
    button.iString = -1;
    buttons.push_back(button);
  }
  SendMessageW(bar_, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
}

// The images at the size nearest the scale: 16 pixels at 100%, 24 at 150%, 32 at 200%.
void TToolBar::ApplyDpi(UINT dpi, int buttonWidth, int buttonHeight, const RECT& place) {
  // The thresholds fall between the standard steps: 96 DPI gives 16, 120 DPI (125%) still gives
  // 16, 144 gives 24 and 192 gives 32.
  const int size = dpi < 132 ? 16 : dpi < 180 ? 24 : 32;
  const int normal = size == 16   ? SKERROW_TOOLS_16
                     : size == 24 ? SKERROW_TOOLS_24
                                  : SKERROW_TOOLS_32;
  // The old lists stay alive until the bar has taken the new ones, so the bar never holds a
  // destroyed list.
  HIMAGELIST old_images = images_;
  HIMAGELIST old_disabled = disabled_images_;
  images_ = LoadImages(normal, size);
  disabled_images_ = LoadImages(normal + 1, size);  // each strip's disabled variant follows it
  SendMessageW(bar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));
  SendMessageW(bar_, TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(disabled_images_));
  if (old_images != nullptr) ImageList_Destroy(old_images);
  if (old_disabled != nullptr) ImageList_Destroy(old_disabled);

  SendMessageW(bar_, TB_SETBUTTONSIZE, 0, MAKELPARAM(buttonWidth, buttonHeight));
  SendMessageW(bar_, TB_SETINDENT, 0, 0);
  SetWindowPos(bar_, nullptr, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TToolBar::Sync(const TMainForm& form) {
  for (size_t i = 0; i < kCommands.size(); ++i) {
    if (!kCommands[i].OnToolBar()) continue;
    // The bool from Enabled becomes the low word of lParam, which TB_ENABLEBUTTON reads as enable
    // or disable.
    SendMessageW(bar_, TB_ENABLEBUTTON, first_command_id_ + static_cast<int>(i),
                 MAKELPARAM(kCommands[i].Enabled(form), 0));
  }
}

}  // namespace skerrow
