#pragma once

#include "reports/output_list.h"
#include "ui/gui_platform.h"

namespace xyzwsv {

// The main window's run on a started GUI platform: fonts, MainWindow with its ten controls,
// fonts applied, ShortcutEnter, the four introductory lines, the event loop, then shutdown.
// A window that does not open goes straight to shutdown.
void RunMainWindow(GuiPlatform& platform);

// Start-up up to the event loop; false (and nothing created) when the window did not open.
bool StartMainWindow(GuiPlatform& platform);

// Handles one event: item 100 and control 6 characterise the three field texts read now
// (and mark each field whose text is not wholly a number with what was read), control 7 runs
// the reference tests, control 8 clears the output; everything else is ignored. False for a
// close request, which ends the loop.
bool DispatchEvent(GuiPlatform& platform, const GuiEvent& event);

// Waits for and dispatches events until a close request.
void RunEventLoop(GuiPlatform& platform);

// The OutputList shown by ListOutput: AppendLine appends a row, ClearOutput clears the rows.
OutputList ListOutputLines(GuiPlatform& platform);

}  // namespace xyzwsv
