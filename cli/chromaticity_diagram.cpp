#include "cli/chromaticity_diagram.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cli/integer_text.h"
#include "cli/svg_text.h"
#include "colorimetry/boundary_hit.h"
#include "colorimetry/characterisation.h"
#include "colorimetry/full_colour_luminance.h"
#include "colorimetry/spectral_locus.h"
#include "colorimetry/white_point.h"
#include "reports/number_text.h"

namespace xyzwsv {
namespace {

// Picture geometry in SVG pixels. The plot shows x from 0 to 0.8 and y from 0 to 0.9, the
// usual frame of the CIE 1931 diagram; a colour beyond it (possible only outside the
// spectral locus; x + y <= 1 always) widens that axis to 1.0. Both axes share one scale, so
// angles and distances in the picture are those of the chromaticity plane.
struct PlotFrame {
  double left = 70;
  double top = 50;
  double right = 30;
  double bottom = 60;
  double scale = 800;  // pixels per chromaticity unit
  double xMax = 0.8;
  double yMax = 0.9;
};

struct Point {
  double x = 0;
  double y = 0;
};

Point ToPixels(const PlotFrame& f, double x, double y) {
  return {f.left + x * f.scale, f.top + (f.yMax - y) * f.scale};
}
double Width(const PlotFrame& f) {
  return f.left + f.xMax * f.scale + f.right;
}
double Height(const PlotFrame& f) {
  return f.top + f.yMax * f.scale + f.bottom;
}

constexpr std::string_view kInk = "#222222";
constexpr std::string_view kRayColour = "#1f4e9c";
constexpr std::string_view kPurpleColour = "#8e3a9d";
constexpr std::string_view kFailureColour = "#b00020";
constexpr std::string_view kNoteColour = "#9a5b00";

void AppendLine(std::string& svg, Point a, Point b, std::string_view attributes) {
  AppendPieces(svg, "<line x1=\"", SvgNumber(a.x), "\" y1=\"", SvgNumber(a.y), "\" x2=\"",
               SvgNumber(b.x), "\" y2=\"", SvgNumber(b.y), "\" ", attributes, "/>\n");
}

void AppendCircle(std::string& svg, Point c, double r, std::string_view attributes) {
  AppendPieces(svg, "<circle cx=\"", SvgNumber(c.x), "\" cy=\"", SvgNumber(c.y), "\" r=\"",
               SvgNumber(r), "\" ", attributes, "/>\n");
}

void AppendText(std::string& svg, Point at, std::string_view anchor, std::string_view text,
                std::string_view attributes = {}) {
  AppendPieces(svg, "<text x=\"", SvgNumber(at.x), "\" y=\"", SvgNumber(at.y), "\" text-anchor=\"",
               anchor, "\"", attributes.empty() ? "" : " ", attributes, ">", XmlEscaped(text),
               "</text>\n");
}

// Where a label goes: `distance` pixels from `at` in the unit direction (ux, uy) (pixel
// axes, y down), anchored so that the text grows away from the point; with the box it
// covers, estimated from its character count (about 7.5 px a character at 13 px).
struct LabelPlacement {
  Point baseline;
  std::string_view anchor = "middle";
  Point boxMin;
  Point boxMax;
};

LabelPlacement PlaceLabel(Point at, double ux, double uy, double distance, std::string_view text) {
  const Point q{at.x + ux * distance, at.y + uy * distance};
  const double width = 7.5 * static_cast<double>(Utf8CharacterCount(text));
  LabelPlacement label;
  label.baseline = {q.x, q.y + 4.5};  // vertical centre of a 13 px line
  if (ux > 0.35) {
    label.anchor = "start";
    label.boxMin.x = q.x;
  } else if (ux < -0.35) {
    label.anchor = "end";
    label.boxMin.x = q.x - width;
  } else {
    label.baseline.y = uy > 0 ? q.y + 10 : q.y;  // below or above the point
    label.boxMin.x = q.x - width / 2;
  }
  label.boxMax.x = label.boxMin.x + width;
  label.boxMin.y = label.baseline.y - 10;
  label.boxMax.y = label.baseline.y + 3;
  return label;
}

void AppendLabel(std::string& svg, const LabelPlacement& label, std::string_view text,
                 std::string_view attributes = {}) {
  AppendText(svg, label.baseline, label.anchor, text, attributes);
}

void AppendLabelToward(std::string& svg, Point at, double ux, double uy, double distance,
                       std::string_view text, std::string_view attributes = {}) {
  AppendLabel(svg, PlaceLabel(at, ux, uy, distance, text), text, attributes);
}

Point LocusPoint(const PlotFrame& f, int index) {
  return ToPixels(f, LocusX[index], LocusY[index]);
}

// Grid every 0.1, the frame with its ticks and numbers, and the axis names.
void AppendAxes(std::string& svg, const PlotFrame& f) {
  const int xSteps = static_cast<int>(std::lround(f.xMax * 10));
  const int ySteps = static_cast<int>(std::lround(f.yMax * 10));
  svg += "<g id=\"grid\" stroke=\"#e3e3e3\" stroke-width=\"1\">\n";
  for (int k = 1; k < xSteps; ++k) {
    AppendLine(svg, ToPixels(f, k / 10.0, 0), ToPixels(f, k / 10.0, f.yMax), "");
  }
  for (int k = 1; k < ySteps; ++k) {
    AppendLine(svg, ToPixels(f, 0, k / 10.0), ToPixels(f, f.xMax, k / 10.0), "");
  }
  svg += "</g>\n";

  AppendPieces(svg, "<g id=\"axes\" fill=\"", kInk, "\">\n");
  const Point topLeft = ToPixels(f, 0, f.yMax);
  AppendPieces(svg, "<rect x=\"", SvgNumber(topLeft.x), "\" y=\"", SvgNumber(topLeft.y),
               "\" width=\"", SvgNumber(f.xMax * f.scale), "\" height=\"",
               SvgNumber(f.yMax * f.scale), "\" fill=\"none\" stroke=\"", kInk, "\"/>\n");
  for (int k = 0; k <= xSteps; ++k) {
    const Point p = ToPixels(f, k / 10.0, 0);
    AppendLine(svg, p, {p.x, p.y + 6}, "stroke=\"#222222\"");
    AppendText(svg, {p.x, p.y + 21}, "middle", SvgNumber(k / 10.0, 1));
  }
  for (int k = 0; k <= ySteps; ++k) {
    const Point p = ToPixels(f, 0, k / 10.0);
    AppendLine(svg, {p.x - 6, p.y}, p, "stroke=\"#222222\"");
    AppendText(svg, {p.x - 10, p.y + 4.5}, "end", SvgNumber(k / 10.0, 1));
  }
  const Point xName = ToPixels(f, f.xMax / 2, 0);
  const Point yName = ToPixels(f, 0, f.yMax / 2);
  AppendText(svg, {xName.x, xName.y + 46}, "middle", "x", "font-size=\"17\" font-style=\"italic\"");
  AppendText(svg, {yName.x - 50, yName.y + 5}, "middle", "y",
             "font-size=\"17\" font-style=\"italic\"");
  svg += "</g>\n";
}

// The area inside the colour boundary, the spectral locus and the purple line.
void AppendBoundary(std::string& svg, const PlotFrame& f) {
  std::string path;
  for (int i = 0; i < kLocusPointCount; ++i) {
    const Point p = LocusPoint(f, i);
    AppendPieces(path, i == 0 ? "M" : " L", SvgNumber(p.x), " ", SvgNumber(p.y));
  }
  AppendPieces(svg, "<path id=\"colour-area\" d=\"", path,
               " Z\" fill=\"#f6f4ee\" stroke=\"none\"/>\n");
  AppendPieces(svg, "<path id=\"spectral-locus\" d=\"", path, "\" fill=\"none\" stroke=\"", kInk,
               "\" stroke-width=\"1.6\" stroke-linejoin=\"round\"/>\n");

  const Point red = LocusPoint(f, kLocusPointCount - 1);
  const Point violet = LocusPoint(f, 0);
  std::string attributes;
  AppendPieces(attributes, "id=\"purple-line\" stroke=\"", kPurpleColour,
               "\" stroke-width=\"1.6\" stroke-dasharray=\"7 4\"");
  AppendLine(svg, red, violet, attributes);
  // Its name runs along it, on the outer side, where nothing else is drawn.
  const Point middle{(red.x + violet.x) / 2, (red.y + violet.y) / 2};
  const double degrees = std::atan2(red.y - violet.y, red.x - violet.x) * 57.29577951308232;
  AppendPieces(svg, "<text x=\"0\" y=\"0\" text-anchor=\"middle\" fill=\"", kPurpleColour,
               "\" transform=\"translate(", SvgNumber(middle.x), " ", SvgNumber(middle.y),
               ") rotate(", SvgNumber(degrees), ") translate(0 17)\">Purpurgerade</text>\n");
}

// The marks from 380 to 450 nm and from 630 to 700 nm crowd together, so only their ends
// and a few between carry a number.
bool LabelledWavelength(int nm) {
  return nm == 380 || (nm >= 460 && nm <= 620) || nm == 640 || nm == 700;
}

// Marks every 10 nm from 380 to 700 nm, across the locus and pointing outward; beyond
// 700 nm the locus stays at one point. A mark is normal to the chord from 5 nm before to
// 5 nm after, turned away from E; where that chord is too short (the red end) it points
// straight away from E.
void AppendWavelengthMarks(std::string& svg, const PlotFrame& f) {
  AppendPieces(svg, "<g id=\"wavelength-marks\" fill=\"", kInk, "\" font-size=\"12\">\n");
  constexpr int kIndex700 = 700 - kLocusFirstNm;
  for (int nm = 380; nm <= 700; nm += 10) {
    const int i = nm - kLocusFirstNm;
    const int before = std::max(0, i - 5);
    const int after = std::min(kIndex700, i + 5);
    const double tx = LocusX[after] - LocusX[before];
    const double ty = LocusY[after] - LocusY[before];
    const double ex = LocusX[i] - kWhiteE;
    const double ey = LocusY[i] - kWhiteE;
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
    const double uy = -ny / length;  // chromaticity y grows upward, pixel y downward
    const Point p = LocusPoint(f, i);
    AppendLine(svg, p, {p.x + ux * 7, p.y + uy * 7}, "stroke=\"#222222\" stroke-width=\"1\"");
    if (nm == 380) {
      // Straight below would meet the axis numbers; down and to the left is free.
      AppendLabelToward(svg, p, -0.5, 0.866, 11, "380");
    } else if (LabelledWavelength(nm)) {
      AppendLabelToward(svg, p, ux, uy, 11, IntegerText(nm));
    }
  }
  svg += "</g>\n";
}

std::string WavelengthText(double nm) {
  return FormatFixed(nm, 1) + " nm";
}

// Whether a pixel point lies inside the closed colour boundary (even-odd rule).
bool InsideBoundary(const PlotFrame& f, Point p) {
  const double x = (p.x - f.left) / f.scale;
  const double y = f.yMax - (p.y - f.top) / f.scale;
  bool inside = false;
  for (int i = 0, j = kLocusPointCount - 1; i < kLocusPointCount; j = i++) {
    if ((LocusY[i] > y) != (LocusY[j] > y) &&
        x < (LocusX[j] - LocusX[i]) * (y - LocusY[i]) / (LocusY[j] - LocusY[i]) + LocusX[i]) {
      inside = !inside;
    }
  }
  return inside;
}

// Whether a label's box lies inside the boundary and wholly on one side of the line through
// `origin` in direction (ux, uy), so that it neither leaves the diagram's area (where the
// wavelength numbers are) nor covers the ray.
bool FitsBesideRay(const PlotFrame& f, const LabelPlacement& label, Point origin, double ux,
                   double uy) {
  const Point corners[] = {label.boxMin,
                           {label.boxMax.x, label.boxMin.y},
                           label.boxMax,
                           {label.boxMin.x, label.boxMax.y}};
  int leftOfRay = 0;
  for (const Point& c : corners) {
    if (!InsideBoundary(f, c)) return false;
    leftOfRay += ux * (c.y - origin.y) - uy * (c.x - origin.x) > 0;
  }
  return leftOfRay == 0 || leftOfRay == 4;
}

// A label for a point of the ray near the boundary: the first of a few places beside the
// ray, stepping inward from the point along (ux, uy) and trying both sides, that fits.
LabelPlacement PlaceLabelBesideRay(const PlotFrame& f, Point point, double ux, double uy,
                                   std::string_view text) {
  const double steps[] = {0, 10, 20, 32, 46, 62};
  for (double step : steps) {
    for (double side : {1.0, -1.0}) {
      const Point q{point.x + ux * step, point.y + uy * step};
      const LabelPlacement label = PlaceLabel(q, -uy * side, ux * side, 10, text);
      if (FitsBesideRay(f, label, point, ux, uy)) return label;
    }
  }
  return PlaceLabel(point, -uy, ux, 10, text);
}

// The ray from E through the colour to its boundary point R (solid) and on the other side
// of E to the opposite boundary point G (dashed). A colour beyond the boundary (outside the
// spectral locus) gets a dotted continuation out to it. R and G are named by their letters
// only, which fit even into the narrow corners of the diagram; the values block says what
// they are. Returns the unit normal of the ray in pixels, to place E and F clear of it.
Point AppendConstruction(std::string& svg, const PlotFrame& f, const BoundaryHit& hit,
                         const BoundaryHit& opposite, Point colour) {
  const Point e = ToPixels(f, kWhiteE, kWhiteE);
  const Point edge = ToPixels(f, hit.x, hit.y);
  const Point far = ToPixels(f, opposite.x, opposite.y);
  AppendPieces(svg, "<g id=\"construction\" stroke=\"", kRayColour, "\">\n");
  AppendLine(svg, e, edge, "id=\"hue-ray\" stroke-width=\"1.8\"");
  if (std::hypot(colour.x - e.x, colour.y - e.y) > std::hypot(edge.x - e.x, edge.y - e.y)) {
    AppendLine(svg, edge, colour,
               "id=\"beyond-boundary\" stroke-width=\"1.4\" stroke-dasharray=\"2 3\"");
  }
  AppendLine(svg, e, far, "id=\"opposite-ray\" stroke-width=\"1.4\" stroke-dasharray=\"6 4\"");
  svg += "</g>\n";

  const double length = std::hypot(edge.x - e.x, edge.y - e.y);
  const double ux = (edge.x - e.x) / length;
  const double uy = (edge.y - e.y) / length;
  std::string attributes;
  AppendPieces(attributes, "font-weight=\"bold\" fill=\"", kRayColour, "\"");
  AppendLabel(svg, PlaceLabelBesideRay(f, edge, -ux, -uy, "R"), "R", attributes);
  AppendLabel(svg, PlaceLabelBesideRay(f, far, ux, uy, "G"), "G", attributes);
  return {-uy, ux};
}

// R and G themselves, drawn last: a saturated colour lies on top of its boundary point,
// and R stays visible as a dot inside F.
void AppendBoundaryPoints(std::string& svg, const PlotFrame& f, const BoundaryHit& hit,
                          const BoundaryHit& opposite) {
  std::string attributes;
  AppendPieces(attributes, "id=\"boundary-point\" fill=\"", kRayColour,
               "\" stroke=\"white\" stroke-width=\"1\"");
  AppendCircle(svg, ToPixels(f, hit.x, hit.y), 4, attributes);
  attributes.clear();
  AppendPieces(attributes, "id=\"opposite-point\" fill=\"white\" stroke=\"", kRayColour,
               "\" stroke-width=\"1.6\"");
  AppendCircle(svg, ToPixels(f, opposite.x, opposite.y), 4.5, attributes);
}

// The written values, in the report's number formats.
std::vector<std::string> ValueLines(const std::string& inputLine, bool ok, bool hasRay,
                                    bool showColour, const Characterisation& rec,
                                    const BoundaryHit& opposite) {
  std::vector<std::string> lines{inputLine};
  const std::string chromaticity = "x=" + FormatFixed(rec.x, 5) + "  y=" + FormatFixed(rec.y, 5);
  if (!ok) {
    if (showColour) lines.push_back(chromaticity);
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
    lines.push_back(std::string("G (Gegenpunkt): ") +
                    (opposite.onPurpleLine ? "Purpurgerade" : WavelengthText(opposite.wavelength)));
    lines.push_back("yS=" + FormatFixed(rec.yS, 3) + "  yV=" + FormatFixed(rec.yV, 3));
  }
  lines.push_back("W=" + FormatFixed(rec.W, 4) + "  S=" + FormatFixed(rec.S, 4) +
                  "  V=" + FormatFixed(rec.V, 4));
  return lines;
}

// The values block in the upper right, where no chromaticity can lie (x + y > 1 there).
void AppendValues(std::string& svg, const PlotFrame& f, const std::vector<std::string>& lines,
                  std::string_view message, bool failed) {
  Point at = ToPixels(f, 0.42, f.yMax);
  at.y += 26;
  AppendPieces(svg, "<g id=\"values\" fill=\"", kInk,
               "\" font-size=\"14\" xml:space=\"preserve\">\n");
  for (const std::string& line : lines) {
    AppendText(svg, at, "start", line);
    at.y += 20;
  }
  if (!message.empty()) {
    AppendPieces(svg, "<g id=\"note\" fill=\"", failed ? kFailureColour : kNoteColour,
                 failed ? "\" font-weight=\"bold\">\n" : "\">\n");
    for (const std::string& line : WrapWords(message, 36)) {
      AppendText(svg, at, "start", line);
      at.y += 20;
    }
    svg += "</g>\n";
  }
  svg += "</g>\n";
}

}  // namespace

std::string ChromaticityDiagramSvg(std::string_view textX, std::string_view textY,
                                   std::string_view textZ) {
  const double X = ReadNumberField(textX);
  const double Y = ReadNumberField(textY);
  const double Z = ReadNumberField(textZ);
  Characterisation rec;
  const bool ok = Characterise(X, Y, Z, rec);

  // x and y are the colour's own whenever the input was accepted (the failures after the
  // validity test keep them); they can still be NaN.
  const bool validInput = X >= 0 && Y >= 0 && Z >= 0 && (X + Y) + Z > 0;
  const bool showColour = validInput && std::isfinite(rec.x) && std::isfinite(rec.y);
  const bool hasHue = ok && rec.yV > 0;
  // The two boundary points, found as Characterise finds them.
  BoundaryHit hit;
  BoundaryHit opposite;
  const bool hasRay =
      hasHue && FullColourLuminance(rec.x - kWhiteE, rec.y - kWhiteE, &hit, &opposite) > 0;

  PlotFrame f;
  if (showColour && rec.x > f.xMax) f.xMax = 1.0;
  if (showColour && rec.y > f.yMax) f.yMax = 1.0;
  const std::string width = SvgNumber(Width(f), 0);
  const std::string height = SvgNumber(Height(f), 0);
  const std::string inputLine =
      "X=" + FormatFixed(X, 4) + "  Y=" + FormatFixed(Y, 4) + "  Z=" + FormatFixed(Z, 4);

  std::string svg;
  svg.reserve(64 * 1024);
  AppendPieces(svg, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", width, "\" height=\"", height,
               "\" viewBox=\"0 0 ", width, " ", height,
               "\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\" font-size=\"13\">\n",
               "<title>", XmlEscaped("CIE-1931-Normfarbtafel, " + inputLine), "</title>\n",
               "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n");
  AppendText(svg, {f.left, 30}, "start", "CIE-1931-Normfarbtafel (2°), Weißpunkt E",
             "font-size=\"17\" font-weight=\"bold\" fill=\"#222222\"");
  AppendAxes(svg, f);
  AppendBoundary(svg, f);
  AppendWavelengthMarks(svg, f);

  // Without a ray the names of E and F go up and to the left.
  Point side{-0.7071, -0.7071};
  if (hasRay) side = AppendConstruction(svg, f, hit, opposite, ToPixels(f, rec.x, rec.y));
  const Point e = ToPixels(f, kWhiteE, kWhiteE);
  AppendCircle(svg, e, 4,
               "id=\"white-point\" fill=\"white\" stroke=\"#222222\" stroke-width=\"1.5\"");
  AppendLabelToward(svg, e, -side.x, -side.y, 10, "E", "font-weight=\"bold\"");
  if (showColour) {
    const Point colour = ToPixels(f, rec.x, rec.y);
    AppendCircle(svg, colour, 5.5,
                 "id=\"colour-point\" fill=\"#d35400\" stroke=\"#222222\" stroke-width=\"1.5\"");
    AppendLabelToward(svg, colour, side.x, side.y, 11, "F", "font-weight=\"bold\"");
  }
  if (hasRay) AppendBoundaryPoints(svg, f, hit, opposite);

  AppendValues(svg, f, ValueLines(inputLine, ok, hasRay, showColour, rec, opposite), rec.message,
               !ok);
  svg += "</svg>\n";
  return svg;
}

}  // namespace xyzwsv
