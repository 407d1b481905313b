/* The window driven by keyboard and mouse, as a person would: Return computes from every
 * focus position (the shortcut is translated before any control sees the key, so Return
 * never clicks a focused button and never reaches a field), the three buttons, Space on a
 * focused "Leeren", Tab and Shift+Tab, Ctrl+A, typing, a list that overflows, clicks on rows
 * and a field holding a million characters. Every block the list gains is compared with what
 * the program's reports produce for the texts in the fields at that moment. A field whose text
 * is not wholly a number shows a mark saying what was read.
 */
#include <windows.h>

#include <cstdlib>
#include <cwchar>

#include "tests/e2e/driver/check_log.h"
#include "tests/e2e/driver/expected_output.h"
#include "tests/e2e/driver/probe_client.h"
#include "tests/e2e/driver/program_window.h"
#include "tests/e2e/driver/real_input.h"
#include "tests/e2e/driver/sessions.h"
#include "tests/e2e/driver/utf_text.h"
#include "tests/e2e/driver/window_figures.h"
#include "tests/support/published_reference_lines.h"

namespace {

constexpr char kPresetX[] = "55.0609";
constexpr char kPresetY[] = "84.1342";
constexpr char kPresetZ[] = "8.3757";

struct Session {
  CheckLog log;
  ProgramWindow program;
  ProbeClient probe;
  HWND list = nullptr;
  Rows presetBlock;
};

std::string NameOf(int number) {
  return std::string(kControlFigures[number].name) + " (" + std::to_string(number) + ")";
}

bool WaitForFocus(Session& s, int number) {
  return WaitUntil([&] { return FocusedControl(s.program) == number; }, 2000);
}

// Puts the focus where a person puts it: a click into a field, or a click into FieldZ and
// Tab presses to reach the buttons and the list (clicking a button would run it).
bool FocusOn(Session& s, int number) {
  BringToFront(s.program.window);
  if (number == 1 || number == 3 || number == 5) {
    ClickControl(Control(s.program, number));
  } else {
    ClickControl(Control(s.program, 5));
    WaitForFocus(s, 5);
    const int presses = number == 9 ? 4 : number - 5;
    for (int i = 0; i < presses; ++i) PressKey(VK_TAB);
  }
  return WaitForFocus(s, number);
}

std::string FieldText(Session& s, int number) {
  return ControlText(Control(s.program, number));
}

Rows BlockForFields(Session& s) {
  return ExpectedCharacterisation(FieldText(s, 1), FieldText(s, 3), FieldText(s, 5));
}

// Runs `action` and checks that the list gained exactly `block` below the rows it had.
bool ExpectAppended(Session& s, const std::string& name, const Rows& block,
                    void (*action)(Session&), int milliseconds = 10000) {
  const Rows before = ListRows(s.list);
  action(s);
  const Rows after = WaitForRows(s.list, before.size() + block.size(), milliseconds);
  return CheckRows(s.log, name, after, Joined(before, block));
}

void PressReturn(Session&) {
  PressKey(VK_RETURN);
}

void CheckTabOrder(Session& s) {
  const Rows before = ListRows(s.list);
  const int atStart = FocusedControl(s.program);
  if (atStart < 0) {
    BringToFront(s.program.window);
    PressKey(VK_TAB);
    Check(s.log, WaitForFocus(s, 1), "with no control focused, Tab goes to FieldX (1)",
          "focus on " + std::to_string(FocusedControl(s.program)));
  }
  struct Round {
    const char* name;
    std::vector<WORD> modifiers;
    std::vector<int> expected;
  };
  const Round rounds[] = {
      {"Tab visits 1, 3, 5, 6, 7, 8, 9 and wraps to 1", {}, {3, 5, 6, 7, 8, 9, 1}},
      {"Shift+Tab visits 9, 8, 7, 6, 5, 3, 1 and wraps to 9", {VK_SHIFT}, {9, 8, 7, 6, 5, 3, 1, 9}},
  };
  for (const Round& round : rounds) {
    FocusOn(s, 1);
    std::string visited = "1";
    bool same = FocusedControl(s.program) == 1;
    for (int next : round.expected) {
      if (round.modifiers.empty()) {
        PressKey(VK_TAB);
      } else {
        PressKey(VK_TAB, {VK_SHIFT});
      }
      WaitForFocus(s, next);
      const int focused = FocusedControl(s.program);
      visited += ", " + std::to_string(focused);
      same = same && focused == next;
    }
    Check(s.log, same, round.name, "visited " + visited);
  }
  CheckRows(s.log, "moving the focus runs no command", ListRows(s.list), before);
}

void CheckReturnEverywhere(Session& s) {
  Check(s.log, s.presetBlock == kPresetBlock,
        "the reports give the worked block for the preset fields");
  for (int number : kTabOrder) {
    if (!Check(s.log, FocusOn(s, number), "the focus can be put on " + NameOf(number))) continue;
    const std::string texts[3] = {FieldText(s, 1), FieldText(s, 3), FieldText(s, 5)};
    const std::string what = number == 8 ? " computes and does not clear" : " computes";
    ExpectAppended(s, "Return with the focus on " + NameOf(number) + what, BlockForFields(s),
                   PressReturn);
    Check(s.log,
          FieldText(s, 1) == texts[0] && FieldText(s, 3) == texts[1] && FieldText(s, 5) == texts[2],
          "Return leaves the fields as they were (focus on " + NameOf(number) + ")");
    Check(s.log, FocusedControl(s.program) == number,
          "the focus stays on " + NameOf(number) + " after Return");
  }
}

void CheckKeypadEnter(Session& s) {
  if (!Check(s.log, FocusOn(s, 1), "the focus can be put on " + NameOf(1))) return;
  ExpectAppended(s, "the keypad's Enter computes like Return", BlockForFields(s),
                 [](Session&) { PressKeypadEnter(); });
}

void CheckButtons(Session& s) {
  Check(s.log, FocusOn(s, 8), "the focus can be put on " + NameOf(8) + " with Tab");
  PressKey(VK_SPACE);
  Check(s.log, WaitUntil([&] { return ListCount(s.list) == 0; }, 5000),
        "Space on the focused \"Leeren\" clears the list",
        "list has " + std::to_string(ListCount(s.list)) + " rows");

  auto clickCompute = [](Session& t) { ClickControl(Control(t.program, 6)); };
  ExpectAppended(s, "\"Berechnen\" appends the block", s.presetBlock, clickCompute);
  ExpectAppended(s, "\"Berechnen\" again appends the same block below the first", s.presetBlock,
                 clickCompute);

  const Rows tests = ExpectedReferenceTests();
  Check(s.log, tests.size() == 93, "the reference tests make 93 lines",
        std::to_string(tests.size()) + " lines");
  for (const std::string sample : xyzwsv::testing_support::kPublishedReferenceLines) {
    bool found = false;
    for (const std::string& line : tests) found = found || line == sample;
    Check(s.log, found, "the reference tests hold " + Quoted(sample));
  }
  ExpectAppended(s, "\"Test Tab. I/II\" appends the 93 lines of the reference tests", tests,
                 [](Session& t) { ClickControl(Control(t.program, 7)); });
}

// Replaces a field's text as a person does: Ctrl+A, then typing.
void RetypeField(Session& s, int number, const std::wstring& text) {
  FocusOn(s, number);
  PressKey('A', {VK_CONTROL});
  TypeText(text);
  WaitUntil([&] { return FieldText(s, number) == ToUtf8(text); }, 3000);
}

void CheckEditing(Session& s) {
  const Rows before = ListRows(s.list);
  // FieldY last: it keeps its whole text selected for the typing below.
  for (int number : {1, 5, 3}) {
    HWND field = Control(s.program, number);
    const std::string text = FieldText(s, number);
    FocusOn(s, number);
    LRESULT ignored = 0;
    Ask(field, EM_SETSEL, 2, 3, ignored);
    PressKey('A', {VK_CONTROL});
    DWORD start = 99;
    DWORD end = 99;
    WaitUntil(
        [&] {
          Ask(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end),
              ignored);
          return start == 0 && end == ToUtf16(text).size();
        },
        2000);
    Check(s.log, start == 0 && end == ToUtf16(text).size() && FieldText(s, number) == text,
          "Ctrl+A in " + NameOf(number) + " selects its whole text",
          "selection " + std::to_string(start) + ".." + std::to_string(end) + ", text " +
              Quoted(FieldText(s, number)));
  }

