#pragma once
// The figures the window must show: control table, font slots, introductory lines, the
// characterisation block of the preset fields, and the scaling of 1/96-inch units and points
// to pixels at the display's DPI.

#include <windows.h>

#include <string>
#include <vector>

struct ControlFigure {
  int number;
  const char* name;
  const wchar_t* className;
  int x, y, width, height;  // 1/96 inch
  const char* text;         // initial text, UTF-8
  int fontSlot;
  DWORD style;  // style the control must have at start (WS_VISIBLE included)
  DWORD extendedStyle;
};

struct FontFigure {
  const char* name;
  const char* face;
  int points;
  LONG weight;
};

extern const ControlFigure kControlFigures[10];
extern const FontFigure kFontFigures[3];
// Tab stops in tab order.
extern const std::vector<int> kTabOrder;
extern const std::vector<std::string> kIntroLines;
// The block that the preset fields give, line by line.
extern const std::vector<std::string> kPresetBlock;

constexpr int kClientWidth = 980;
constexpr int kClientHeight = 720;

// units * dpi / 96 rounded to nearest, halves away from zero (MulDiv).
int ScaleUnits(int units, int dpi);
// Character height in pixels of a size in points: points * dpi / 72, rounded the same way.
int FontPixels(int points, int dpi);
