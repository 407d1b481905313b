/*
 * Turns a colour uncertainty into German report lines and, for callers starting from a request,
 * computes it first. ComputeUncertaintyBlock propagates the full covariance, then collects what
 * each positive input variance contributes alone; the two-argument AppendUncertaintyBlock prints
 * only once that has succeeded, so a refused request leaves the output untouched. The estimate's
 * report comes first, then the uncertainty, then the budget. Most figures take their decimals from
 * UncertaintyDecimals, so a value ends at the same place as the standard uncertainty that governs
 * it.
 */
#include "reports/uncertainty_report.h"

#include <cmath>
#include <string_view>

#include "colorimetry/colour_reference.h"
#include "reports/characterisation_report.h"
#include "text/number_text.h"

namespace xyzwsv {

namespace {

constexpr int kDefaultDecimals = 4;

// NaN marks a quantity that has no value and prints as a dash, so callers can pass such fields
// without testing them.
std::string Fixed(double value, int decimals) {
  if (std::isnan(value)) return "–";
  return FormatFixed(value, decimals);
}

// "u(x)=0.0011" with the decimals of u.
std::string Named(std::string_view name, double u) {
  return std::string(name) + "=" + Fixed(u, UncertaintyDecimals(u));
}

}  // namespace

std::string ProbabilityText(double p) {
  return Fixed(100 * p, 1) + " %";
}

std::string ForelUleClassesText(std::uint32_t set) {
  std::string text;
  // Bit 0 stands for "no class" and bit k for class k: 0xC0 has bits 6 and 7 set and gives "FU 6,
  // FU 7". An empty set gives an empty string.
  for (int k = 0; k < kFuClassSlots; ++k) {
    if ((set & (1u << k)) == 0) continue;
    if (!text.empty()) text += ", ";
    text += k == 0 ? std::string("keine Klasse") : "FU " + FormatFixed(k, 0);
  }
  return text;
}

int UncertaintyDecimals(double u) {
  // Written as !(u > 0) so that NaN lands here too. Zero must not reach the first loop, which
  // would multiply it by ten until the 20-decimal cap.
  if (!(u > 0) || !std::isfinite(u)) return kDefaultDecimals;
  int decimals = 1;  // two significant digits of a u in [1, 10)
  double scaled = u;
  // Each step towards [1, 10) moves the last digit one place: 0.0011 takes three steps to 1.1, so
  // 1 + 3 = 4 decimals.
  while (scaled < 1 && decimals < 20) {
    scaled = scaled * 10;
    ++decimals;
  }
  // 12 becomes 1.2 and needs no decimals. The count stops at 0, so 250 prints as a whole number
  // with all three digits.
  while (scaled >= 10 && decimals > 0) {
    scaled = scaled / 10;
    --decimals;
  }
  return decimals;
}

void AppendUncertaintyReport(OutputList& output, const ColourUncertainty& r,
                             const std::vector<UncertaintyBudgetLine>& budget) {
  const Characterisation& e = r.estimate;
  std::string method = "Unsicherheit: " + std::string(LinearLimitText(r.limit));
  if (r.method == UncertaintyMethod::kMonteCarlo) {
    method += ", " + FormatFixed(static_cast<double>(r.trials), 0) + " Versuche";
  }
  AppendLine(output, method);
  // A negative value means there is no comparison to report, and the line is left out.
  if (r.linearAgrees >= 0) {
    AppendLine(output, r.linearAgrees == 1
                           ? "  Lineare Methode bestätigt (JCGM 101, Abschnitt 8: x, y, pe)"
                           : "  Lineare Methode nicht bestätigt (JCGM 101, Abschnitt 8: x, y, pe)");
  }
  AppendLine(output, "  " + Named("u(x)", r.uX) + "  " + Named("u(y)", r.uY) +
                         "  r(x,y)=" + Fixed(r.rXY, 3));
  // The minor axis sets the decimals for both, since it is the one that would lose its digits:
  // 0.0123 and 0.0011 both get four. An ellipse collapsed to a line has no positive minor axis, so
  // the major one decides.
  const int ellipseDecimals =
      UncertaintyDecimals(r.ellipseMinor > 0 ? r.ellipseMinor : r.ellipseMajor);
  AppendLine(output, "  95-%-Ellipse (k = 2,45): Halbachsen " +
                         Fixed(r.ellipseMajor, ellipseDecimals) + " und " +
                         Fixed(r.ellipseMinor, ellipseDecimals) + ", Richtung " +
                         Fixed(r.ellipseAngle, 1) + "°");
  // Without a standard uncertainty the interval alone may still exist and is then printed with one
  // fixed decimal, there being no u to derive the place from. If both are NaN, no wavelength line
  // appears.
  if (!std::isnan(r.uLambda)) {
    const int d = UncertaintyDecimals(r.uLambda);
    AppendLine(output, "  u(Lambda)    = " + Fixed(r.uLambda, d) + " nm, 95 %: " +
                           Fixed(r.lambdaLow, d) + " bis " + Fixed(r.lambdaHigh, d) + " nm");
  } else if (!std::isnan(r.lambdaLow)) {
    AppendLine(output, std::string("  Lambda 95 % (Farbtonrichtung") +
                           (r.lambdaArcCrossesBranches ? ", über die Purpurgerade): " : "): ") +
                           Fixed(r.lambdaLow, 1) + " bis " + Fixed(r.lambdaHigh, 1) + " nm");
  }
  AppendLine(output, "  Spektralfarbe " + ProbabilityText(r.pSpectral) + ", Purpur " +
                         ProbabilityText(r.pPurple) + ", ohne Farbton " +
                         ProbabilityText(r.pNoHue));
  // These two uncertainties are not printed themselves; they only fix the place to which the
  // interval ends are rounded.
  const int dPe = UncertaintyDecimals(r.uPe);
  const int dPc = UncertaintyDecimals(r.uPc);
  AppendLine(output, "  pe 95 %: " + Fixed(r.peLow, dPe) + " bis " + Fixed(r.peHigh, dPe) +
                         "   pc 95 %: " + Fixed(r.pcLow, dPc) + " bis " + Fixed(r.pcHigh, dPc) +
                         "   pe > 1: " + ProbabilityText(r.pOutsideLocus));
  if (!IsLightSource(e)) {
    AppendLine(output, "  " + Named("u(W)", r.uW) + "  " + Named("u(S)", r.uS) + "  " +
                           Named("u(V)", r.uV) + "  r(W,S)=" + Fixed(r.rWS, 3) +
                           "  r(W,V)=" + Fixed(r.rWV, 3) + "  r(S,V)=" + Fixed(r.rSV, 3));
  }
  // The Forel-Ule line depends on the hue angle's spread as well, so a NaN here drops both lines.
  if (!std::isnan(r.alphaSd)) {
    const int d = UncertaintyDecimals(r.alphaSd);
    AppendLine(output, "  alpha: Standardabweichung " + Fixed(r.alphaSd, d) + "°, 95 %: " +
                           Fixed(r.alphaLow, d) + "° bis " + Fixed(r.alphaHigh, d) + "°");
    std::string classes;
    for (int k = 0; k < kFuClassSlots; ++k) {
      if ((r.fuSet & (1u << k)) == 0) continue;
      classes += (classes.empty() ? "" : ", ") +
                 (k == 0 ? std::string("keine") : "FU " + FormatFixed(k, 0)) + " " +
                 ProbabilityText(r.fuProbability[k]);
    }
    // Shifting by fuLikely builds a set of one class, which lets ForelUleClassesText name it; the
    // value must lie below kFuClassSlots.
    AppendLine(output, "  Forel-Ule: am wahrscheinlichsten " +
                           ForelUleClassesText(1u << r.fuLikely) + "; 95 %: " + classes);
  }
  for (const UncertaintyBudgetLine& line : budget) {
    std::string text = "  Beitrag " + line.name + ": " + Named("u(x)", line.u[kSensX]) + "  " +
                       Named("u(y)", line.u[kSensY]);
    // The budget follows the estimate: no wavelength share without a hue, no u(V) for a light
    // source.
    if (HasHue(e)) text += "  " + Named("u(Lambda)", line.u[kSensLambda]) + " nm";
    if (!IsLightSource(e)) text += "  " + Named("u(V)", line.u[kSensV]);
    AppendLine(output, text);
  }
}

UncertaintyRefusal ComputeUncertaintyBlock(const UncertaintyRequest& request,
                                           ColourUncertainty& result,
                                           std::vector<UncertaintyBudgetLine>& budget) {
  // Cleared before the propagation can refuse, so a reused vector never keeps lines of an earlier
  // request.
  budget.clear();
  if (!PropagateUncertainty(request, result)) return result.refusal;
  const char* const names[2][3] = {{"X", "Y", "Z"}, {"x", "y", "Y"}};
  const bool chromaticity = request.input == UncertaintyInput::kChromaticity;
  for (int i = 0; i < 3; ++i) {
    // An input with zero variance contributes nothing and gets no line; a NaN variance is skipped
    // by the same test.
    if (!(request.covariance[i][i] > 0)) continue;
    // Only the one variance is kept and all covariances are zero. With correlated inputs the
    // squared contributions therefore need not add up to the squared total.
    Covariance3 component = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    component[i][i] = request.covariance[i][i];
    budget.push_back({names[chromaticity ? 1 : 0][i], ComponentContribution(request, component)});
  }
  return UncertaintyRefusal::kNone;
}

void AppendUncertaintyBlock(OutputList& output, const UncertaintyRequest& request,
                            const ColourUncertainty& result,
                            const std::vector<UncertaintyBudgetLine>& budget) {
  double xyz[3];
  // The request may hold x, y, Y, while the characterisation report takes X, Y, Z.
  InputTristimulus(request.input, request.values, xyz);
  const ColourReference& reference =
      request.reference != nullptr ? *request.reference : DefaultColourReference();
  AppendCharacterisationReport(output, xyz[0], xyz[1], xyz[2], result.estimate,
                               result.estimate.message, reference);
  AppendUncertaintyReport(output, result, budget);
}

UncertaintyRefusal AppendUncertaintyBlock(OutputList& output, const UncertaintyRequest& request) {
  ColourUncertainty result;
  std::vector<UncertaintyBudgetLine> budget;
  const UncertaintyRefusal refusal = ComputeUncertaintyBlock(request, result, budget);
  if (refusal == UncertaintyRefusal::kNone) AppendUncertaintyBlock(output, request, result, budget);
  return refusal;
}

}  // namespace xyzwsv
