#pragma once
// Reading the program's window from another process, as the window manager and the
// controls answer any process: handles, classes, styles, rectangles, texts, list rows and
// the keyboard focus. Every message to the program goes with a time-out, so that a
// program that hangs fails the check instead of stopping the driver.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

constexpr wchar_t kWindowTitle[] = L"XYZ -> W, S, V nach Rera Rodir";

struct ProgramWindow {
  HWND window = nullptr;
  DWORD thread = 0;
  DWORD process = 0;
};

// Waits for the visible top-level window with the program's title.
bool FindProgramWindow(ProgramWindow& program, int seconds);
// The control with that number (its control ID), or null.
HWND Control(const ProgramWindow& program, int number);
// Waits until start-up has ended: the window is shown before its controls are made, so the
// list (control 9) may not exist yet when the window is first found. Returns the list once it
// shows its four introductory lines, or whatever list there is after `milliseconds`.
HWND WaitForStartUp(const ProgramWindow& program, int milliseconds = 10000);
// All child windows, in the order the window manager keeps them.
std::vector<HWND> ChildWindows(HWND window);
std::wstring ClassNameOf(HWND window);
// The control's rectangle relative to the parent's client area.
RECT RectInParentClient(HWND control);
// Sends a message and waits at most `milliseconds` for the answer; false when the program
// did not answer in time.
bool Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
         UINT milliseconds = 5000);
// The whole text of a control (WM_GETTEXT), as UTF-8; `ok` false when it did not answer.
std::string ControlText(HWND control, bool* ok = nullptr);
bool SetControlText(HWND control, const std::wstring& text, UINT milliseconds = 60000);
int ListCount(HWND list);  // -1 when the list does not answer
std::vector<std::string> ListRows(HWND list);
int ListTopIndex(HWND list);
int ListSelection(HWND list);
// The number of the control that has the keyboard focus; -1 none, -2 the main window itself.
int FocusedControl(const ProgramWindow& program);
// Polls `condition` every 20 ms until it holds or `milliseconds` have passed.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds);
