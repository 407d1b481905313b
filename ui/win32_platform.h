#pragma once

#include <windows.h>

#include <deque>
#include <vector>

#include "ui/gui_platform.h"
#include "ui/main_window_layout.h"

namespace xyzwsv {

// The state of the Win32 desktop GUI: what start-up prepared, the window, its controls by
// number, the font slots and the shortcut table, and the events raised by the window
// procedure that the wait has not handed out yet.
struct Win32Gui {
  HINSTANCE instance = nullptr;
  int screenDpiX = kLayoutDpi;  // geometry, from the screen
  int screenDpiY = kLayoutDpi;
  int fontDpiY = kLayoutDpi;  // font heights, from the display device
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  bool oleStarted = false;
  HFONT defaultFont = nullptr;
  bool ownsDefaultFont = false;
  HWND window = nullptr;
  HWND controls[kControlCount] = {};
  HWND fieldMarks[kControlCount] = {};  // the tooltip marking a field, once it had a mark
  HFONT fonts[kFontSlotCount] = {};
  std::vector<ACCEL> shortcutKeys;
  HACCEL shortcuts = nullptr;
  std::deque<GuiEvent> pending;
};

// The GUI platform's start: the screen's and the display's DPI, icon resource 1 and the
// arrow cursor, OLE for this thread, the common controls and the default control font.
void StartWin32Gui(Win32Gui& gui, HINSTANCE instance);

// The platform record whose operations act on `gui` (which must outlive it).
GuiPlatform Win32GuiPlatform(Win32Gui& gui);

}  // namespace xyzwsv
