#include "text/win32_text.h"
#include "ui/win32_operations.h"

namespace xyzwsv::win32 {

constexpr wchar_t kWindowClass[] = L"XyzwsvMainWindow";
// A caption with system menu, close box and minimise box: no maximise box, no sizing frame.
constexpr DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kWindowExtendedStyle = 0;

static Win32Gui* GuiOfWindow(HWND window) {
  return reinterpret_cast<Win32Gui*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

/* The window procedure only turns messages into events for the wait: a close request
 * (close box, Alt+F4, Close in the system menu) does not destroy the window, shutdown does.
 * WM_COMMAND from a control carries its window handle and number; from the shortcut table
 * it has notification code 1 and no handle. */
static LRESULT CALLBACK MainWindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  Win32Gui* gui = GuiOfWindow(window);
  if (gui != nullptr) {
    switch (message) {
      case WM_CLOSE:
        gui->pending.push_back(GuiEvent{EventKind::Close, 0});
        return 0;
      case WM_MOVE:
        RepositionFieldMarks(*gui);
        break;
      case WM_COMMAND:
        if (lParam != 0) {
          gui->pending.push_back(GuiEvent{EventKind::Control, LOWORD(wParam)});
        } else if (HIWORD(wParam) == 1) {
          gui->pending.push_back(GuiEvent{EventKind::Shortcut, LOWORD(wParam)});
        }
        return 0;
      default:
        break;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

static bool RegisterMainWindowClass(const Win32Gui& gui) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = MainWindowProcedure;
  windowClass.hInstance = gui.instance;
  windowClass.hIcon = gui.icon;
  windowClass.hCursor = gui.cursor;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  windowClass.lpszClassName = kWindowClass;
  return RegisterClassExW(&windowClass) != 0;
}

/* The size given is the client area; AdjustWindowRectEx adds the frame. The outer
 * rectangle is centred on the primary screen, at 0 on an axis where it does not fit. */
bool OpenWindow(Win32Gui& gui, std::string_view title, int clientWidth, int clientHeight) {
  if (!RegisterMainWindowClass(gui)) return false;
  RECT outer{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&outer, kWindowStyle, FALSE, kWindowExtendedStyle);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  const int left = CentredOrigin(GetSystemMetrics(SM_CXSCREEN), width);
  const int top = CentredOrigin(GetSystemMetrics(SM_CYSCREEN), height);

  const std::wstring caption = Utf8ToWide(title);
  gui.window = CreateWindowExW(kWindowExtendedStyle, kWindowClass, caption.c_str(), kWindowStyle,
                               left, top, width, height, nullptr, nullptr, gui.instance, &gui);
  if (gui.window == nullptr) return false;
  ShowWindow(gui.window, SW_SHOWNORMAL);
  UpdateWindow(gui.window);
  return true;
}

void AddShortcut(Win32Gui& gui, int key, int modifiers, int item) {
  ACCEL entry{};
  entry.fVirt = FVIRTKEY;
  if (modifiers & kModifierShift) entry.fVirt |= FSHIFT;
  if (modifiers & kModifierControl) entry.fVirt |= FCONTROL;
  if (modifiers & kModifierAlt) entry.fVirt |= FALT;
  entry.key = static_cast<WORD>(key);
  entry.cmd = static_cast<WORD>(item);
  gui.shortcutKeys.push_back(entry);
  if (gui.shortcuts != nullptr) DestroyAcceleratorTable(gui.shortcuts);
  gui.shortcuts =
      CreateAcceleratorTableW(gui.shortcutKeys.data(), static_cast<int>(gui.shortcutKeys.size()));
}

static bool IsField(const Win32Gui& gui, HWND window) {
  return window != nullptr && (window == gui.controls[FieldX] || window == gui.controls[FieldY] ||
                               window == gui.controls[FieldZ]);
}

// Ctrl+A (without Alt) in a field selects its whole text.
static bool SelectAllInField(const Win32Gui& gui, const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != 'A') return false;
  if ((GetKeyState(VK_CONTROL) & 0x8000) == 0 || (GetKeyState(VK_MENU) & 0x8000) != 0) {
    return false;
  }
  if (!IsField(gui, message.hwnd)) return false;
  SendMessageW(message.hwnd, EM_SETSEL, 0, -1);
  return true;
}

static bool BelongsToWindow(const Win32Gui& gui, HWND window) {
  return gui.window != nullptr && (window == gui.window || IsChild(gui.window, window));
}

/* Keys are translated by the shortcut table before any control sees them, so Return
 * raises the shortcut whichever control has the focus and never clicks a focused button.
 * IsDialogMessageW then moves the focus with Tab and Shift+Tab over the tab stops and lets
 * Space click a focused button. A WM_QUIT (not posted by this program) ends like a close. */
GuiEvent WaitForEvent(Win32Gui& gui) {
  while (gui.pending.empty()) {
    MSG message;
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) return GuiEvent{EventKind::Close, 0};
    if (BelongsToWindow(gui, message.hwnd)) {
      if (SelectAllInField(gui, message)) continue;
      if (gui.shortcuts != nullptr && TranslateAcceleratorW(gui.window, gui.shortcuts, &message)) {
        continue;
      }
      if (IsDialogMessageW(gui.window, &message)) continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  const GuiEvent event = gui.pending.front();
  gui.pending.pop_front();
  return event;
}

}  // namespace xyzwsv::win32
