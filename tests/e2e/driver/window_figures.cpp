/*
 * Holds the expected window figures as constant tables and converts their units to pixels in
 * integer arithmetic. The tables refer to one another by index: a control's font slot is a row of
 * kFontFigures, and kTabOrder holds control numbers.
 */
#include "tests/e2e/driver/window_figures.h"

namespace {
constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT | SS_NOPREFIX | SS_NOTIFY;
constexpr DWORD kField = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
// Lacks the button type, which each row adds: BS_DEFPUSHBUTTON for 6, BS_PUSHBUTTON for 7 and 8.
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP;
// The list asks for both scroll bars; the list box itself shows or hides them (and sets or
// clears WS_VSCROLL and WS_HSCROLL), so those two bits are checked through what is shown.
constexpr DWORD kList = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | LBS_NOTIFY |
                        LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
}  // namespace

// Each number equals its row index. The list ends at 10 + 960 = 970 and 56 + 654 = 710, 10 units
// inside the client area.
const ControlFigure kControlFigures[10] = {
    {0, "LabelX", L"Static", 10, 16, 28, 28, "X:", 2, kLabel, 0},
    {1, "FieldX", L"Edit", 40, 10, 130, 36, "55.0609", 1, kField, WS_EX_CLIENTEDGE},
    {2, "LabelY", L"Static", 185, 16, 28, 28, "Y:", 2, kLabel, 0},
    {3, "FieldY", L"Edit", 215, 10, 130, 36, "84.1342", 1, kField, WS_EX_CLIENTEDGE},
    {4, "LabelZ", L"Static", 360, 16, 28, 28, "Z:", 2, kLabel, 0},
    {5, "FieldZ", L"Edit", 390, 10, 130, 36, "8.3757", 1, kField, WS_EX_CLIENTEDGE},
    {6, "ButtonCompute", L"Button", 540, 10, 130, 36, "Berechnen", 2, kButton | BS_DEFPUSHBUTTON,
     0},
    {7, "ButtonTests", L"Button", 680, 10, 170, 36, "Test Tab. I/II", 2, kButton | BS_PUSHBUTTON,
     0},
    {8, "ButtonClear", L"Button", 860, 10, 110, 36, "Leeren", 2, kButton | BS_PUSHBUTTON, 0},
    {9, "ListOutput", L"ListBox", 10, 56, 960, 654, "", 0, kList, WS_EX_CLIENTEDGE},
};

const FontFigure kFontFigures[3] = {
    {"FontList", "Consolas", 12, FW_NORMAL},
    {"FontInput", "Consolas", 14, FW_BOLD},
    {"FontUi", "Segoe UI", 12, FW_NORMAL},
};

// Exactly the rows whose style has WS_TABSTOP; the labels 0, 2 and 4 lack it.
const std::vector<int> kTabOrder = {1, 3, 5, 6, 7, 8, 9};

const std::vector<std::string> kIntroLines = {
    "Eingabe: Normfarbwerte X, Y, Z bezogen auf Weißpunkt E",
    "         (x = y = 1/3), Y(Weiß) = 100. Komma oder Punkt erlaubt.",
    "Vorbelegt: Grün-Vollfarbe aus Tab. II (Lambda 561,1).",
    "",
};

// Follows from the texts of fields 1, 3 and 5, so they change together: x = 55.0609 / 147.5708 =
// 0.37312.
const std::vector<std::string> kPresetBlock = {
    "X=55.0609  Y=84.1342  Z=8.3757",
    "  x=0.37312  y=0.57013",
    "  Lambda       = 561.1 nm",
    "  Randpunkt    x=0.38096  y=0.61681",
    "  yS_ (Spektr.)= 76.034",
    "  yV_ (Vollst.)= 91.277",
    "  W = 0.0810    S = 0.0860    V = 0.8330",
    "  Kennzeichnung: W=0.081, S=0.086, V(561.1; 91.3)=0.833",
    "",
};

// Adds one half before the truncating division: 10 units at 120 dpi are 1200 / 96 = 12.5, and 2496
// / 192 gives 13.
static int RoundedRatio(long long numerator, long long denominator) {
  // Both positive here: half away from zero is half up.
  return static_cast<int>((2 * numerator + denominator) / (2 * denominator));
}

int ScaleUnits(int units, int dpi) {
  // 1LL widens the product to 64 bits before it can overflow int.
  return RoundedRatio(1LL * units * dpi, 96);
}
int FontPixels(int points, int dpi) {
  // 14 points at 96 dpi: 1344 / 72 = 18.67, so 19 pixels.
  return RoundedRatio(1LL * points * dpi, 72);
}
