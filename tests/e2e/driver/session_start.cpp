/* The window as it first shows, at the display's DPI: title, frame and class styles, client
 * size, placement on the screen, the ten controls (class, style, rectangle, initial text),
 * the three fonts as the controls hold them, the four introductory lines and the list's
 * scroll bars. Geometry is in 1/96 inch scaled by DPI / 96 and font sizes in points scaled
 * by DPI / 72, both rounded as MulDiv rounds. At 96, 120 and 144 DPI the worked pixel
 * figures (FieldY's rectangle, the client area, the font heights) are checked literally too,
 * so that a wrong rounding rule cannot hide in the scaling formula itself.
 */
#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "tests/e2e/driver/check_log.h"
#include "tests/e2e/driver/expected_output.h"
#include "tests/e2e/driver/probe_client.h"
#include "tests/e2e/driver/program_window.h"
#include "tests/e2e/driver/sessions.h"
#include "tests/e2e/driver/utf_text.h"
#include "tests/e2e/driver/window_figures.h"

namespace {

// The longest result is "0x", 16 digits and the terminating null, 19 characters, so 32 are enough.
std::string Hex(unsigned long long value) {
  char text[32];
  snprintf(text, sizeof text, "0x%llx", value);
  return text;
}

// Gives position and size instead of the four edges: {215, 10, 345, 46} becomes "(215, 10) 130 x
// 36".
std::string RectText(const RECT& rect) {
  return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ") " +
         std::to_string(rect.right - rect.left) + " x " + std::to_string(rect.bottom - rect.top);
}

// Position and size are rounded separately and the far edges are their sums. FieldY at 120 DPI: x
// 215 gives 268.75, rounded to 269, and width 130 gives 162.5, rounded to 163, so the right edge
// is 432. Scaling the edge 345 directly would give 431 and fail against the worked figure.
RECT ScaledRect(int x, int y, int width, int height, int dpi) {
  const int left = ScaleUnits(x, dpi);
  const int top = ScaleUnits(y, dpi);
  return RECT{left, top, left + ScaleUnits(width, dpi), top + ScaleUnits(height, dpi)};
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Worked pixel figures for some DPIs.
struct LiteralFigures {
  int dpi;
  RECT fieldY;
  int clientWidth, clientHeight;  // 0: none worked out
  int fontHeights[3];             // slots 0, 1, 2; 0: none worked out
};
// Zeros make CheckSizeAndPlacement and CheckFonts pass over a row, so 120 DPI checks just FieldY
// literally. The middle font height goes from 19 to 28, not to 19 * 1.5, because heights come from
// points: 14 points are 18.67 pixels at 96 DPI, rounded to 19, and exactly 28 at 144.
constexpr LiteralFigures kLiteralFigures[] = {
    {96, {215, 10, 345, 46}, 980, 720, {16, 19, 16}},
    {120, {269, 13, 432, 58}, 0, 0, {0, 0, 0}},
    {144, {323, 15, 518, 69}, 1470, 1080, {24, 28, 24}},
};

void CheckWindowFrame(CheckLog& log, const ProgramWindow& program, ProbeClient& probe) {
  const HWND window = program.window;
  // The window manager adds WS_CLIPSIBLINGS to every top-level window and WS_EX_WINDOWEDGE
  // to every window with a caption; neither is the program's.
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)) & ~WS_CLIPSIBLINGS;
  // Compared for equality, not bit by bit, so an extra style such as a sizing frame fails as
  // surely as a missing one.
  const DWORD expected = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
  Check(log, style == expected,
        "window style is caption, system menu, minimise box (no maximise box, no sizing frame)",
        "style " + Hex(style) + ", expected " + Hex(expected));
  const auto extended =
      static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)) & ~WS_EX_WINDOWEDGE;
  Check(log, extended == 0, "window has no extended style", "extended style " + Hex(extended));
  const auto classStyle = static_cast<DWORD>(GetClassLongPtrW(window, GCL_STYLE));
  Check(log, classStyle == CS_DBLCLKS, "window class style is CS_DBLCLKS",
        "class style " + Hex(classStyle));

  const std::string answer = AskProbe(probe, kProbeWindowClass);
  const std::string brush = ProbeValue(answer, "brush");
  // A window class may name a system colour instead of a brush, as the colour's index plus one.
  // COLOR_BTNFACE is 15, so the probe has to answer "16".
  Check(log, brush == std::to_string(COLOR_BTNFACE + 1),
        "client area is painted in COLOR_BTNFACE (class background)",
        "class background " + Quoted(brush) + ", probe answered " + Quoted(answer));
  Check(log, ProbeValue(answer, "icon") == "1", "window class has an icon");
  Check(log, ProbeValue(answer, "arrow") == "1", "window class cursor is the standard arrow");

  Check(log, !IsIconic(window) && !IsZoomed(window), "window is shown in its normal state");
  // This session sends no keys or clicks and does not bring the window forward, so the window must
  // have become the foreground window at its own start.
  Check(log, GetForegroundWindow() == window, "window is the active window");
}

