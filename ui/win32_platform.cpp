#include "ui/win32_platform.h"

#include <commctrl.h>
#include <ole2.h>

#include "ui/win32_operations.h"

namespace xyzwsv {

/* Fonts are sized by the display device's vertical DPI (96 when it does not open) and the
 * layout by the screen's; both are read once here and never again. */
void StartWin32Gui(Win32Gui& gui, HINSTANCE instance) {
  gui.instance = instance;

  if (HDC screen = GetDC(nullptr)) {
    gui.screenDpiX = GetDeviceCaps(screen, LOGPIXELSX);
    gui.screenDpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  if (HDC display = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr)) {
    gui.fontDpiY = GetDeviceCaps(display, LOGPIXELSY);
    DeleteDC(display);
  }

  gui.icon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  gui.cursor = LoadCursorW(nullptr, IDC_ARROW);

  gui.oleStarted = SUCCEEDED(OleInitialize(nullptr));
  INITCOMMONCONTROLSEX classes{};
  classes.dwSize = sizeof(classes);
  classes.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES;  // the bar classes hold tooltips
  InitCommonControlsEx(&classes);

  // The system's message font, as dialogs use it; the stock GUI font where the system
  // metrics are not available.
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    gui.defaultFont = CreateFontIndirectW(&metrics.lfMessageFont);
    gui.ownsDefaultFont = gui.defaultFont != nullptr;
  }
  if (gui.defaultFont == nullptr) {
    gui.defaultFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }
}

GuiPlatform Win32GuiPlatform(Win32Gui& gui) {
  GuiPlatform platform;
  platform.context = &gui;
  platform.dpiX = gui.screenDpiX;
  platform.dpiY = gui.screenDpiY;
  platform.openWindow = [](void* c, std::string_view title, int width, int height) {
    return win32::OpenWindow(*static_cast<Win32Gui*>(c), title, width, height);
  };
  platform.createLabel = [](void* c, int control, Rect rect, std::string_view text) {
    win32::CreateLabel(*static_cast<Win32Gui*>(c), control, rect, text);
  };
  platform.createField = [](void* c, int control, Rect rect, std::string_view text) {
    win32::CreateField(*static_cast<Win32Gui*>(c), control, rect, text);
  };
  platform.createButton = [](void* c, int control, Rect rect, std::string_view caption,
                             bool isDefault) {
    win32::CreateButton(*static_cast<Win32Gui*>(c), control, rect, caption, isDefault);
  };
  platform.createList = [](void* c, int control, Rect rect) {
    win32::CreateList(*static_cast<Win32Gui*>(c), control, rect);
  };
  platform.appendRow = [](void* c, int control, std::string_view text) {
    win32::AppendRow(*static_cast<Win32Gui*>(c), control, text);
  };
  platform.clearRows = [](void* c, int control) {
    win32::ClearRows(*static_cast<Win32Gui*>(c), control);
  };
  platform.readText = [](void* c, int control) {
    return win32::ReadText(*static_cast<Win32Gui*>(c), control);
  };
  platform.markField = [](void* c, int control, std::string_view note) {
    win32::MarkField(*static_cast<Win32Gui*>(c), control, note);
  };
  platform.loadFont = [](void* c, int slot, std::string_view face, int points, bool bold) {
    win32::LoadFont(*static_cast<Win32Gui*>(c), slot, face, points, bold);
  };
  platform.fontLoaded = [](void* c, int slot) {
    return win32::FontLoaded(*static_cast<Win32Gui*>(c), slot);
  };
  platform.setFont = [](void* c, int control, int slot) {
    win32::SetFont(*static_cast<Win32Gui*>(c), control, slot);
  };
  platform.addShortcut = [](void* c, int key, int modifiers, int item) {
    win32::AddShortcut(*static_cast<Win32Gui*>(c), key, modifiers, item);
  };
  platform.waitForEvent = [](void* c) { return win32::WaitForEvent(*static_cast<Win32Gui*>(c)); };
  platform.shutDown = [](void* c) { win32::ShutDown(*static_cast<Win32Gui*>(c)); };
  return platform;
}

namespace win32 {

/* The window goes first, taking its controls with it, while the fonts they use still
 * exist; then the fonts, the shortcut table and OLE. The process ends here with 0. */
void ShutDown(Win32Gui& gui) {
  if (gui.window != nullptr) DestroyWindow(gui.window);
  gui.window = nullptr;
  for (HWND& control : gui.controls) control = nullptr;
  for (HWND& mark : gui.fieldMarks) mark = nullptr;  // owned by the window, gone with it
  for (HFONT& font : gui.fonts) {
    if (font != nullptr) DeleteObject(font);
    font = nullptr;
  }
  if (gui.ownsDefaultFont) DeleteObject(gui.defaultFont);
  gui.defaultFont = nullptr;
  if (gui.shortcuts != nullptr) DestroyAcceleratorTable(gui.shortcuts);
  gui.shortcuts = nullptr;
  if (gui.oleStarted) OleUninitialize();
  ExitProcess(0);
}

}  // namespace win32
}  // namespace xyzwsv
