#include "diagram/uncertainty_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "colorimetry/boundary_segments.h"
#include "colorimetry/colour_reference.h"
#include "colorimetry/spectral_locus.h"
#include "diagram/display_colour.h"
#include "diagram/forel_ule_palette.h"
#include "reports/uncertainty_report.h"
#include "text/number_text.h"

namespace xyzwsv {
namespace {

// 64 directions around the circle: the four axes, each gap halved four times by the
// normalised sum of its ends.
std::vector<std::array<double, 2>> UnitCircle() {
  std::vector<std::array<double, 2>> points = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (int round = 0; round < 4; ++round) {
    std::vector<std::array<double, 2>> finer;
    finer.reserve(2 * points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      const auto& a = points[i];
      const auto& b = points[(i + 1) % points.size()];
      const double sx = a[0] + b[0];
      const double sy = a[1] + b[1];
      const double length = std::sqrt(sx * sx + sy * sy);
      finer.push_back(a);
      finer.push_back({sx / length, sy / length});
    }
    points.swap(finer);
  }
  return points;
}

// The boundary point of a wavelength (negative: complementary, on the purple line) in the
// picture; the reference's locus and white point.
DiagramPoint BoundaryPoint(const DiagramFrame& f, const BoundarySegments& b, double lambda) {
  double x = 0;
  double y = 0;
  WavelengthChromaticity(b, lambda, x, y);
  return ToPicture(f, x, y);
}

// The spectral locus from `from` to `to` nm (from < to), through the table's whole nm between;
// a linear interval reaching past the table's ends stops at them.
DiagramBoundaryArc SpectralArc(const DiagramFrame& f, const BoundarySegments& b, double from,
                               double to) {
  const double first = kLocusFirstNm;
  const double last = kLocusLastNm;
  from = std::clamp(from, first, last);
  to = std::clamp(to, first, last);
  DiagramBoundaryArc arc;
  arc.points.push_back(BoundaryPoint(f, b, from));
  for (int nm = kLocusFirstNm; nm <= kLocusLastNm; ++nm) {
    if (nm > from && nm < to)
      arc.points.push_back(
          ToPicture(f, b.locusX[nm - kLocusFirstNm], b.locusY[nm - kLocusFirstNm]));
  }
  arc.points.push_back(BoundaryPoint(f, b, to));
  return arc;
}

DiagramBoundaryArc PurpleArc(DiagramPoint from, DiagramPoint to) {
  return {true, {from, to}};
}

/*
 * The 95 % interval of the dominant wavelength along the boundary. On one branch it runs from
 * low to high. Where it passes the purple line, low is its clockwise end and the interval runs
 * counter-clockwise (the hue direction increasing): on the locus towards shorter wavelengths,
 * over the purple line from its violet end to its red end, on from the red end of the locus.
 */
std::vector<DiagramBoundaryArc> LambdaArcs(const DiagramFrame& f, const BoundarySegments& b,
                                           const ColourUncertainty& r) {
  std::vector<DiagramBoundaryArc> arcs;
  const double low = r.lambdaLow;
  const double high = r.lambdaHigh;
  if (!std::isfinite(low) || !std::isfinite(high)) return arcs;
  if (!r.lambdaArcCrossesBranches) {
    if (low > 0) {
      arcs.push_back(SpectralArc(f, b, low, high));
    } else {
      arcs.push_back(PurpleArc(BoundaryPoint(f, b, low), BoundaryPoint(f, b, high)));
    }
    return arcs;
  }
  const double first = kLocusFirstNm;
  const double last = kLocusLastNm;
  const DiagramPoint violet = BoundaryPoint(f, b, first);
  const DiagramPoint red = BoundaryPoint(f, b, last);
  if (low > 0) {
    arcs.push_back(SpectralArc(f, b, first, low));
    if (high < 0) {
      arcs.push_back(PurpleArc(violet, BoundaryPoint(f, b, high)));
    } else {
      arcs.push_back(PurpleArc(violet, red));
      arcs.push_back(SpectralArc(f, b, high, last));
    }
  } else {
    arcs.push_back(PurpleArc(BoundaryPoint(f, b, low), red));
    if (high > 0) {
      arcs.push_back(SpectralArc(f, b, high, last));
    } else {
      arcs.push_back(SpectralArc(f, b, first, last));
      arcs.push_back(PurpleArc(violet, BoundaryPoint(f, b, high)));
    }
  }
  return arcs;
}

// The bar of the Forel-Ule class probabilities across the plot's width, under the plot,
// with the most likely class and the smallest set holding 95 % named beneath it.
void LayOutClassBar(ChromaticityDiagram& d, const ColourUncertainty& r) {
  constexpr double kGap = 30;
  constexpr double kBarHeight = 26;
  DiagramUncertainty& u = d.uncertainty;
  DiagramFrame& f = d.frame;
  u.hasClassBar = true;
  const double top = f.height + kGap;
  u.classBarName = {{f.left, top - 8}, "start", "Forel-Ule-Klassen (Breite: Wahrscheinlichkeit)"};
  u.classBarTop = top;
  u.classBarHeight = kBarHeight;
  const double width = f.xMax * f.scale;
  const auto& palette = ForelUleDisplayColours();
  double left = f.left;
  for (int k = 0; k < kFuClassSlots; ++k) {
    const double p = r.fuProbability[k];
    if (!(p > 0)) continue;
    std::string fill = "#c8c8c8";  // no class: grey
    if (k > 0) {
      const Rgb8 c = palette[k - 1];
      fill = SrgbHex(c.r / 255.0, c.g / 255.0, c.b / 255.0);
    }
    const std::string name = ForelUleClassesText(1u << k);
    DiagramText label = {{left + p * width / 2, top + kBarHeight / 2 + 5}, "middle", {}};
    // About 7 units a character at 12 units, and a little room on both sides.
    if (p * width >= 7 * static_cast<double>(name.size()) + 8) label.text = name;
    u.classSegments.push_back({k, left, p * width, fill, name, label});
    left = left + p * width;
  }
  const double textTop = top + kBarHeight + 20;
  u.classTexts.push_back({{f.left, textTop},
                          "start",
                          "am wahrscheinlichsten: " + ForelUleClassesText(1u << r.fuLikely) + " (" +
                              ProbabilityText(r.fuProbability[r.fuLikely]) + ")"});
  u.classTexts.push_back({{f.left, textTop + 18},
                          "start",
                          "kleinste Menge mit 95 %: " + ForelUleClassesText(r.fuSet)});
  f.height = textTop + 18 + 24;
}

}  // namespace

std::vector<std::array<double, 2>> CoverageEllipse(double x, double y, double uX, double uY,
                                                   double r, double k) {
  // C = [[a, b], [b, c]]; eigenvalues m +- s with m the mean of the diagonal.
  const double a = uX * uX;
  const double c = uY * uY;
  const double b = r * uX * uY;
  const double h = (a - c) / 2;
  const double m = (a + c) / 2;
  const double s = std::sqrt(h * h + b * b);
  const double major = std::sqrt(m + s);
  const double minor = std::sqrt(std::fmax(m - s, 0.0));
  // The major axis's direction: (h + s, b) or, where h < 0 would cancel, (b, s - h).
  double ex = 1;
  double ey = 0;
  if (s > 0) {
    ex = h >= 0 ? h + s : b;
    ey = h >= 0 ? b : s - h;
    const double length = std::sqrt(ex * ex + ey * ey);
    ex = ex / length;
    ey = ey / length;
  }
  std::vector<std::array<double, 2>> points;
  for (const auto& [cosine, sine] : UnitCircle()) {
    const double along = k * major * cosine;
    const double across = k * minor * sine;
    points.push_back({x + (along * ex - across * ey), y + (along * ey + across * ex)});
  }
  return points;
}

ChromaticityDiagram LayOutUncertaintyDiagram(const UncertaintyRequest& request,
                                             const ColourUncertainty& result) {
  const ColourReference& reference =
      request.reference != nullptr ? *request.reference : DefaultColourReference();
  double xyz[3];
  InputTristimulus(request.input, request.values, xyz);
  const Characterisation& rec = result.estimate;
  ChromaticityDiagram d =
      LayOutChromaticityDiagram(xyz[0], xyz[1], xyz[2], rec, rec.message, reference);
  if (!d.hasColour) return d;
  DiagramUncertainty& u = d.uncertainty;
  u.drawn = true;
  for (const auto& [x, y] :
       CoverageEllipse(rec.x, rec.y, result.uX, result.uY, result.rXY, kEllipseCoverageFactor)) {
    u.ellipse.push_back(ToPicture(d.frame, x, y));
  }
  u.lambdaArcs = LambdaArcs(d.frame, *reference.boundary, result);
  if (!std::isnan(result.alphaSd)) LayOutClassBar(d, result);
  return d;
}

}  // namespace xyzwsv
