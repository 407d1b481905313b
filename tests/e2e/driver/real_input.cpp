/*
 * Turns keys, text and clicks into INPUT records and feeds them to the system one at a time.
 * TypeText hands each character that has a key to PressKey, and the two functions that click a
 * control work out a screen point for ClickAt; the records all end in Send, which pauses after
 * each. Keys go wherever the keyboard focus is, so BringToFront comes first.
 */
#include "tests/e2e/driver/real_input.h"

#include <vector>

namespace {

// Pause after each input, so that the program's thread takes the events one by one as
// from a fast typist rather than in one burst.
constexpr DWORD kInputPauseMs = 40;

INPUT KeyInput(WORD key, bool release) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
  return input;
}

// Blocks the caller for at least 40 ms per event: Ctrl+A is four events, so about 160 ms.
void Send(std::vector<INPUT> inputs) {
  for (INPUT& input : inputs) {
    SendInput(1, &input, sizeof input);
    Sleep(kInputPauseMs);
  }
}

}  // namespace

void BringToFront(HWND window) {
  if (GetForegroundWindow() != window) SetForegroundWindow(window);
  Sleep(kInputPauseMs);
}

void PressKey(WORD key, std::initializer_list<WORD> modifiers) {
  std::vector<INPUT> inputs;
  for (WORD modifier : modifiers) inputs.push_back(KeyInput(modifier, false));
  inputs.push_back(KeyInput(key, false));
  inputs.push_back(KeyInput(key, true));
  // Modifiers are released in reverse order: Ctrl down, A down, A up, Ctrl up.
  for (auto it = modifiers.end(); it != modifiers.begin();) inputs.push_back(KeyInput(*--it, true));
  Send(inputs);
}

void PressKeypadEnter() {
  INPUT press = KeyInput(VK_RETURN, false);
  press.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
  INPUT release = KeyInput(VK_RETURN, true);
  release.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
  Send({press, release});
}

void TypeText(std::wstring_view text) {
  for (wchar_t character : text) {
    const SHORT mapped = VkKeyScanW(character);
    // Tested before the split below, because -1 would come apart as key 0xFF with Shift.
    if (mapped == -1) {
      INPUT press{};
      press.type = INPUT_KEYBOARD;
      press.ki.wScan = character;
      press.ki.dwFlags = KEYEVENTF_UNICODE;
      INPUT release = press;
      release.ki.dwFlags |= KEYEVENTF_KEYUP;
      Send({press, release});
      continue;
    }
    const WORD key = LOBYTE(mapped);
    if (HIBYTE(mapped) & 1) {
      PressKey(key, {VK_SHIFT});
    } else {
      PressKey(key);
    }
  }
}

void ClickAt(POINT screen, int clicks) {
  // Absolute coordinates are 0..65535 across the primary screen.
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  INPUT move{};
  move.type = INPUT_MOUSE;
  // Half the width is added to round: x = 512 on a 1024-pixel screen gives 32800. The LL factor
  // keeps the product from overflowing a LONG.
  move.mi.dx = static_cast<LONG>((screen.x * 65535LL + width / 2) / (width - 1));
  move.mi.dy = static_cast<LONG>((screen.y * 65535LL + height / 2) / (height - 1));
  move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  INPUT down = move;
  down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
  INPUT up = move;
  up.mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
  std::vector<INPUT> inputs{move};
  // With two clicks the second press follows the first by about 80 ms, within the default
  // double-click time.
  for (int i = 0; i < clicks; ++i) {
    inputs.push_back(down);
    inputs.push_back(up);
  }
  Send(inputs);
}

void ClickControl(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  ClickAt(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

void ClickControlAt(HWND control, POINT offset, int clicks) {
  RECT rect{};
  GetWindowRect(control, &rect);
  ClickAt(POINT{rect.left + offset.x, rect.top + offset.y}, clicks);
}
