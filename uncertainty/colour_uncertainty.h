#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "colorimetry/characterisation.h"
#include "uncertainty/counter_random.h"
#include "uncertainty/monte_carlo.h"

namespace xyzwsv {

struct ColourReference;

/*
 * The uncertainty of every result of a characterisation, from the uncertainty of its input
 * (JCGM 100, the GUM; JCGM 101 and 102, its Monte Carlo supplements). The model is the
 * characterisation itself: each trial calls Characterise.
 *
 * The linear method propagates the input covariance through the sensitivities (the exact
 * derivatives of the characterisation at the estimate, sensitivity_jacobian.h, along the
 * columns of the covariance's factor). It is used
 * where the model is smooth over the region the inputs cover; otherwise (LinearLimit) and on
 * request the Monte Carlo method draws the inputs from their normal distribution, keyed by
 * (seed, row) so that every way in gives the same digits.
 */
enum class UncertaintyMethod : std::uint8_t { kAuto, kLinear, kMonteCarlo };

// Why the Monte Carlo method was used instead of the linear one (kNone: it was not). Each has
// its name (Python, CSV) and its German text (reports).
enum class LinearLimit : std::uint8_t {
  kNone = 0,
  kRequested,
  kNoHue,
  kWhiteInRegion,
  kNearPurpleLineEnd,
  kNearRedFold,
  kNearClassLimit,
  kNearLocus,
  kStepLeavesBranch,  // the hue's results have no derivative at the estimate (name kept)
};

struct LinearLimitEntry {
  LinearLimit code;
  const char* name;
  const char* text;  // German, UTF-8
};

inline constexpr LinearLimitEntry kLinearLimits[] = {
    {LinearLimit::kNone, "none", "lineare Fortpflanzung (GUM)"},
    {LinearLimit::kRequested, "requested", "Monte-Carlo-Methode auf Wunsch"},
    {LinearLimit::kNoHue, "no_hue", "Monte-Carlo-Methode: der Schätzwert hat keinen Farbton"},
    {LinearLimit::kWhiteInRegion, "white_in_region",
     "Monte-Carlo-Methode: der Weißpunkt liegt im 95-%-Bereich von x, y"},
    {LinearLimit::kNearPurpleLineEnd, "near_purple_line_end",
     "Monte-Carlo-Methode: der Farbton liegt weniger als 3 u vom Ende der Purpurgeraden"},
    {LinearLimit::kNearRedFold, "near_red_fold",
     "Monte-Carlo-Methode: der Farbton liegt weniger als 3 u vom roten Ende des Spektralzugs"},
    {LinearLimit::kNearClassLimit, "near_class_limit",
     "Monte-Carlo-Methode: alpha liegt weniger als 3 u von einer Forel-Ule-Klassengrenze"},
    {LinearLimit::kNearLocus, "near_locus",
     "Monte-Carlo-Methode: pe + 3 u(pe) erreicht den Spektralfarbenzug"},
    {LinearLimit::kStepLeavesBranch, "step_leaves_branch",
     "Monte-Carlo-Methode: das Modell ist an dieser Stelle nicht glatt"},
};
static_assert(std::size(kLinearLimits) ==
              static_cast<std::size_t>(LinearLimit::kStepLeavesBranch) + 1);

inline constexpr std::string_view LinearLimitName(LinearLimit limit) {
  return kLinearLimits[static_cast<std::size_t>(limit)].name;
}
inline constexpr std::string_view LinearLimitText(LinearLimit limit) {
  return kLinearLimits[static_cast<std::size_t>(limit)].text;
}

// Why a request was refused: its values or covariance not finite, a matrix that is no
// covariance (not symmetric positive semidefinite: correlations that contradict each other),
// or more than kMaxTrials trials. Each has its German text (the command line, the page).
enum class UncertaintyRefusal : std::uint8_t { kNone, kNotFinite, kNotCovariance, kTooManyTrials };

inline constexpr const char* kUncertaintyRefusalTexts[] = {
    "",
    "Die Werte oder ihre Unsicherheiten liegen außerhalb des berechenbaren Bereichs.",
    ("Die Korrelationen passen nicht zueinander (die Kovarianzmatrix ist nicht positiv "
     "semidefinit)."),
    "Zu viele Versuche.",
};
inline constexpr std::string_view UncertaintyRefusalText(UncertaintyRefusal refusal) {
  return kUncertaintyRefusalTexts[static_cast<std::size_t>(refusal)];
}

// What the three inputs are: X, Y, Z, or the chromaticity x, y with the luminance Y (a
// datasheet's tolerance of x, y).
enum class UncertaintyInput : std::uint8_t { kTristimulus, kChromaticity };

struct UncertaintyRequest {
  UncertaintyInput input = UncertaintyInput::kTristimulus;
  double values[kMaxInputs] = {0, 0, 0};
  Covariance3 covariance = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  UncertaintyMethod method = UncertaintyMethod::kAuto;
  std::uint64_t trials = 0;                    // Monte Carlo trials; 0: adaptive (JCGM 101 7.9)
  RandomStream stream;                         // seed and row
  const ColourReference* reference = nullptr;  // nullptr: E with the 2-degree observer
};

// A request for the colour `values` of the kind `input` whose covariance comes from the
// standard uncertainties u and the correlations r01, r02, r12 (CovarianceFromCorrelations), or
// is given whole; the method, trials, stream and reference at their defaults, for the caller.
UncertaintyRequest UncertaintyRequestFor(UncertaintyInput input, const double values[kMaxInputs],
                                         const double u[kMaxInputs], const double r[3]);
UncertaintyRequest UncertaintyRequestFor(UncertaintyInput input, const double values[kMaxInputs],
                                         const double (&covariance)[kMaxInputs][kMaxInputs]);

// More trials are refused (each keeps six numbers for the coverage intervals).
inline constexpr std::uint64_t kMaxTrials = 4000000;
// The adaptive procedure stops after this many trials even when not yet stable.
inline constexpr std::uint64_t kMaxAdaptiveTrials = 1000000;
// The coverage factor of the 95 % ellipse of two normal quantities: sqrt(chi^2_2(0.95)).
inline constexpr double kEllipseCoverageFactor = 2.45;
// Forel-Ule classes 0 (none) to 21.
inline constexpr int kFuClassSlots = 22;

// The quantities whose sensitivities the linear method takes, and whose contributions a
// budget lists.
enum SensitiveOutput : int {
  kSensX,
  kSensY,
  kSensLambda,
  kSensPe,
  kSensPc,
  kSensW,
  kSensS,
  kSensV,
  kSensHue,  // the hue direction around the white point, degrees (alpha around E)
  kSensitiveOutputCount,
};

struct ColourUncertainty {
  Characterisation estimate;  // the characterisation of the input values
  UncertaintyRefusal refusal = UncertaintyRefusal::kNone;
  UncertaintyMethod method = UncertaintyMethod::kLinear;  // kLinear or kMonteCarlo
  LinearLimit limit = LinearLimit::kNone;
  std::uint64_t trials = 0;  // Monte Carlo trials, 0 for the linear method
  // JCGM 101 clause 8: whether the linear 95 % intervals of x, y and pe agree with the Monte
  // Carlo ones within the numerical tolerance; -1 when not compared.
  int linearAgrees = -1;

