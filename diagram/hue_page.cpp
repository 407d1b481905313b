#include "diagram/hue_page.h"

#include <cmath>

#include "reports/designation_text.h"
#include "text/number_text.h"
#include "text/shortest_number.h"

namespace xyzwsv {
namespace {

constexpr double kMargin = 40;
constexpr double kTriangleTop = 100;   // below the heading
constexpr double kTriangleSize = 600;  // the triangle's height; cells are that / (steps + 1)
constexpr double kMaxCell = 58;
constexpr double kPatchShare = 0.9;  // of a cell; the rest is the gap between patches
constexpr std::string_view kDarkInk = "#222222";
constexpr std::string_view kLightInk = "#ffffff";
// Patches brighter than this (Y, of 100) carry dark writing, darker ones light.
constexpr double kLightPatchY = 18;

// The fewest decimals (1 to 3) in which every multiple of 1 / steps is exact; else 2.
int ContentDecimals(int steps) {
  for (int decimals = 1, power = 10; decimals <= 3; ++decimals, power *= 10) {
    if (power % steps == 0) return decimals;
  }
  return 2;
}

PageText Text(double x, double y, std::string_view anchor, std::string text, double size,
              bool bold = false) {
  PageText t;
  t.at = {x, y};
  t.anchor = std::string(anchor);
  t.text = std::move(text);
  t.size = size;
  t.bold = bold;
  return t;
}

// A small triangle in the top right corner of a square.
std::vector<DiagramPoint> CornerMark(double left, double top, double size) {
  const double right = left + size;
  const double leg = size * 0.28;
  return {{right - leg, top}, {right, top}, {right, top + leg}};
}

HuePatch LayOutPatch(double lambda, int steps, int white, int black, double cell,
                     DiagramPoint origin) {
  HuePatch patch;
  patch.whiteSteps = white;
  patch.blackSteps = black;
  patch.fullSteps = steps - white - black;
  // The contents as exact quotients, so that the labels are the step's multiples.
  ColourFromWhiteAndFullColour(lambda, static_cast<double>(white) / steps,
                               static_cast<double>(patch.fullSteps) / steps, patch.colour);
  const ContentsColour& c = patch.colour;
  patch.screen = ScreenColourOf(c.X, c.Y, c.Z);
  patch.fill = SrgbHex(patch.screen);
  // A colour without full colour has no hue: its designation is W and S alone.
  patch.designation = patch.fullSteps == 0
                          ? DesignationText(c.W, static_cast<double>(black) / steps)
                          : DesignationText(c.W, c.S, lambda, c.yV, c.V);

  // Column by full colour, and down the column by black: white at the top left, black at the
  // bottom left, the full colour at the right corner.
  const double centreX = origin.x + cell / 2 + patch.fullSteps * cell;
  const double centreY = origin.y + cell / 2 + (black + patch.fullSteps / 2.0) * cell;
  patch.size = cell * kPatchShare;
  patch.left = centreX - patch.size / 2;
  patch.top = centreY - patch.size / 2;

  patch.ink = std::string(c.Y > kLightPatchY ? kDarkInk : kLightInk);
  const int decimals = ContentDecimals(steps);
  const double fontSize = patch.size * 0.2;
  const double lineGap = fontSize * 1.15;
  const char* names[] = {"W ", "S ", "V "};
  const int amounts[] = {white, black, patch.fullSteps};
  for (int i = 0; i < 3; ++i) {
    PageText label =
        Text(centreX, centreY + (i - 1) * lineGap + fontSize * 0.35, "middle",
             names[i] + FormatFixed(static_cast<double>(amounts[i]) / steps, decimals), fontSize);
    label.ink = patch.ink;
    patch.labels.push_back(std::move(label));
  }
  if (!patch.screen.inGamut) patch.outsideMark = CornerMark(patch.left, patch.top, patch.size);
  return patch;
}

}  // namespace

bool HuePageSteps(double step, int& steps) {
  if (!(step > 0 && step <= 0.5)) return false;
  const double count = std::round(1 / step);
  if (count < 2 || count > kMaxHuePageSteps || std::fabs(count * step - 1) > 1e-9) return false;
  steps = static_cast<int>(count);
  return true;
}

HuePage LayOutHuePage(double lambda, int steps) {
  HuePage page;
  page.lambda = lambda;
  page.steps = steps;
  // The full colour decides whether the hue names a colour at all.
  ContentsColour full;
  if (steps < 1 || lambda == 0) {
    page.outcome = lambda == 0 ? Outcome::kNoHueForFullColour : Outcome::kInvalidInput;
    page.message = OutcomeText(page.outcome);
    return page;
  }
  if (!ColourFromWhiteAndFullColour(lambda, 0, 1, full)) {
    page.outcome = full.outcome;
    page.message = full.message;
    return page;
  }
  page.ok = true;
  page.yV = full.yV;
  page.edgeX = full.edgeX;
  page.edgeY = full.edgeY;
  const bool purple = lambda < 0;
  page.name = purple ? "Purpur \u2212" + ShortestNumberText(-lambda) + " nm"
                     : ShortestNumberText(lambda) + " nm";
  page.fileStem =
      purple ? "purpur-" + ShortestNumberText(-lambda) : "farbton-" + ShortestNumberText(lambda);

  const double cell = std::fmin(kMaxCell, kTriangleSize / (steps + 1));
  const DiagramPoint origin{kMargin + 20, kTriangleTop};
  const double triangleWidth = (steps + 1) * cell;
  const double triangleHeight = (steps + 1) * cell;
  page.width = origin.x + triangleWidth + 230;
  page.height = origin.y + triangleHeight + 110;

  for (int fullSteps = 0; fullSteps <= steps; ++fullSteps) {
    for (int black = 0; black <= steps - fullSteps; ++black) {
      page.patches.push_back(
          LayOutPatch(lambda, steps, steps - fullSteps - black, black, cell, origin));
    }
  }

  page.texts.push_back(
      Text(kMargin, 42, "start",
           purple ? "Farbtonseite Purpur, Gegenwellenl\u00E4nge " + FormatFixed(-lambda, 1) + " nm"
                  : "Farbtonseite \u03BB = " + FormatFixed(lambda, 1) + " nm",
           22, true));
  page.texts.push_back(
      Text(kMargin, 68, "start",
           "Vollfarbe: x = " + FormatFixed(page.edgeX, 4) + ", y = " + FormatFixed(page.edgeY, 4) +
               ", yV = " + FormatFixed(page.yV, 1) + "; Anteile in Schritten von " +
               FormatFixed(1.0 / steps, ContentDecimals(steps)),
           13));
  // The corners: white above the first column, black below it, the full colour to the right.
  page.texts.push_back(Text(origin.x, origin.y - 8, "start", "Wei\u00DF (W = 1)", 13, true));
  page.texts.push_back(
      Text(origin.x, origin.y + triangleHeight + 16, "start", "Schwarz (S = 1)", 13, true));
  const double cornerX = origin.x + triangleWidth + 8;
  const double cornerY = origin.y + triangleHeight / 2;
  page.texts.push_back(Text(cornerX, cornerY - 4, "start", "Vollfarbe (V = 1)", 13, true));
  page.texts.push_back(Text(cornerX, cornerY + 14, "start",
                            "V(" + FormatFixed(lambda, 1) + "; " + FormatFixed(page.yV, 1) + ")",
                            13));

  const double legendY = origin.y + triangleHeight + 50;
  // A patch's corner mark at its usual size, its corner beside the text.
  page.legendMark = CornerMark(kMargin + 18 - 54, legendY - 13, 54);
  page.texts.push_back(
      Text(kMargin + 26, legendY, "start",
           "Ecke: au\u00DFerhalb des sRGB-Farbraums, gezeigt im n\u00E4chsten darstellbaren "
           "Farbton (ents\u00E4ttigt, zu Helles abgedunkelt)",
           12));
  page.texts.push_back(Text(kMargin + 26, legendY + 20, "start",
                            "Kennzeichnung je Feld: W=\u2026, S=\u2026, V(" +
                                FormatFixed(lambda, 1) + "; " + FormatFixed(page.yV, 1) +
                                ")=\u2026; Bildschirmfarbe sRGB (D65, Bradford von E)",
                            12));
  return page;
}

}  // namespace xyzwsv
