/* Test driver of the end-to-end tests: a Windows console program that runs in the same
 * Wine prefix and on the same display as xyzwsv.exe, finds its window, drives it with real
 * key presses and clicks and checks what it shows. One session per call:
 *
 *   xyzwsv_e2e_driver start DPI      the window as it first shows at that display DPI
 *   xyzwsv_e2e_driver commands       keyboard, mouse, the three commands, the list
 *   xyzwsv_e2e_driver locale         German user locale: numbers keep the point
 *   xyzwsv_e2e_driver close box|keys|menu
 *
 * Prints one line per check and "N passed, M failed"; exits with 0 only when all passed.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "tests/e2e/driver/check_log.h"
#include "tests/e2e/driver/sessions.h"

int main(int argc, char** argv) {
  // Rectangles and metrics in the display's own pixels, whatever its DPI.
  SetProcessDPIAware();
  _setmode(_fileno(stdout), _O_BINARY);
  const std::string_view session = argc > 1 ? argv[1] : "";
  const std::string_view argument = argc > 2 ? argv[2] : "";
  if (session == "start" && !argument.empty()) return RunStartChecks(atoi(argv[2]));
  if (session == "commands") return RunCommandChecks();
  if (session == "locale") return RunLocaleChecks();
  if (session == "close" && (argument == "box" || argument == "keys" || argument == "menu")) {
    return CloseProgramWindow(argument);
  }
  PrintLine("usage: xyzwsv_e2e_driver start DPI | commands | locale | close box|keys|menu");
  return 2;
}
