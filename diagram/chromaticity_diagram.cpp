#include "diagram/chromaticity_diagram.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "colorimetry/colour_reference.h"
#include "colorimetry/spectral_locus.h"
#include "diagram/word_wrap.h"
#include "reports/reference_text.h"
#include "text/number_text.h"
#include "text/utf8_text.h"

namespace xyzwsv {
namespace {

/*
 * Picture geometry. The plot shows x from 0 to 0.8 and y from 0 to 0.9, the usual frame of
 * the CIE 1931 diagram; a colour beyond it (possible only outside the spectral locus;
 * x + y <= 1 always) widens that axis to 1.0. Both axes share one scale, so angles and
 * distances in the picture are those of the chromaticity plane. Margins: 70 left, 50 top,
 * 30 right, 60 bottom.
 */
constexpr double kRightMargin = 30;
constexpr double kBottomMargin = 60;

// The observer's boundary and white point (b.locusX, b.locusY, b.whiteX, b.whiteY) are those of
// the reference the colour was characterised against.
DiagramPoint LocusPoint(const DiagramFrame& f, const BoundarySegments& b, int index) {
  return ToPicture(f, b.locusX[index], b.locusY[index]);
}

// Where a label goes: `distance` units from `at` in the unit direction (ux, uy) (picture
// axes, y down), anchored so that the text grows away from the point; with the box it
// covers, estimated from its character count (about 7.5 units a character at 13 units).
struct LabelPlacement {
  DiagramText text;
  DiagramPoint boxMin;
  DiagramPoint boxMax;
};

LabelPlacement PlaceLabel(DiagramPoint at, double ux, double uy, double distance,
                          std::string text) {
  const DiagramPoint q{at.x + ux * distance, at.y + uy * distance};
  const double width = 7.5 * static_cast<double>(Utf8CharacterCount(text));
  LabelPlacement label;
  label.text.at = {q.x, q.y + 4.5};  // vertical centre of a 13-unit line
  if (ux > 0.35) {
    label.text.anchor = "start";
    label.boxMin.x = q.x;
  } else if (ux < -0.35) {
    label.text.anchor = "end";
    label.boxMin.x = q.x - width;
  } else {
    label.text.at.y = uy > 0 ? q.y + 10 : q.y;  // below or above the point
    label.boxMin.x = q.x - width / 2;
  }
  label.boxMax.x = label.boxMin.x + width;
  label.boxMin.y = label.text.at.y - 10;
  label.boxMax.y = label.text.at.y + 3;
  label.text.text = std::move(text);
  return label;
}

DiagramText LabelToward(DiagramPoint at, double ux, double uy, double distance, std::string text) {
  return PlaceLabel(at, ux, uy, distance, std::move(text)).text;
}

// Grid every 0.1, the ticks and numbers of both axes, and the axis names.
void LayOutAxes(ChromaticityDiagram& d) {
  const DiagramFrame& f = d.frame;
  const int xSteps = static_cast<int>(std::lround(f.xMax * 10));
  const int ySteps = static_cast<int>(std::lround(f.yMax * 10));
  for (int k = 1; k < xSteps; ++k) {
    d.grid.push_back({ToPicture(f, k / 10.0, 0), ToPicture(f, k / 10.0, f.yMax)});
  }
  for (int k = 1; k < ySteps; ++k) {
    d.grid.push_back({ToPicture(f, 0, k / 10.0), ToPicture(f, f.xMax, k / 10.0)});
  }
  for (int k = 0; k <= xSteps; ++k) {
    const DiagramPoint p = ToPicture(f, k / 10.0, 0);
    d.xTicks.push_back(
        {{p, {p.x, p.y + 6}}, true, {{p.x, p.y + 21}, "middle", FormatFixed(k / 10.0, 1)}});
  }
  for (int k = 0; k <= ySteps; ++k) {
    const DiagramPoint p = ToPicture(f, 0, k / 10.0);
    d.yTicks.push_back(
        {{{p.x - 6, p.y}, p}, true, {{p.x - 10, p.y + 4.5}, "end", FormatFixed(k / 10.0, 1)}});
  }
  const DiagramPoint xName = ToPicture(f, f.xMax / 2, 0);
  const DiagramPoint yName = ToPicture(f, 0, f.yMax / 2);
  d.xName = {{xName.x, xName.y + 46}, "middle", "x"};
  d.yName = {{yName.x - 50, yName.y + 5}, "middle", "y"};
}

// The spectral locus and the purple line that closes it from 780 nm back to 380 nm; the
// line's name runs along it, on the outer side, where nothing else is drawn.
void LayOutBoundary(ChromaticityDiagram& d, const BoundarySegments& b) {
  d.locus.reserve(kLocusPointCount);
  for (int i = 0; i < kLocusPointCount; ++i) d.locus.push_back(LocusPoint(d.frame, b, i));
  const DiagramPoint red = d.locus.back();
  const DiagramPoint violet = d.locus.front();
  d.purpleLine = {red, violet};
  d.purpleNameCentre = {(red.x + violet.x) / 2, (red.y + violet.y) / 2};
  d.purpleNameDegrees = std::atan2(red.y - violet.y, red.x - violet.x) * 57.29577951308232;
}

// The marks from 380 to 450 nm and from 630 to 700 nm crowd together, so only their ends
// and a few between carry a number.
bool LabelledWavelength(int nm) {
  return nm == 380 || (nm >= 460 && nm <= 620) || nm == 640 || nm == 700;
}

/*
 * Marks every 10 nm from 380 to 700 nm, across the locus and pointing outward; beyond
 * 700 nm the locus stays at one point. A mark is normal to the chord from 5 nm before to
 * 5 nm after, turned away from E; where that chord is too short (the red end) it points
 * straight away from E.
 */
void LayOutWavelengthTicks(ChromaticityDiagram& d, const BoundarySegments& b) {
  constexpr int kIndex700 = 700 - kLocusFirstNm;
  for (int nm = 380; nm <= 700; nm += 10) {
    const int i = nm - kLocusFirstNm;
    const int before = std::max(0, i - 5);
    const int after = std::min(kIndex700, i + 5);
    const double tx = b.locusX[after] - b.locusX[before];
    const double ty = b.locusY[after] - b.locusY[before];
    const double ex = b.locusX[i] - b.whiteX;
    const double ey = b.locusY[i] - b.whiteY;
    double nx = ty;
    double ny = -tx;
    if (std::hypot(tx, ty) < 1e-4) {
      nx = ex;
      ny = ey;
    } else if (nx * ex + ny * ey < 0) {
      nx = -nx;
      ny = -ny;
    }
    const double length = std::hypot(nx, ny);
    const double ux = nx / length;
    const double uy = -ny / length;  // chromaticity y grows upward, picture y downward
    const DiagramPoint p = d.locus[i];
    DiagramTick tick{{p, {p.x + ux * 7, p.y + uy * 7}}, false, {}};
    if (nm == 380) {
      // Straight below would meet the axis numbers; down and to the left is free.
      tick.labelled = true;
      tick.label = LabelToward(p, -0.5, 0.866, 11, "380");
    } else if (LabelledWavelength(nm)) {
      tick.labelled = true;
      tick.label = LabelToward(p, ux, uy, 11, FormatFixed(nm, 0));
    }
    d.wavelengthTicks.push_back(std::move(tick));
  }
}

// Whether a picture point lies inside the closed colour boundary (even-odd rule).
bool InsideBoundary(const DiagramFrame& f, const BoundarySegments& b, DiagramPoint p) {
  const double x = (p.x - f.left) / f.scale;
  const double y = f.yMax - (p.y - f.top) / f.scale;
  const double* const lx = b.locusX;
  const double* const ly = b.locusY;
  bool inside = false;
  for (int i = 0, j = kLocusPointCount - 1; i < kLocusPointCount; j = i++) {
    if ((ly[i] > y) != (ly[j] > y) && x < (lx[j] - lx[i]) * (y - ly[i]) / (ly[j] - ly[i]) + lx[i]) {
      inside = !inside;
    }
  }
  return inside;
}

// Whether a label's box lies inside the boundary and wholly on one side of the line through
// `origin` in direction (ux, uy), so that it neither leaves the diagram's area (where the
// wavelength numbers are) nor covers the ray.
bool FitsBesideRay(const DiagramFrame& f, const BoundarySegments& b, const LabelPlacement& label,
                   DiagramPoint origin, double ux, double uy) {
  const DiagramPoint corners[] = {label.boxMin,
                                  {label.boxMax.x, label.boxMin.y},
                                  label.boxMax,
                                  {label.boxMin.x, label.boxMax.y}};
  int leftOfRay = 0;
  for (const DiagramPoint& c : corners) {
    if (!InsideBoundary(f, b, c)) return false;
    leftOfRay += ux * (c.y - origin.y) - uy * (c.x - origin.x) > 0;
  }
  return leftOfRay == 0 || leftOfRay == 4;
}

// A label for a point of the ray near the boundary: the first of a few places beside the
// ray, stepping inward from the point along (ux, uy) and trying both sides, that fits.
DiagramText LabelBesideRay(const DiagramFrame& f, const BoundarySegments& b, DiagramPoint point,
                           double ux, double uy, const std::string& text) {
  const double steps[] = {0, 10, 20, 32, 46, 62};
  for (double step : steps) {
    for (double side : {1.0, -1.0}) {
      const DiagramPoint q{point.x + ux * step, point.y + uy * step};
      LabelPlacement label = PlaceLabel(q, -uy * side, ux * side, 10, text);
      if (FitsBesideRay(f, b, label, point, ux, uy)) return std::move(label.text);
    }
  }
  return LabelToward(point, -uy, ux, 10, text);
}

/*
 * The ray from E through the colour to its boundary point R and on the other side of E to
 * the opposite boundary point G; a colour beyond the boundary (outside the spectral locus)
 * lies on the ray's continuation. R and G are named by their letters only, which fit even
 * into the narrow corners of the diagram; the values say what they are. Returns the unit
 * normal of the ray, to place the names of E and F clear of it.
 */
DiagramPoint LayOutConstruction(ChromaticityDiagram& d, const BoundarySegments& b,
                                const Characterisation& rec) {
  const DiagramFrame& f = d.frame;
  d.boundary = ToPicture(f, rec.edgeX, rec.edgeY);
  d.opposite = ToPicture(f, rec.oppositeX, rec.oppositeY);
  const DiagramPoint e = d.white;
  const DiagramPoint edge = d.boundary;
  const double length = std::hypot(edge.x - e.x, edge.y - e.y);
  d.beyondBoundary = std::hypot(d.colour.x - e.x, d.colour.y - e.y) > length;
  const double ux = (edge.x - e.x) / length;
  const double uy = (edge.y - e.y) / length;
  d.boundaryName = LabelBesideRay(f, b, edge, -ux, -uy, "R");
  d.oppositeName = LabelBesideRay(f, b, d.opposite, ux, uy, "G");
  return {-uy, ux};
}

std::string WavelengthText(double nm) {
  return FormatFixed(nm, 1) + " nm";
}

// The written values. Wavelengths and chromaticities are bounded; the input and the
// quantities that grow with it may be huge and are written as DiagramNumber writes them.
std::vector<std::string> ValueLines(double X, double Y, double Z, const Characterisation& rec,
                                    bool hasColour, bool hasRay) {
  std::vector<std::string> lines{"X=" + DiagramNumber(X, 4) + "  Y=" + DiagramNumber(Y, 4) +
                                 "  Z=" + DiagramNumber(Z, 4)};
  const std::string chromaticity = "x=" + FormatFixed(rec.x, 5) + "  y=" + FormatFixed(rec.y, 5);
  if (rec.ok == 0) {
    if (hasColour) lines.push_back(chromaticity);
    return lines;
  }
  lines.push_back(chromaticity);
  if (hasRay) {
    if (rec.lambda < 0) {
      lines.push_back("\u03BB = -" + WavelengthText(-rec.lambda) + " (Purpur,");
      lines.push_back("      Gegenwellenlänge)");
    } else {
      lines.push_back("\u03BB = " + WavelengthText(rec.lambda));
    }
    lines.push_back("R (Randpunkt): x=" + FormatFixed(rec.edgeX, 5) +
                    "  y=" + FormatFixed(rec.edgeY, 5));
    lines.push_back(std::string("G (Gegenpunkt): ") + (rec.oppositePurple != 0
                                                           ? "Purpurgerade"
                                                           : WavelengthText(rec.oppositeLambda)));
    lines.push_back("yS=" + DiagramNumber(rec.yS, 3) + "  yV=" + DiagramNumber(rec.yV, 3));
  }
  lines.push_back("W=" + DiagramNumber(rec.W, 4) + "  S=" + DiagramNumber(rec.S, 4) +
                  "  V=" + DiagramNumber(rec.V, 4));
  return lines;
}

// The values in the upper right, where no chromaticity can lie (x + y > 1 there), 20 units
// a line, and the message below them.
void LayOutValues(ChromaticityDiagram& d, std::vector<std::string> lines,
                  std::string_view message) {
  DiagramPoint at = ToPicture(d.frame, 0.42, d.frame.yMax);
  at.y += 26;
  for (std::string& line : lines) {
    d.values.push_back({at, "start", std::move(line)});
    at.y += 20;
  }
  for (std::string& line : WrapWords(message, 36)) {
    d.note.push_back({at, "start", std::move(line)});
    at.y += 20;
  }
}

}  // namespace

std::string DiagramNumber(double value, int decimals) {
  return std::fabs(value) >= 1e7 ? FormatScientific(value, decimals) : FormatFixed(value, decimals);
}

DiagramPoint ToPicture(const DiagramFrame& f, double x, double y) {
  return {f.left + x * f.scale, f.top + (f.yMax - y) * f.scale};
}

ChromaticityDiagram LayOutChromaticityDiagram(double X, double Y, double Z,
                                              const Characterisation& rec,
                                              std::string_view message) {
  return LayOutChromaticityDiagram(X, Y, Z, rec, message, DefaultColourReference());
}

ChromaticityDiagram LayOutChromaticityDiagram(double X, double Y, double Z,
                                              const Characterisation& rec, std::string_view message,
                                              const ColourReference& reference) {
  const BoundarySegments& b = *reference.boundary;
  ChromaticityDiagram d;
  // x and y are the colour's own whenever the input was accepted (the failures after the
  // validity test keep them); they can still be NaN. The two boundary points are drawn for a
  // colour with a hue.
  d.hasColour =
      rec.outcome != Outcome::kInvalidInput && std::isfinite(rec.x) && std::isfinite(rec.y);
  d.hasRay = HasHue(rec);
  d.failed = rec.ok == 0;

  DiagramFrame& f = d.frame;
  if (d.hasColour && rec.x > f.xMax) f.xMax = 1.0;
  if (d.hasColour && rec.y > f.yMax) f.yMax = 1.0;
  f.width = f.left + f.xMax * f.scale + kRightMargin;
  f.height = f.top + f.yMax * f.scale + kBottomMargin;

  std::vector<std::string> lines = ValueLines(X, Y, Z, rec, d.hasColour, d.hasRay);
  const std::string chart = reference.observer == Observer::kTenDegree
                                ? "CIE-1964-Normfarbtafel (10°)"
                                : "CIE-1931-Normfarbtafel (2°)";
  const std::string whiteLabel = WhitePointLabel(reference);
  d.title = (reference.observer == Observer::kTenDegree ? "CIE-1964-Normfarbtafel, "
                                                        : "CIE-1931-Normfarbtafel, ") +
            lines.front();
  d.heading = {{f.left, 30}, "start", chart + ", Weißpunkt " + WhitePointText(reference)};
  LayOutAxes(d);
  LayOutBoundary(d, b);
  LayOutWavelengthTicks(d, b);

  d.white = ToPicture(f, b.whiteX, b.whiteY);
  if (d.hasColour) d.colour = ToPicture(f, rec.x, rec.y);
  // Without a ray the names of E and F go up and to the left.
  DiagramPoint side{-0.7071, -0.7071};
  if (d.hasRay) side = LayOutConstruction(d, b, rec);
  d.whiteName = LabelToward(d.white, -side.x, -side.y, 10, whiteLabel);
  if (d.hasColour) d.colourName = LabelToward(d.colour, side.x, side.y, 11, "F");

  LayOutValues(d, std::move(lines), message);
  return d;
}

void AddListedColours(ChromaticityDiagram& d, const std::vector<double>& chromaticities) {
  // A dot is several units wide; colours whose dots lie within one unit of each other look
  // the same, so one dot is drawn for each unit square that holds a colour. A list of a
  // hundred thousand similar colours (the pixels of a scene) stays a picture a browser draws
  // at once.
  std::unordered_set<std::uint64_t> squares;
  const DiagramFrame& f = d.frame;
  for (std::size_t i = 0; i + 1 < chromaticities.size(); i += 2) {
    const double x = chromaticities[i];
    const double y = chromaticities[i + 1];
    // Written so that NaN fails every test.
    if (!(x >= 0 && x <= f.xMax && y >= 0 && y <= f.yMax)) continue;
    const DiagramPoint p = ToPicture(f, x, y);
    const auto column = static_cast<std::uint64_t>(std::floor(p.x));
    const auto row = static_cast<std::uint64_t>(std::floor(p.y));
    if (squares.insert(column << 32 | row).second) d.listed.push_back(p);
  }
}

}  // namespace xyzwsv
