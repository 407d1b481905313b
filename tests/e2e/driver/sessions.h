#pragma once
// The driver's sessions; each returns the process exit code (0 when every check passed).

#include <string_view>

// The window as it first shows at the given display DPI.
int RunStartChecks(int dpi);
// Keyboard and mouse: Return from every focus position, the three buttons, Space on
// "Leeren", Tab order, Ctrl+A, typing, list overflow, row clicks, a million characters.
int RunCommandChecks();
// Under a German user locale: input with decimal commas, every number with the point.
int RunLocaleChecks();
// Ends the program as a person does: "box" (the close box), "keys" (Alt+F4) or "menu"
// (Close in the system menu), and waits for the window to go.
int CloseProgramWindow(std::string_view how);
