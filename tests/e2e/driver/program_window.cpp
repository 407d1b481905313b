/*
 * Finds the program's window and reads or sets its controls from another process. Messages go
 * through Ask, whose timeout keeps a hung program from blocking the driver for good; text travels
 * as UTF-16 and is returned as UTF-8. WaitUntil polls for states that appear later, and failures
 * come back as false, negative numbers or shortened results instead of ending the session.
 */
#include "tests/e2e/driver/program_window.h"

#include "tests/e2e/driver/utf_text.h"

bool FindProgramWindow(ProgramWindow& program, int seconds) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        found = FindWindowW(nullptr, kWindowTitle);
        return found != nullptr && IsWindowVisible(found);
      },
      seconds * 1000);
  // Checks again, because a found window that never became visible also leaves found set when the
  // wait times out.
  if (found == nullptr || !IsWindowVisible(found)) return false;
  program.window = found;
  program.thread = GetWindowThreadProcessId(found, &program.process);
  return true;
}

HWND Control(const ProgramWindow& program, int number) {
  return GetDlgItem(program.window, number);
}

HWND WaitForStartUp(const ProgramWindow& program, int milliseconds) {
  // Waits for at least four rows, then pauses for rows still arriving; the list is returned even
  // after a timeout.
  WaitUntil([&] { return ListCount(Control(program, 9)) >= 4; }, milliseconds);
  Sleep(500);
  return Control(program, 9);
}

static BOOL CALLBACK CollectChild(HWND child, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
  return TRUE;
}

std::vector<HWND> ChildWindows(HWND window) {
  std::vector<HWND> children;
  EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&children));
  return children;
}

std::wstring ClassNameOf(HWND window) {
  wchar_t name[256] = L"";
  GetClassNameW(window, name, 256);
  return name;
}

RECT RectInParentClient(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  // A RECT is laid out as two POINTs, so a count of 2 converts both corners in one call.
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
         UINT milliseconds) {
  // Starts at 0, so after a timeout only the return value tells a missing answer from a real
  // answer of 0.
  DWORD_PTR answer = 0;
  const LRESULT sent =
      SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, milliseconds, &answer);
  result = static_cast<LRESULT>(answer);
  return sent != 0;
}

std::string ControlText(HWND control, bool* ok) {
  LRESULT length = 0;
  bool answered = Ask(control, WM_GETTEXTLENGTH, 0, 0, length);
  // One more character than the length, for the terminating null, which the resize below cuts off
  // again.
  std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
  LRESULT copied = 0;
  answered = answered && Ask(control, WM_GETTEXT, text.size(),
                             reinterpret_cast<LPARAM>(text.data()), copied, 60000);
  if (ok != nullptr) *ok = answered;
  text.resize(answered && copied > 0 ? static_cast<size_t>(copied) : 0);
  return ToUtf8(text);
}

bool SetControlText(HWND control, const std::wstring& text, UINT milliseconds) {
  LRESULT result = 0;
  return Ask(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), result,
             milliseconds) &&
         result != 0;
}

int ListCount(HWND list) {
  LRESULT count = 0;
  return Ask(list, LB_GETCOUNT, 0, 0, count, 1000) ? static_cast<int>(count) : -1;
}

std::vector<std::string> ListRows(HWND list) {
  std::vector<std::string> rows;
  const int count = ListCount(list);
  for (int i = 0; i < count; ++i) {
    LRESULT length = 0;
    if (!Ask(list, LB_GETTEXTLEN, i, 0, length) || length < 0) break;
    std::wstring row(static_cast<size_t>(length) + 1, L'\0');
    LRESULT copied = 0;
    if (!Ask(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(row.data()), copied) || copied < 0) {
      break;
    }
    row.resize(static_cast<size_t>(copied));
    rows.push_back(ToUtf8(row));
  }
  return rows;
}

int ListTopIndex(HWND list) {
  LRESULT top = 0;
  return Ask(list, LB_GETTOPINDEX, 0, 0, top) ? static_cast<int>(top) : -1;
}

int ListSelection(HWND list) {
  LRESULT selected = 0;
  // -1 already means that nothing is selected, so a list that does not answer gives -99.
  return Ask(list, LB_GETCURSEL, 0, 0, selected) ? static_cast<int>(selected) : -99;
}

int FocusedControl(const ProgramWindow& program) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(program.thread, &info) || info.hwndFocus == nullptr) return -1;
  if (info.hwndFocus == program.window) return -2;
  return GetDlgCtrlID(info.hwndFocus);
}

bool WaitUntil(const std::function<bool()>& condition, int milliseconds) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  for (;;) {
    // Tested before the clock, so the condition runs at least once even with a wait of 0.
    if (condition()) return true;
    if (GetTickCount64() >= end) return false;
    Sleep(20);
  }
}
