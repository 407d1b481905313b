#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "colorimetry/contents_colour.h"
#include "colorimetry/outcome.h"
#include "diagram/chromaticity_diagram.h"
#include "diagram/display_colour.h"

namespace xyzwsv {

// The hue page of one hue: its colours arranged by their contents in Zarev's triangle, white
// at the top left, black at the bottom left, the full colour at the right corner; a colour
// W, S, V lies at W·white + S·black + V·full. Laid out once, drawn by any renderer (SVG for a
// single page and the atlas's folder, PDF for the atlas): every position is in page units
// (SVG user units, y pointing down), every text final UTF-8, every colour final.

// A text with its baseline point; anchor is "start", "middle" or "end" (SVG text-anchor).
struct PageText {
  DiagramPoint at;
  std::string anchor = "start";
  std::string text;
  double size = 12;
  bool bold = false;
  std::string ink = "#222222";
};

// One colour of the triangle.
struct HuePatch {
  int whiteSteps = 0;  // W = whiteSteps / steps, likewise S and V; the three add up to steps
  int blackSteps = 0;
  int fullSteps = 0;
  ContentsColour colour;    // the designation's X, Y, Z (ColourFromWhiteAndFullColour)
  ScreenColour screen;      // how the screen shows it
  std::string designation;  // "W=0.200, S=0.300, V(580.0; 90.1)=0.500"; without V(...) for V = 0
  std::string fill;         // "#rrggbb" of screen
  std::string ink;          // of the writing and the mark on it: dark on light patches
  double left = 0;          // the square patch
  double top = 0;
  double size = 0;
  std::vector<PageText> labels;           // W, S, V written on the patch
  std::vector<DiagramPoint> outsideMark;  // a corner triangle where the screen cannot show
                                          // the colour itself (empty when it can)
};

struct HuePage {
  bool ok = false;                   // false: the hue names no colour, nothing laid out
  Outcome outcome = Outcome::kNone;  // the failure of ColourFromContents when not ok
  std::string_view message;
  double lambda = 0;  // nm; negative: a purple's complementary wavelength
  int steps = 0;      // the contents go in steps of 1 / steps
  double yV = 0;      // the full colour's luminance
  double edgeX = 0;   // its chromaticity
  double edgeY = 0;
  std::string name;      // "580 nm", "Purpur −500 nm": the hue, for titles and the contents
  std::string fileStem;  // "farbton-580", "purpur-500": a file name for the hue, ASCII
  double width = 0;
  double height = 0;
  std::vector<PageText> texts;           // heading, corner names, legend
  std::vector<DiagramPoint> legendMark;  // the legend's sample of outsideMark
  std::vector<HuePatch> patches;         // column by column: V = 0 first, W falling in each
};

// The number of steps for a step of the contents: 1 / step must be a whole number from 2 to
// kMaxHuePageSteps (0.5, 0.25, 0.2, 0.1, 0.05, 0.02 ...). False for any other step.
inline constexpr int kMaxHuePageSteps = 50;
bool HuePageSteps(double step, int& steps);

// The page for the hue lambda (as ColourFromContents takes it; not 0) in `steps` steps.
HuePage LayOutHuePage(double lambda, int steps);

}  // namespace xyzwsv