  double uX = 0, uY = 0, rXY = 0;                               // chromaticity x, y
  double ellipseMajor = 0, ellipseMinor = 0, ellipseAngle = 0;  // 95 % ellipse, degrees
  double uLambda = 0;  // NaN where the wavelength has no single branch
  // The 95 % shortest arc of the hue direction, its ends as wavelengths: low <= high on one
  // branch; when the arc passes from the spectral colours to the purples, low is its
  // clockwise end and high its counter-clockwise one (alpha increasing from low to high).
  double lambdaLow = 0, lambdaHigh = 0;
  bool lambdaArcCrossesBranches = false;
  double pSpectral = 0, pPurple = 0, pNoHue = 0;
  double uPe = 0, peLow = 0, peHigh = 0;
  double uPc = 0, pcLow = 0, pcHigh = 0;
  double pOutsideLocus = 0;  // share with pe > 1
  double uW = 0, uS = 0, uV = 0, rWS = 0, rWV = 0, rSV = 0;
  double alphaSd = 0, alphaLow = 0, alphaHigh = 0;  // degrees; NaN off E with 2 degrees
  std::array<double, kFuClassSlots> fuProbability{};
  int fuLikely = 0;
  std::uint32_t fuSet = 0;  // bit k: class k belongs to the smallest set holding 95 %
};

// The uncertainty of the request's colour. False, with the reason in result.refusal (and the
// estimate as far as it got), when the values or the covariance are not finite, the
// covariance is not symmetric positive semidefinite, or more than kMaxTrials trials were
// asked for.
bool PropagateUncertainty(const UncertaintyRequest& request, ColourUncertainty& result);

// X, Y, Z of the request's kind of input values (x, y, Y: X = x Y / y, Z = (1 - x - y) Y / y).
void InputTristimulus(UncertaintyInput input, const double values[kMaxInputs], double xyz[3]);

// The standard uncertainty each output gets from one component of the input covariance
// (a budget line: the request's covariance is the sum of its components), by the linear
// method; NaN when the component is no covariance.
std::array<double, kSensitiveOutputCount> ComponentContribution(const UncertaintyRequest& request,
                                                                const Covariance3& component);

// Covariance of X, Y, Z (or x, y, Y) from standard uncertainties and correlations
// r01, r02, r12.
void CovarianceFromCorrelations(const double u[kMaxInputs], const double r[3], Covariance3& cov);

// The probability of each Forel-Ule class for a hue angle alpha (degrees) with standard
// uncertainty u, normal on the circle's unrolled line: Phi((b - alpha) / u) - Phi((a -
// alpha) / u) over each class's limits (a, b], taking the turns at 0 and 360 into account;
// class 0 the rest.
std::array<double, kFuClassSlots> ForelUleClassProbabilities(double alpha, double u);

// From r.fuProbability: the most likely class (r.fuLikely) and the smallest set of classes
// holding 95 % (r.fuSet), the most likely taken first, the lower class first on a tie.
void FillMostLikelyClasses(ColourUncertainty& r);

}  // namespace xyzwsv
