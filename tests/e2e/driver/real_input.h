#pragma once
// Input as a person makes it: key presses and mouse clicks through SendInput, which Wine
// delivers to the foreground window's thread exactly like keys and clicks from the display.

#include <windows.h>

#include <initializer_list>
#include <string_view>

// Brings the window to the front so that the keyboard input goes to it.
void BringToFront(HWND window);
// Presses and releases a key, with the modifier keys held down around it.
void PressKey(WORD key, std::initializer_list<WORD> modifiers = {});
// The numeric keypad's Enter: the Return key code, sent as an extended key.
void PressKeypadEnter();
// Types the text key by key (the keyboard layout's keys, Shift where needed).
void TypeText(std::wstring_view text);
// Moves the mouse to a screen point and clicks the left button once or twice.
void ClickAt(POINT screen, int clicks = 1);
// Clicks the middle of a control (or, for `at`, a point relative to its window rectangle).
void ClickControl(HWND control);
void ClickControlAt(HWND control, POINT offset, int clicks = 1);