// A client rectangle starts at (0, 0), so its right and bottom are the width and height. At 120
// DPI the 980 x 720 units are 1225 x 900 pixels.
void CheckSizeAndPlacement(CheckLog& log, const ProgramWindow& program, int dpi) {
  RECT client{};
  GetClientRect(program.window, &client);
  const int width = ScaleUnits(kClientWidth, dpi);
  const int height = ScaleUnits(kClientHeight, dpi);
  Check(log, client.right == width && client.bottom == height,
        "client area is 980 x 720 units = " + std::to_string(width) + " x " +
            std::to_string(height) + " pixels",
        "client area " + RectText(client));
  for (const LiteralFigures& figures : kLiteralFigures) {
    if (figures.dpi == dpi && figures.clientWidth != 0) {
      Check(log, client.right == figures.clientWidth && client.bottom == figures.clientHeight,
            "client area is the worked " + std::to_string(figures.clientWidth) + " x " +
                std::to_string(figures.clientHeight));
    }
  }

  RECT outer{};
  GetWindowRect(program.window, &outer);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const int outerWidth = outer.right - outer.left;
  const int outerHeight = outer.bottom - outer.top;
  // The minimum keeps the expected corner at 0 when the window is larger than the screen: 1476
  // pixels on a 1024-pixel screen give (1024 - 1024) / 2 = 0, not a negative position. When it
  // fits, 986 on 1920 gives 467.
  const int left = (screenWidth - std::min(screenWidth, outerWidth)) / 2;
  const int top = (screenHeight - std::min(screenHeight, outerHeight)) / 2;
  Check(log, outer.left == left && outer.top == top,
        "window is centred on the " + std::to_string(screenWidth) + " x " +
            std::to_string(screenHeight) + " screen",
        "outer rectangle " + RectText(outer) + ", expected top-left (" + std::to_string(left) +
            ", " + std::to_string(top) + ")");
}

void CheckControls(CheckLog& log, const ProgramWindow& program, int dpi) {
  const std::vector<HWND> children = ChildWindows(program.window);
  // Counts how often each control number occurs.
  std::map<int, int> seen;
  for (HWND child : children) ++seen[GetDlgCtrlID(child)];
  // Both sizes are needed: a number used twice leaves ten windows but nine distinct numbers. Ten
  // distinct numbers within 0 to 9 mean that each occurs exactly once.
  bool tenNumbered = children.size() == 10 && seen.size() == 10;
  for (const auto& [number, count] : seen) tenNumbered = tenNumbered && number >= 0 && number <= 9;
  Check(log, tenNumbered, "window has exactly ten controls, numbered 0 to 9",
        std::to_string(children.size()) + " child windows, " + std::to_string(seen.size()) +
            " distinct numbers");

  for (const ControlFigure& figure : kControlFigures) {
    const std::string name = std::string(figure.name) + " (" + std::to_string(figure.number) + ")";
    HWND control = Control(program, figure.number);
    // A missing control fails once here and is skipped, so the checks below never work on a null
    // handle.
    if (!Check(log, control != nullptr, name + " exists")) continue;
    const std::wstring className = ClassNameOf(control);
    // Window class names do not depend on case, so "EDIT" and "Edit" count as the same class.
    Check(log, lstrcmpiW(className.c_str(), figure.className) == 0,
          name + " is of class " + ToUtf8(figure.className), "class " + ToUtf8(className));

    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
    // The system sets and clears these two bits as the list's scroll bars come and go. They are
    // left out here, and CheckListAtStart asks the probe about the bars instead.
    if (figure.number == 9) style &= ~(WS_VSCROLL | WS_HSCROLL);
    Check(log, style == figure.style, name + " has its style",
          "style " + Hex(style) + ", expected " + Hex(figure.style));
    const auto extended = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_EXSTYLE));
    Check(log, extended == figure.extendedStyle, name + " has its extended style",
          "extended style " + Hex(extended) + ", expected " + Hex(figure.extendedStyle));

    const RECT rect = RectInParentClient(control);
    const RECT expected = ScaledRect(figure.x, figure.y, figure.width, figure.height, dpi);
    Check(log, SameRect(rect, expected), name + " lies at " + RectText(expected),
          "lies at " + RectText(rect));
    // FieldY is also held against the literal pixels, independent of ScaledRect; at a DPI without
    // a row in the table just the scaled check above applies.
    if (figure.number == 3) {
      for (const LiteralFigures& figures : kLiteralFigures) {
        if (figures.dpi == dpi) {
          Check(log, SameRect(rect, figures.fieldY),
                name + " lies at the worked " + RectText(figures.fieldY));
        }
      }
    }

    // The list's content is its rows, which CheckListAtStart compares.
    if (figure.number != 9) {
      const std::string text = ControlText(control);
      Check(log, text == figure.text, name + " shows " + Quoted(figure.text),
            "shows " + Quoted(text));
    }
    // The limit is 1024 * 1024, which leaves room for the million characters the command session
    // puts into FieldY.
    if (lstrcmpiW(figure.className, L"Edit") == 0) {
      LRESULT limit = 0;
      Ask(control, EM_GETLIMITTEXT, 0, 0, limit);
      Check(log, limit == 1048576, name + " takes up to 1048576 characters",
            "limit " + std::to_string(limit));
    }
  }
}