  // FieldY holds its whole text selected: typing replaces it and runs nothing.
  TypeText(L"12,5");
  Check(s.log, WaitUntil([&] { return FieldText(s, 3) == "12,5"; }, 3000),
        "typing \"12,5\" replaces FieldY's selected text", "FieldY " + Quoted(FieldText(s, 3)));
  Sleep(300);
  CheckRows(s.log, "typing in a field runs nothing", ListRows(s.list), before);

  const Rows edited = ExpectedCharacterisation(kPresetX, "12,5", kPresetZ);
  Check(s.log, !edited.empty() && edited[0] == "X=55.0609  Y=12.5000  Z=8.3757",
        "the reports read the edited FieldY with its comma");
  ExpectAppended(s, "Return computes with the edited FieldY, read at that moment", edited,
                 PressReturn);
  RetypeField(s, 3, ToUtf16(kPresetY));
  Check(s.log, FieldText(s, 3) == kPresetY, "FieldY is typed back to its preset");
}

// A field's mark is a tooltip of the program's (a top-level window of its process): the
// texts of those shown now, with their rectangles on the screen.
struct Mark {
  std::string text;
  RECT rect{};
};

std::vector<Mark> VisibleMarks(const ProgramWindow& program) {
  struct Search {
    DWORD process;
    std::vector<HWND> tips;
  } search{program.process, {}};
  EnumWindows(
      [](HWND window, LPARAM context) -> BOOL {
        auto& found = *reinterpret_cast<Search*>(context);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == found.process && IsWindowVisible(window) &&
            _wcsicmp(ClassNameOf(window).c_str(), L"tooltips_class32") == 0) {
          found.tips.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  std::vector<Mark> marks;
  for (HWND tip : search.tips) {
    Mark mark{ControlText(tip), {}};
    GetWindowRect(tip, &mark.rect);
    marks.push_back(mark);
  }
  return marks;
}

std::string MarkTexts(const std::vector<Mark>& marks) {
  std::string texts;
  for (const Mark& mark : marks) texts += (texts.empty() ? "" : ", ") + Quoted(mark.text);
  return texts.empty() ? "none" : texts;
}

// "3o" in FieldX computes as 3, as it always did, and FieldX is marked with what was read;
// once the field reads whole again the mark goes. A field that reads whole has none.
void CheckFieldMarks(Session& s) {
  Check(s.log, VisibleMarks(s.program).empty(), "fields that read whole show no mark",
        "marks: " + MarkTexts(VisibleMarks(s.program)));
  RetypeField(s, 1, L"3o");
  const Rows block = BlockForFields(s);
  Check(s.log, !block.empty() && block[0] == "X=3.0000  Y=84.1342  Z=8.3757",
        "the reports read \"3o\" as 3");
  ExpectAppended(s, "Return computes with \"3o\" in FieldX, the block unchanged", block,
                 PressReturn);
  const std::string expected = "„3o“ gelesen als 3";  // UTF-8, as the window's texts
  std::vector<Mark> marks;
  const bool shown = WaitUntil(
      [&] {
        marks = VisibleMarks(s.program);
        return marks.size() == 1 && marks[0].text == expected;
      },
      5000);
  Check(s.log, shown, "FieldX is marked: " + Quoted(expected), "marks: " + MarkTexts(marks));
  if (shown) {
    RECT field{};
    GetWindowRect(Control(s.program, 1), &field);
    const LONG middle = field.left + (field.right - field.left) / 2;
    Check(s.log, marks[0].rect.left <= middle && middle <= marks[0].rect.right,
          "the mark points at FieldX",
          "mark " + std::to_string(marks[0].rect.left) + ".." +
              std::to_string(marks[0].rect.right) + ", field middle " + std::to_string(middle));
  }
  RetypeField(s, 1, ToUtf16(kPresetX));
  ExpectAppended(s, "Return computes with FieldX typed back", s.presetBlock, PressReturn);
  Check(s.log, WaitUntil([&] { return VisibleMarks(s.program).empty(); }, 5000),
        "a field read whole again loses its mark", "marks: " + MarkTexts(VisibleMarks(s.program)));
}

void CheckOverflowAndRows(Session& s) {
  // An X of 1e120 prints with 121 digits before the point: an input line wider than the list.
  RetypeField(s, 1, L"1e120");
  const int wideRow = ListCount(s.list);
  ExpectAppended(s, "Return computes with X = 1e120", BlockForFields(s), PressReturn);
  const std::string widths = AskProbe(s.probe, kProbeRowWidth, wideRow);
  Check(s.log,
        std::atoi(ProbeValue(widths, "width").c_str()) >
            std::atoi(ProbeValue(widths, "client").c_str()),
        "the input line of X = 1e120 is wider than the list", "probe: " + Quoted(widths));
  RetypeField(s, 1, ToUtf16(kPresetX));
  Check(s.log, FieldText(s, 1) == kPresetX, "FieldX is typed back to its preset");

  LRESULT itemHeight = 0;
  Ask(s.list, LB_GETITEMHEIGHT, 0, 0, itemHeight);
  RECT client{};
  GetClientRect(s.list, &client);
  const int rows = ListCount(s.list);
  const int fitting = itemHeight > 0 ? client.bottom / static_cast<int>(itemHeight) : 0;
  Check(s.log, itemHeight > 0 && rows > fitting, "the rows now overflow the list's height",
        std::to_string(rows) + " rows, " + std::to_string(fitting) + " fit");
  const std::string bars = AskProbe(s.probe, kProbeScrollBars, 9);
  Check(s.log, ProbeValue(bars, "vscroll") == "1",
        "an overflowing list shows a vertical scroll bar", "probe: " + Quoted(bars));
  Check(s.log, ProbeValue(bars, "hscroll") == "0",
        "the list shows no horizontal scroll bar, though a row is wider than it",
        "probe: " + Quoted(bars));
  Check(s.log, ListTopIndex(s.list) == 0, "the list still shows its first rows",
        "top row " + std::to_string(ListTopIndex(s.list)));

  // Rows 1 and 2 are visible near the top; a click or a double-click only selects.
  const int height = static_cast<int>(itemHeight);
  const Rows before = ListRows(s.list);
  BringToFront(s.program.window);
  ClickControlAt(s.list, POINT{60, GetSystemMetrics(SM_CYEDGE) + height + height / 2});
  WaitUntil([&] { return ListSelection(s.list) == 1; }, 2000);
  Sleep(300);
  Check(s.log, ListSelection(s.list) == 1 && ListRows(s.list) == before,
        "clicking a row only selects it",
        "selection " + std::to_string(ListSelection(s.list)) + ", " +
            std::to_string(ListCount(s.list)) + " rows");
  Sleep(GetDoubleClickTime() + 100);
  ClickControlAt(s.list, POINT{60, GetSystemMetrics(SM_CYEDGE) + 2 * height + height / 2}, 2);
  WaitUntil([&] { return ListSelection(s.list) == 2; }, 2000);
  Sleep(300);
  Check(s.log, ListSelection(s.list) == 2 && ListRows(s.list) == before,
        "double-clicking a row only selects it",
        "selection " + std::to_string(ListSelection(s.list)) + ", " +
            std::to_string(ListCount(s.list)) + " rows");

  // The list has the focus now; Return computes and the view does not follow the new rows.
  ExpectAppended(s, "Return with the focus on a selected row computes", s.presetBlock, PressReturn);
  Check(s.log, ListTopIndex(s.list) == 0, "appending rows does not scroll the list",
        "top row " + std::to_string(ListTopIndex(s.list)));
  Check(s.log, ListSelection(s.list) == 2, "appending rows keeps the selected row");
}

void CheckMillionCharacters(Session& s) {
  // "84.1342" and then zero-width no-break spaces up to a million characters. The number
  // reads as before; the rest is invisible, so Wine's edit control does not have to scroll
  // its caret across a million glyphs (it does that one character at a time).
  std::wstring huge = ToUtf16(kPresetY);
  huge.resize(1000000, L'\xFEFF');
  HWND fieldY = Control(s.program, 3);
  const bool taken = SetControlText(fieldY, huge, 120000);
  LRESULT length = 0;
  Ask(fieldY, WM_GETTEXTLENGTH, 0, 0, length, 60000);
  Check(s.log, taken && length == 1000000, "FieldY holds a million characters",
        "FieldY holds " + std::to_string(length) + " characters");
  const Rows block = ExpectedCharacterisation(kPresetX, ToUtf8(huge), kPresetZ);
  FocusOn(s, 5);
  const ULONGLONG started = GetTickCount64();
  ExpectAppended(s, "Return with a million characters in FieldY computes without hanging", block,
                 PressReturn, 60000);
  PrintLine("     (the block appeared after " + std::to_string(GetTickCount64() - started) +
            " ms)");
  SetControlText(fieldY, ToUtf16(kPresetY));
}

void LeaveOneBlockForTheScreenshot(Session& s) {
  ClickControl(Control(s.program, 8));
  Check(s.log, WaitUntil([&] { return ListCount(s.list) == 0; }, 5000),
        "\"Leeren\" removes every row, the introductory lines too");
  // The click left the focus on "Leeren": Return computes, and nothing but the block shows.
  Check(s.log, FocusedControl(s.program) == 8, "the click leaves the focus on \"Leeren\"");
  ExpectAppended(s, "after \"Leeren\", Return shows the block alone: no introductory lines",
                 s.presetBlock, PressReturn);
  // The million characters marked FieldY; its preset reads whole again.
  Check(s.log, WaitUntil([&] { return VisibleMarks(s.program).empty(); }, 5000),
        "the preset fields show no mark", "marks: " + MarkTexts(VisibleMarks(s.program)));
}

}  // namespace

int RunCommandChecks() {
  Session s;
  if (!Check(s.log, FindProgramWindow(s.program, 90), "the program's window is shown")) {
    return FinishChecks(s.log);
  }
  s.list = WaitForStartUp(s.program);
  Check(s.log, AttachProbe(s.probe, s.program), "the probe is hooked into the program's thread");
  CheckRows(s.log, "the list starts with the four introductory lines", ListRows(s.list),
            kIntroLines);
  PrepareExpectations();
  s.presetBlock = ExpectedCharacterisation(kPresetX, kPresetY, kPresetZ);

  CheckTabOrder(s);
  CheckReturnEverywhere(s);
  CheckKeypadEnter(s);
  CheckButtons(s);
  CheckEditing(s);
  CheckFieldMarks(s);
  CheckOverflowAndRows(s);
  CheckMillionCharacters(s);
  LeaveOneBlockForTheScreenshot(s);
  DetachProbe(s.probe);
  return FinishChecks(s.log);
}
