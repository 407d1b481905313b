/* Closing the window the three ways a person does. The close box is found by asking the
 * window what lies under each point of its caption (WM_NCHITTEST), then clicked for real;
 * Alt+F4 and the system menu (Alt+Space, then C for its item "&Close" in the English menus of
 * the sessions that close this way) are keys.
 */
#include <windows.h>

#include <algorithm>

#include "tests/e2e/driver/check_log.h"
#include "tests/e2e/driver/program_window.h"
#include "tests/e2e/driver/real_input.h"
#include "tests/e2e/driver/sessions.h"

namespace {

bool FindCloseBox(HWND window, POINT& centre) {
  RECT outer{};
  GetWindowRect(window, &outer);
  RECT box{outer.right, outer.bottom, outer.left, outer.top};
  for (int y = outer.top; y < outer.top + 80 && y < outer.bottom; ++y) {
    for (int x = outer.right - 1; x > outer.right - 150 && x >= outer.left; --x) {
      LRESULT hit = 0;
      if (!Ask(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), hit) || hit != HTCLOSE) continue;
      box.left = std::min<LONG>(box.left, x);
      box.right = std::max<LONG>(box.right, x);
      box.top = std::min<LONG>(box.top, y);
      box.bottom = std::max<LONG>(box.bottom, y);
    }
  }
  centre = POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  return box.left <= box.right;
}

}  // namespace

int CloseProgramWindow(std::string_view how) {
  CheckLog log;
  ProgramWindow program;
  if (!Check(log, FindProgramWindow(program, 30), "the program's window is shown")) {
    return FinishChecks(log);
  }
  BringToFront(program.window);
  std::string name;
  if (how == "box") {
    POINT centre{};
    if (!Check(log, FindCloseBox(program.window, centre), "the window has a close box")) {
      return FinishChecks(log);
    }
    ClickAt(centre);
    name = "a click on the close box";
  } else if (how == "keys") {
    PressKey(VK_F4, {VK_MENU});
    name = "Alt+F4";
  } else {
    PressKey(VK_SPACE, {VK_MENU});
    Sleep(500);
    PressKey('C');
    name = "Close in the system menu";
  }
  Check(log, WaitUntil([&] { return !IsWindow(program.window); }, 10000),
        name + " closes the window without a question");
  return FinishChecks(log);
}
