#include <cstdint>
#include <vector>

#include "text/win32_text.h"
#include "ui/win32_operations.h"

namespace xyzwsv::win32 {

HWND ControlWindow(const Win32Gui& gui, int control) {
  if (control < 0 || control >= kControlCount) return nullptr;
  return gui.controls[control];
}

// Fields take up to 1 MiB characters instead of the edit control's default 32767.
constexpr WPARAM kFieldTextLimit = 1048576;

/* Every control is a visible child of MainWindow whose control id is its number, so that
 * its notifications arrive as WM_COMMAND carrying that number. It starts with the default
 * control font; a font slot may replace it later. */
static void CreateChild(Win32Gui& gui, int control, const wchar_t* windowClass, DWORD style,
                        DWORD extendedStyle, Rect rect, std::string_view text) {
  if (gui.window == nullptr || control < 0 || control >= kControlCount) return;
  const std::wstring wide = Utf8ToWide(text);
  HWND child = CreateWindowExW(
      extendedStyle, windowClass, wide.c_str(), WS_CHILD | WS_VISIBLE | style, rect.x, rect.y,
      rect.width, rect.height, gui.window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(control)),
      gui.instance, nullptr);
  gui.controls[control] = child;
  if (child != nullptr) {
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(gui.defaultFont), FALSE);
  }
}

// SS_NOPREFIX shows an ampersand as itself; SS_NOTIFY lets clicks raise control events.
void CreateLabel(Win32Gui& gui, int control, Rect rect, std::string_view text) {
  CreateChild(gui, control, L"Static", SS_LEFT | SS_NOPREFIX | SS_NOTIFY | WS_GROUP, 0, rect, text);
}

void CreateField(Win32Gui& gui, int control, Rect rect, std::string_view text) {
  CreateChild(gui, control, L"Edit", ES_LEFT | ES_AUTOHSCROLL | WS_GROUP | WS_TABSTOP,
              WS_EX_CLIENTEDGE, rect, text);
  if (HWND field = ControlWindow(gui, control)) {
    SendMessageW(field, EM_SETLIMITTEXT, kFieldTextLimit, 0);
  }
}

// Without BS_NOTIFY a button reports only its clicks.
void CreateButton(Win32Gui& gui, int control, Rect rect, std::string_view caption, bool isDefault) {
  const DWORD kind = isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  CreateChild(gui, control, L"Button", kind | WS_GROUP | WS_TABSTOP, 0, rect, caption);
}

/* LBS_NOINTEGRALHEIGHT keeps the requested height instead of cutting it to whole rows.
 * The horizontal extent is never set, so WS_HSCROLL never shows its bar and long lines are
 * cut at the right edge. */
void CreateList(Win32Gui& gui, int control, Rect rect) {
  CreateChild(gui, control, L"ListBox",
              WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT |
                  WS_GROUP | WS_TABSTOP,
              WS_EX_CLIENTEDGE, rect, "");
}

// Inserting at index -1 appends without scrolling the list or touching its selection.
void AppendRow(Win32Gui& gui, int control, std::string_view text) {
  HWND list = ControlWindow(gui, control);
  if (list == nullptr) return;
  const std::wstring wide = Utf8ToWide(text);
  SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(-1),
               reinterpret_cast<LPARAM>(wide.c_str()));
}

void ClearRows(Win32Gui& gui, int control) {
  if (HWND list = ControlWindow(gui, control)) SendMessageW(list, LB_RESETCONTENT, 0, 0);
}

std::string ReadText(Win32Gui& gui, int control) {
  HWND window = ControlWindow(gui, control);
  if (window == nullptr) return {};
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return {};
  std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
  const int copied = GetWindowTextW(window, buffer.data(), length + 1);
  return WideToUtf8(std::wstring_view(buffer.data(), copied > 0 ? copied : 0));
}

/* A size in points is a character height of points * DPI / 72 pixels (MulDiv rounding),
 * requested negative so that it is the em height and not the cell height. */
void LoadFont(Win32Gui& gui, int slot, std::string_view face, int points, bool bold) {
  if (slot < 0 || slot >= kFontSlotCount) return;
  const std::wstring faceName = Utf8ToWide(face);
  gui.fonts[slot] =
      CreateFontW(-FontPixelHeight(points, gui.fontDpiY), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL,
                  FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, faceName.c_str());
}

bool FontLoaded(Win32Gui& gui, int slot) {
  return slot >= 0 && slot < kFontSlotCount && gui.fonts[slot] != nullptr;
}

void SetFont(Win32Gui& gui, int control, int slot) {
  HWND window = ControlWindow(gui, control);
  if (window == nullptr || !FontLoaded(gui, slot)) return;
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(gui.fonts[slot]), TRUE);
}

}  // namespace xyzwsv::win32
