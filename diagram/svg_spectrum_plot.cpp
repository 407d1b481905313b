/*
 * Plots a sampled spectrum as a self-contained SVG. A first pass over the samples finds the
 * ranges, which are rounded outward so that the axes end on grid lines. Two small mappings then
 * turn wavelengths and values into picture units, and grid, labels, curve and dots all use them
 * and so stay aligned. A second pass builds the curve and the dots. Both arrays must hold `count`
 * entries.
 */
#include "diagram/svg_spectrum_plot.h"

#include <algorithm>
#include <cmath>

#include "diagram/chromaticity_diagram.h"
#include "diagram/svg_text.h"
#include "text/utf8_text.h"

namespace xyzwsv {
namespace {

constexpr std::string_view kInk = "#222222";
constexpr std::string_view kCurveColour = "#1f4e9c";

// The plot area is 780 by 270 units inside a 900 by 380 picture; the margins hold the name, the
// numbers and the axis titles.
constexpr double kWidth = 900;
constexpr double kHeight = 380;
constexpr double kLeft = 90;
constexpr double kRight = 870;
constexpr double kTop = 50;
constexpr double kBottom = 320;
constexpr std::size_t kNameCharacters = 80;

// A step of 1, 2 or 5 times a power of ten that cuts `span` into at most `parts` parts.
double RoundStep(double span, int parts) {
  // `span` must be positive, since the logarithm below has no finite value otherwise. The caller
  // makes sure of that by widening an empty range.
  const double raw = span / parts;
  // The power of ten at or below the raw step. For a span of 0.87 in 5 parts, raw is 0.174 and
  // power 0.1; 1 times 0.1 is too small, so the step becomes 0.2.
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    if (factor * power >= raw) return factor * power;
  }
  return 10 * power;
}

// The name as the picture writes it: XML cannot hold C0 control characters, so each
// becomes U+FFFD; at most kNameCharacters characters, "…" after a cut.
std::string NameText(std::string_view name) {
  const std::string_view shown = Utf8Prefix(name, kNameCharacters);
  std::string text;
  for (char c : shown) {
    // Where char is signed, the bytes of multi-byte characters are negative and would pass for
    // control characters; the cast lets them through unchanged.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      text += "\xEF\xBF\xBD";
    } else {
      text.push_back(c);
    }
  }
  // Both sizes are in bytes, so a shorter prefix means that something was cut.
  if (shown.size() < name.size()) text += "\xE2\x80\xA6";
  return text;
}

void AppendText(std::string& svg, double x, double y, std::string_view anchor,
                std::string_view text, std::string_view attributes = {}) {
  AppendPieces(svg, "<text x=\"", SvgNumber(x), "\" y=\"", SvgNumber(y), "\" text-anchor=\"",
               anchor, "\"", attributes.empty() ? "" : " ", attributes, ">", XmlEscaped(text),
               "</text>\n");
}

}  // namespace

