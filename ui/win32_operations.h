#pragma once

#include <string>
#include <string_view>

#include "ui/win32_platform.h"

// The Win32 GUI's operations, one per entry of the platform record; assembled into a
// GuiPlatform by Win32GuiPlatform.
namespace xyzwsv::win32 {

bool OpenWindow(Win32Gui& gui, std::string_view title, int clientWidth, int clientHeight);
void AddShortcut(Win32Gui& gui, int key, int modifiers, int item);
GuiEvent WaitForEvent(Win32Gui& gui);

void CreateLabel(Win32Gui& gui, int control, Rect rect, std::string_view text);
void CreateField(Win32Gui& gui, int control, Rect rect, std::string_view text);
void CreateButton(Win32Gui& gui, int control, Rect rect, std::string_view caption, bool isDefault);
void CreateList(Win32Gui& gui, int control, Rect rect);
void AppendRow(Win32Gui& gui, int control, std::string_view text);
void ClearRows(Win32Gui& gui, int control);
std::string ReadText(Win32Gui& gui, int control);
void MarkField(Win32Gui& gui, int control, std::string_view note);
// Moves the fields' visible marks along with the window.
void RepositionFieldMarks(Win32Gui& gui);

void LoadFont(Win32Gui& gui, int slot, std::string_view face, int points, bool bold);
bool FontLoaded(Win32Gui& gui, int slot);
void SetFont(Win32Gui& gui, int control, int slot);

[[noreturn]] void ShutDown(Win32Gui& gui);

// The window of a control number, or null for a number without a control.
HWND ControlWindow(const Win32Gui& gui, int control);

}  // namespace xyzwsv::win32
