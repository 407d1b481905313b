// The desktop program's entry: start-up, the main window's event loop and shutdown.
#include <windows.h>

#include <clocale>

#include "colorimetry/spectral_locus.h"
#include "ui/main_window.h"
#include "ui/win32_platform.h"

/* Locale first: every category from the user's environment, then the numeric category
 * alone back to C, so that number text keeps the point and no digit grouping whatever the
 * regional settings. Then the GUI platform, the spectral locus arrays, and the main window,
 * which ends the process through the platform's shutdown with exit code 0. */
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");

  static xyzwsv::Win32Gui gui;
  xyzwsv::StartWin32Gui(gui, instance);
  xyzwsv::LoadSpectralLocus();
  xyzwsv::GuiPlatform platform = xyzwsv::Win32GuiPlatform(gui);
  xyzwsv::RunMainWindow(platform);
  return 0;
}