std::string SpectrumPlotSvg(std::string_view name, const double* nm, const double* values,
                            std::size_t count, std::string_view valueAxis) {
  // Axes: wavelengths in 50 nm steps covering 380..780 nm and the samples; values from 0
  // (or the smallest, when negative) to the largest, in round steps.
  double nmLow = 380;
  double nmHigh = 780;
  // Starting both bounds at 0 keeps the zero line on the axis even when all values lie on one side
  // of it.
  double low = 0;
  double high = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // Wavelength and value are tested separately, so a sample with a missing value still widens
    // the wavelength axis.
    if (std::isfinite(nm[i])) {
      nmLow = std::min(nmLow, nm[i]);
      nmHigh = std::max(nmHigh, nm[i]);
    }
    if (std::isfinite(values[i])) {
      low = std::min(low, values[i]);
      high = std::max(high, values[i]);
    }
  }
  // The default range of 380 to 780 becomes 350 to 800.
  nmLow = std::floor(nmLow / 50) * 50;
  nmHigh = std::ceil(nmHigh / 50) * 50;
  // Happens when there are no finite values or all are 0; the axis then runs from 0 to 1, and the
  // divisions below stay defined.
  if (!(high > low)) high = low + 1;
  const double step = RoundStep(high - low, 5);
  // Rounding outward can add a part to the five asked for: -0.1 to 0.9 gives a step of 0.2 and an
  // axis from -0.2 to 1.0, which is six parts.
  low = std::floor(low / step) * step;
  high = std::ceil(high / step) * step;
  // As many decimals as the step needs: one for 0.2, none for 50.
  const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step))));
  const double nmScale = (kRight - kLeft) / (nmHigh - nmLow);
  const double valueScale = (kBottom - kTop) / (high - low);
  const auto px = [&](double wavelength) { return kLeft + (wavelength - nmLow) * nmScale; };
  // SVG's y grows downwards, so values are subtracted from the bottom edge: `low` lands at 320 and
  // `high` at 50.
  const auto py = [&](double value) { return kBottom - (value - low) * valueScale; };

  const std::string title = NameText(name);
  std::string svg;
  AppendPieces(svg, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", SvgNumber(kWidth, 0),
               "\" height=\"", SvgNumber(kHeight, 0), "\" viewBox=\"0 0 ", SvgNumber(kWidth, 0),
               " ", SvgNumber(kHeight, 0),
               "\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\" font-size=\"13\">\n",
               "<title>Spektrum ", XmlEscaped(title), "</title>\n",
               "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n");
  AppendText(svg, kLeft, 30, "start", title,
             "id=\"spectrum-name\" font-size=\"17\" font-weight=\"bold\" fill=\"#222222\"");

  AppendPieces(svg, "<g id=\"spectrum-axes\" fill=\"", kInk, "\">\n");
  svg += "<g stroke=\"#e3e3e3\" stroke-width=\"1\">\n";
  for (double w = nmLow; w <= nmHigh + 1e-9; w += 50) {
    AppendPieces(svg, "<line x1=\"", SvgNumber(px(w)), "\" y1=\"", SvgNumber(kTop), "\" x2=\"",
                 SvgNumber(px(w)), "\" y2=\"", SvgNumber(kBottom), "\"/>\n");
  }
  // Counting whole steps and multiplying avoids the error that repeated addition of a step such as
  // 0.2 would build up, which could lose the top line.
  const int valueSteps = static_cast<int>(std::lround((high - low) / step));
  for (int k = 0; k <= valueSteps; ++k) {
    const double v = low + k * step;
    AppendPieces(svg, "<line x1=\"", SvgNumber(kLeft), "\" y1=\"", SvgNumber(py(v)), "\" x2=\"",
                 SvgNumber(kRight), "\" y2=\"", SvgNumber(py(v)), "\"/>\n");
  }
  svg += "</g>\n";
  AppendPieces(svg, "<rect x=\"", SvgNumber(kLeft), "\" y=\"", SvgNumber(kTop), "\" width=\"",
               SvgNumber(kRight - kLeft), "\" height=\"", SvgNumber(kBottom - kTop),
               "\" fill=\"none\" stroke=\"", kInk, "\"/>\n");
  for (double w = nmLow; w <= nmHigh + 1e-9; w += 50) {
    AppendText(svg, px(w), kBottom + 18, "middle", DiagramNumber(w, 0));
  }
  for (int k = 0; k <= valueSteps; ++k) {
    const double v = low + k * step;
    // The label ends 8 units left of the frame and sits 4 units lower, so that its digits are
    // centred on the grid line.
    AppendText(svg, kLeft - 8, py(v) + 4, "end", DiagramNumber(v, decimals));
  }
  AppendText(svg, (kLeft + kRight) / 2, kBottom + 44, "middle", "Wellenlänge λ / nm",
             "font-size=\"15\"");
  // Applied from right to left: the text turns to read upwards, then moves to x 24 at mid-height,
  // y 185.
  AppendPieces(svg, "<text x=\"0\" y=\"0\" text-anchor=\"middle\" font-size=\"15\" ",
               "transform=\"translate(24 ", SvgNumber((kTop + kBottom) / 2), ") rotate(-90)\">",
               XmlEscaped(valueAxis), "</text>\n");
  svg += "</g>\n";

  // The samples: a line through them (broken at a missing value) and one dot each, a
  // zero-length segment with round ends, so that a thousand samples are two elements.
  std::string line;
  std::string dots;
  // True while the previous sample was drawn, so that the next one may be joined to it.
  bool drawing = false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!std::isfinite(nm[i]) || !std::isfinite(values[i])) {
      drawing = false;
      continue;
    }
    const std::string at = SvgNumber(px(nm[i])) + " " + SvgNumber(py(values[i]));
    // "M" starts a new piece after a gap: a finite sample, a missing one and two finite ones give
    // M, M, L. A sample alone between gaps has no line and shows only as its dot.
    AppendPieces(line, line.empty() ? "" : " ", drawing ? "L" : "M", at);
    AppendPieces(dots, "M", at, "h0");
    drawing = true;
  }
  AppendPieces(svg, "<path id=\"spectrum-curve\" d=\"", line, "\" fill=\"none\" stroke=\"",
               kCurveColour, "\" stroke-width=\"1.8\" stroke-linejoin=\"round\"/>\n");
  AppendPieces(svg, "<path id=\"spectrum-samples\" d=\"", dots, "\" fill=\"none\" stroke=\"",
               kCurveColour, "\" stroke-width=\"", count > 200 ? "2.5" : "5",
               "\" stroke-linecap=\"round\"/>\n");
  svg += "</svg>\n";
  return svg;
}

}  // namespace xyzwsv
