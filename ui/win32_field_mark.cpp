#include "ui/win32_operations.h"  // windows.h, which commctrl.h needs first

#include <commctrl.h>

#include <string>

#include "text/win32_text.h"

namespace xyzwsv::win32 {

/*
 * A field's mark is a balloon tooltip of its own, tracked (shown until taken away, not only
 * while the mouse rests on the field) and placed with its stem on the middle of the field's
 * lower edge. The edit control's own EM_SHOWBALLOONTIP would do the same, but it hides at
 * the next key press and Wine does not implement it; a tooltip is the control both have.
 * The tooltip belongs to the main window, so it goes with it; a move of the window moves it
 * too (RepositionFieldMarks).
 */
static TTTOOLINFOW ToolOf(const Win32Gui& gui, HWND field) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  // TTF_TRANSPARENT: a click on the balloon reaches the list under it.
  tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE | TTF_TRANSPARENT;
  tool.hwnd = gui.window;
  tool.uId = reinterpret_cast<UINT_PTR>(field);
  return tool;
}

static void PlaceMark(HWND tip, HWND field) {
  RECT rect{};
  GetWindowRect(field, &rect);
  const int x = rect.left + (rect.right - rect.left) / 2;
  SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(x, rect.bottom));
}

// Tips wider than this many pixels (at 96 DPI) wrap; a quoted text is at most 40 characters.
constexpr int kMarkWidth = 360;

void MarkField(Win32Gui& gui, int control, std::string_view note) {
  HWND field = ControlWindow(gui, control);
  if (field == nullptr || gui.window == nullptr) return;
  HWND& tip = gui.fieldMarks[control];
  TTTOOLINFOW tool = ToolOf(gui, field);
  if (note.empty()) {
    if (tip != nullptr)
      SendMessageW(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    return;
  }
  if (tip == nullptr) {
    tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                          WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP | TTS_BALLOON, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, gui.window, nullptr,
                          gui.instance, nullptr);
    if (tip == nullptr) return;
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, MulDiv(kMarkWidth, gui.screenDpiX, kLayoutDpi));
  }
  std::wstring text = Utf8ToWide(note);
  tool.lpszText = text.data();
  SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  PlaceMark(tip, field);
  SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

void RepositionFieldMarks(Win32Gui& gui) {
  for (int control = 0; control < kControlCount; ++control) {
    HWND tip = gui.fieldMarks[control];
    if (tip != nullptr && IsWindowVisible(tip)) PlaceMark(tip, gui.controls[control]);
  }
}

}  // namespace xyzwsv::win32