// A control's font as the probe reports it. The handle stays text because it is just compared for
// equality, to tell whether two controls share one font object.
struct HeldFont {
  std::string handle;
  long values[13] = {};  // height, width, escapement, orientation, weight, italic, underline,
                         // strike-out, charset, output precision, clip precision, quality,
                         // pitch and family
  std::string face;
};

// Reads one font per line: the word "font", the control number, the handle, 13 numbers in the
// order of HeldFont::values, then the face. The result is keyed by control number.
std::map<int, HeldFont> ParseFonts(const std::string& answer) {
  std::map<int, HeldFont> fonts;
  std::istringstream lines(answer);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string word;
    int id = -1;
    HeldFont font;
    fields >> word >> id >> font.handle;
    // Other lines, and controls without a font, get no entry; CheckFonts then reports such a
    // control as holding none.
    if (word != "font" || font.handle == "none") continue;
    for (long& value : font.values) fields >> value;
    fields.get();  // the blank before the face, which may hold blanks itself
    // Takes the rest of the line, so a face such as "Courier New" stays whole where >> would stop
    // at the blank.
    std::getline(fields, font.face);
    fonts[id] = font;
  }
  return fonts;
}

// Checks three things: that each control's font has the figures of its slot, that controls of one
// slot share one font object, and that the three slots use different objects.
void CheckFonts(CheckLog& log, ProbeClient& probe, int dpi) {
  const std::string answer = AskProbe(probe, kProbeFonts);
  if (!Check(log, !answer.empty(), "the probe inside the program reports the controls' fonts")) {
    return;
  }
  const std::map<int, HeldFont> fonts = ParseFonts(answer);
  // Slot number to the handle of the first control seen with that slot.
  std::map<int, std::string> slotHandle;
  for (const ControlFigure& control : kControlFigures) {
    const FontFigure& slot = kFontFigures[control.fontSlot];
    const std::string name =
        std::string(control.name) + " (" + std::to_string(control.number) + ")";
    const auto held = fonts.find(control.number);
    if (!Check(log, held != fonts.end(), name + " holds a font")) continue;
    const HeldFont& font = held->second;
    // A negative height asks for the height of the characters, a positive one for the whole cell.
    // 19 pixels are therefore expected as -19, and the sign is turned back for the messages.
    const long height = -FontPixels(slot.points, dpi);
    // Character height (negative), no width, escapement or orientation, the slot's weight,
    // no italic, underline or strike-out, DEFAULT_CHARSET, OUT_TT_PRECIS, default clipping,
    // default quality, default pitch and family.
    const long expected[13] = {height,
                               0,
                               0,
                               0,
                               slot.weight,
                               0,
                               0,
                               0,
                               DEFAULT_CHARSET,
                               OUT_TT_PRECIS,
                               CLIP_DEFAULT_PRECIS,
                               DEFAULT_QUALITY,
                               DEFAULT_PITCH | FF_DONTCARE};
    std::string got;
    std::string want;
    bool same = font.face == slot.face;
    // Runs through all 13 values even after a mismatch, so that the failure message shows both
    // fonts complete.
    for (int i = 0; i < 13; ++i) {
      same = same && font.values[i] == expected[i];
      got += " " + std::to_string(font.values[i]);
      want += " " + std::to_string(expected[i]);
    }
    Check(log, same,
          name + " holds " + slot.name + ": " + Quoted(slot.face) + ", " + std::to_string(-height) +
              " px, weight " + std::to_string(slot.weight),
          "holds " + Quoted(font.face) + got + "; expected " + Quoted(slot.face) + want);
    // emplace leaves an existing entry alone: the first control of a slot sets the handle and
    // passes, and later ones are compared with it.
    auto [known, added] = slotHandle.emplace(control.fontSlot, font.handle);
    Check(log, known->second == font.handle, name + " shares the one " + slot.name + " object",
          "handle " + font.handle + ", others of the slot " + known->second);
  }
  // The size is tested first, since reading a missing slot with [] would add an empty entry to the
  // map.
  Check(log,
        slotHandle.size() == 3 && slotHandle[0] != slotHandle[1] &&
            slotHandle[1] != slotHandle[2] && slotHandle[0] != slotHandle[2],
        "the three font slots are three fonts");
  for (const LiteralFigures& figures : kLiteralFigures) {
    if (figures.dpi != dpi || figures.fontHeights[0] == 0) continue;
    // One control stands for each slot: 9 for slot 0, 1 for slot 1 and 0 for slot 2. A control
    // without a font counts as height 0, which fails the comparison, whereas at() would throw.
    const int held[3] = {fonts.count(9) ? static_cast<int>(-fonts.at(9).values[0]) : 0,
                         fonts.count(1) ? static_cast<int>(-fonts.at(1).values[0]) : 0,
                         fonts.count(0) ? static_cast<int>(-fonts.at(0).values[0]) : 0};
    Check(log,
          held[0] == figures.fontHeights[0] && held[1] == figures.fontHeights[1] &&
              held[2] == figures.fontHeights[2],
          "font heights are the worked " + std::to_string(figures.fontHeights[0]) + "/" +
              std::to_string(figures.fontHeights[1]) + "/" +
              std::to_string(figures.fontHeights[2]) + " px",
          "heights " + std::to_string(held[0]) + "/" + std::to_string(held[1]) + "/" +
              std::to_string(held[2]));
  }
}

void CheckListAtStart(CheckLog& log, const ProgramWindow& program, ProbeClient& probe) {
  HWND list = Control(program, 9);
  CheckRows(log, "list shows the four introductory lines", ListRows(list), kIntroLines);
  Check(log, ListTopIndex(list) == 0, "list shows its first row at the top");
  // LB_ERR is the list box's own answer when no row is selected.
  Check(log, ListSelection(list) == LB_ERR, "no row is selected");
  const std::string answer = AskProbe(probe, kProbeScrollBars, 9);
  Check(log, ProbeValue(answer, "vscroll") == "0",
        "four rows fit: the list shows no vertical scroll bar", "probe: " + Quoted(answer));
  Check(log, ProbeValue(answer, "hscroll") == "0", "the list shows no horizontal scroll bar",
        "probe: " + Quoted(answer));
}

void CheckBackgroundPixel(CheckLog& log, const ProgramWindow& program, int dpi) {
  // Right of "Leeren", level with the buttons: nothing covers the client area there.
  POINT point{ScaleUnits(975, dpi), ScaleUnits(28, dpi)};
  // The device context of the whole screen counts from the screen's corner, so the client point
  // has to be converted first.
  ClientToScreen(program.window, &point);
  HDC screen = GetDC(nullptr);
  // Reads what is really displayed, which the class background checked in CheckWindowFrame does
  // not prove by itself.
  const COLORREF pixel = GetPixel(screen, point.x, point.y);
  ReleaseDC(nullptr, screen);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  Check(log, pixel == face, "the window's background shows the button-face colour",
        "pixel " + Hex(pixel) + ", COLOR_BTNFACE " + Hex(face));
}

}  // namespace

// Looks at the window without operating it, so the checks see the state that start-up left. Just a
// missing window ends the run early; other failures are logged and the remaining checks still run.
int RunStartChecks(int dpi) {
  CheckLog log;
  ProgramWindow program;
  if (!Check(log, FindProgramWindow(program, 90),
             "a window titled \"XYZ -> W, S, V nach Rera Rodir\" is shown")) {
    return FinishChecks(log);
  }
  HDC screen = GetDC(nullptr);
  // The checks below keep using the DPI asked for, not this one, so a display at the wrong DPI
  // fails here and then in the geometry too.
  const int shownDpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  Check(log, shownDpi == dpi, "the display runs at " + std::to_string(dpi) + " DPI",
        "display reports " + std::to_string(shownDpi) + " DPI");
  // Start-up ends with the introductory lines; wait for them before looking.
  WaitForStartUp(program);

  // Has to be attached before the window class, font and scroll bar checks, which put their
  // questions to it, and stays so until the last of them is done.
  ProbeClient probe;
  Check(log, AttachProbe(probe, program), "the probe is hooked into the program's thread");
  CheckWindowFrame(log, program, probe);
  CheckSizeAndPlacement(log, program, dpi);
  CheckControls(log, program, dpi);
  CheckFonts(log, probe, dpi);
  CheckListAtStart(log, program, probe);
  CheckBackgroundPixel(log, program, dpi);
  DetachProbe(probe);
  return FinishChecks(log);
}
