#include "uncertainty/colour_uncertainty.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

#include "colorimetry/colour_reference.h"
#include "colorimetry/forel_ule.h"
#include "colorimetry/forel_ule_tables.h"
#include "colorimetry/spectral_locus.h"
#include "uncertainty/exact_functions.h"
#include "uncertainty/sensitivity_jacobian.h"

namespace xyzwsv {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.141592653589793;
constexpr double kDegreesPerRadian = 180 / kPi;
// The 95 % coverage factor of a normal distribution (JCGM 100 G.3).
constexpr double kNormalCoverage95 = 1.959963984540054;
// The linear method holds while every hard place lies beyond three standard uncertainties.
constexpr double kSafeDistance = 3;
// Where the red end of each observer's locus starts to run back over itself (colour_reference.h).
constexpr int kTwoDegreeFoldNm = 699;
constexpr int kTenDegreeFoldNm = 692;

// a - b as an angle in (-180, 180].
double AngleDifference(double a, double b) {
  double d = a - b;
  if (d > 180) d = d - 360;
  if (d <= -180) d = d + 360;
  return d;
}

double Wrap360(double degrees) {
  if (degrees < 0) degrees = degrees + 360;
  if (degrees >= 360) degrees = degrees - 360;
  return degrees;
}

// The change of each output per unit of each independent standard normal input (the columns
// of a factor of the covariance).
struct Sensitivities {
  bool valid = false;  // the estimate has a hue, and every output of the hue a derivative
  double d[kSensitiveOutputCount][kMaxInputs] = {};
};

const ColourReference& ReferenceOf(const UncertaintyRequest& request) {
  return request.reference != nullptr ? *request.reference : DefaultColourReference();
}

// The hue direction of a characterisation: the angle of its chromaticity around the white
// point, degrees in [0, 360) (for E with the 2-degree observer the hue angle alpha).
double HueDirection(const Characterisation& rec, const ColourReference& ref) {
  // Around E with 2 degrees the characterisation has computed it already: alpha.
  if (!std::isnan(rec.alpha) && IsDefaultColourReference(ref)) return rec.alpha;
  return HueAngleDegrees(rec.x - ref.WhiteX(), rec.y - ref.WhiteY());
}

bool CharacteriseInput(const UncertaintyRequest& request, const double q[kMaxInputs],
                       Characterisation& rec) {
  double xyz[3];
  InputTristimulus(request.input, q, xyz);
  return Characterise(xyz[0], xyz[1], xyz[2], ReferenceOf(request), rec);
}

// The sensitivities at the estimate along each column of `directions` (a factor L of a
// covariance, L L^T = cov): d[k][i] = sum_j J[k][j] L[j][i] with J the closed-form Jacobian
// (sensitivity_jacobian.h), the change of output k per unit of the i-th independent standard
// normal input, so that the covariance of outputs a, b is sum_i d[a][i] d[b][i]. L is lower
// triangular (FactorCovariance): direction i moves inputs i .. 2 at most. An input that a
// direction leaves alone adds nothing (not even a NaN of the Jacobian), and a direction
// without variance leaves d at 0.
Sensitivities ComputeSensitivities(const UncertaintyRequest& request,
                                   const Characterisation& estimate,
                                   const Covariance3& directions) {
  Sensitivities s;
  double jacobian[kSensitiveOutputCount][kMaxInputs];
  SensitivityJacobian(request.input, request.values, estimate, ReferenceOf(request), jacobian);
  // A NaN or an infinity among the derivatives makes their sum one.
  const auto rowSum = [&](int k) { return (jacobian[k][0] + jacobian[k][1]) + jacobian[k][2]; };
  const double hueRows =
      ((((rowSum(kSensX) + rowSum(kSensY)) + rowSum(kSensLambda)) + rowSum(kSensPe)) +
       rowSum(kSensPc)) +
      rowSum(kSensHue);
  const double contentRows = (rowSum(kSensW) + rowSum(kSensS)) + rowSum(kSensV);
  s.valid = HasHue(estimate) && std::isfinite(hueRows);
  const Covariance3& l = directions;
  // J l, or 0 where the direction leaves the input alone: with a finite Jacobian that is the
  // product itself (a sum plus 0 is the sum), so only a NaN or an infinity needs the test.
  if (std::isfinite(hueRows + contentRows)) {
    for (int k = 0; k < kSensitiveOutputCount; ++k) {
      const double* j = jacobian[k];
      s.d[k][0] = (j[0] * l[0][0] + j[1] * l[1][0]) + j[2] * l[2][0];
      s.d[k][1] = j[1] * l[1][1] + j[2] * l[2][1];
      s.d[k][2] = j[2] * l[2][2];
    }
    return s;
  }
  const auto term = [](double j, double l) { return l != 0 ? j * l : 0.0; };
  for (int k = 0; k < kSensitiveOutputCount; ++k) {
    const double* j = jacobian[k];
    s.d[k][0] = (term(j[0], l[0][0]) + term(j[1], l[1][0])) + term(j[2], l[2][0]);
    s.d[k][1] = term(j[1], l[1][1]) + term(j[2], l[2][1]);
    s.d[k][2] = term(j[2], l[2][2]);
  }
  return s;
}

double Covariance(const Sensitivities& s, int a, int b) {
  double sum = 0;
  for (int i = 0; i < kMaxInputs; ++i) {
    if (s.d[a][i] == 0 || s.d[b][i] == 0) continue;  // also a NaN beside a zero
    sum = sum + s.d[a][i] * s.d[b][i];
  }
  return sum;
}

// sqrt of a variance that rounding may have left a little below 0; NaN stays NaN.
double StandardDeviation(double variance) {
  return variance < 0 ? 0 : std::sqrt(variance);
}

double Correlation(double cov, double ua, double ub) {
  return ua > 0 && ub > 0 ? cov / (ua * ub) : 0;
}

void FillEllipse(double vx, double vy, double cxy, ColourUncertainty& r) {
  const double mean = (vx + vy) / 2;
  const double half = (vx - vy) / 2;
  const double root = std::sqrt(half * half + cxy * cxy);
  const double large = mean + root;
  const double small = std::max(0.0, mean - root);
  r.ellipseMajor = kEllipseCoverageFactor * std::sqrt(large);
  r.ellipseMinor = kEllipseCoverageFactor * std::sqrt(small);
  double angle = 0;
  if (cxy != 0) {
    angle = HueAngleDegrees(large - vy, cxy);
  } else if (vy > vx) {
    angle = 90;
  }
  r.ellipseAngle = angle >= 180 ? angle - 180 : angle;
}

// An arc of the locus between two wavelengths as seen from the white point: the direction
// of its first point and how far the others turn from it either way (degrees).
struct LocusArc {
  double centre;
  double lowest;
  double highest;
};

LocusArc ArcOfLocus(const ColourReference& ref, int firstNm, int lastNm) {
  const double* lx = ref.observer == Observer::kTenDegree ? Locus10X : LocusX;
  const double* ly = ref.observer == Observer::kTenDegree ? Locus10Y : LocusY;
  const auto angleAt = [&](int nm) {
    const int i = nm - kLocusFirstNm;
    return HueAngleDegrees(lx[i] - ref.WhiteX(), ly[i] - ref.WhiteY());
  };
  LocusArc arc{angleAt(firstNm), 0, 0};
  for (int nm = firstNm + 1; nm <= lastNm; ++nm) {
    const double d = AngleDifference(angleAt(nm), arc.centre);
    arc.lowest = std::min(arc.lowest, d);
    arc.highest = std::max(arc.highest, d);
  }
  return arc;
}

// The places where the dominant wavelength is not smooth, seen from the white point: the
// violet end of the purple line (380 nm) and the red end, where the locus folds.
struct HardDirections {
  LocusArc violetEnd;
  LocusArc redFold;
};

HardDirections HardDirectionsOf(const ColourReference& ref) {
  const int foldNm = ref.observer == Observer::kTenDegree ? kTenDegreeFoldNm : kTwoDegreeFoldNm;
  return {ArcOfLocus(ref, kLocusFirstNm, kLocusFirstNm), ArcOfLocus(ref, foldNm, kLocusLastNm)};
}

// Those of the default reference, found once (the fold is 82 directions).
const HardDirections& DirectionsOf(const ColourReference& ref, HardDirections& other) {
  if (IsDefaultColourReference(ref)) {
    static const HardDirections kDefault = HardDirectionsOf(ref);
    return kDefault;
  }
  other = HardDirectionsOf(ref);
  return other;
}

// The angular distance of `direction` from the arc (0 inside it).
double DistanceFromArc(double direction, const LocusArc& arc) {
  const double d = AngleDifference(direction, arc.centre);
  if (d < arc.lowest) return arc.lowest - d;
  if (d > arc.highest) return d - arc.highest;
  return 0;
}

LinearLimit CheckLinear(const UncertaintyRequest& request, const ColourUncertainty& r,
                        const Sensitivities& s, double covXY, double uHue) {
  const Characterisation& e = r.estimate;
  if (!HasHue(e)) return LinearLimit::kNoHue;
  if (!s.valid) return LinearLimit::kStepLeavesBranch;
  const ColourReference& ref = ReferenceOf(request);
  // The white point inside the 95 % ellipse: (w - m)^T C^-1 (w - m) <= k^2.
  const double vx = r.uX * r.uX;
  const double vy = r.uY * r.uY;
  const double det = vx * vy - covXY * covXY;
  if (det > 0) {
    const double dx = ref.WhiteX() - e.x;
    const double dy = ref.WhiteY() - e.y;
    const double m2 = (vy * dx * dx - 2 * covXY * dx * dy + vx * dy * dy) / det;
    if (m2 <= kEllipseCoverageFactor * kEllipseCoverageFactor) return LinearLimit::kWhiteInRegion;
  }
  const double hue = HueDirection(e, ref);
  const double reach = kSafeDistance * uHue;
  HardDirections other;
  const HardDirections& hard = DirectionsOf(ref, other);
  if (DistanceFromArc(hue, hard.violetEnd) <= reach) return LinearLimit::kNearPurpleLineEnd;
  if (DistanceFromArc(hue, hard.redFold) <= reach) return LinearLimit::kNearRedFold;
  if (!std::isnan(e.alpha)) {
    if (std::fabs(AngleDifference(e.alpha, 0)) <= reach ||
        std::fabs(AngleDifference(e.alpha, kForelUleScale[0].upperDeg)) <= reach) {
      return LinearLimit::kNearClassLimit;
    }
    for (int k = 0; k + 1 < kForelUleClassCount; ++k) {
      if (std::fabs(AngleDifference(e.alpha, kForelUleScale[k].lowerDeg)) <= reach) {
        return LinearLimit::kNearClassLimit;
      }
    }
  }
  if (e.pe + kSafeDistance * r.uPe >= 1) return LinearLimit::kNearLocus;
  return LinearLimit::kNone;
}

// The linear method's results from the sensitivities; the hue-dependent ones NaN where the
// sensitivities are not valid.
void FillLinear(const Sensitivities& s, ColourUncertainty& r, double& covXY) {
  const Characterisation& e = r.estimate;
  const auto u = [&](int k) { return StandardDeviation(Covariance(s, k, k)); };
  r.uX = u(kSensX);
  r.uY = u(kSensY);
  covXY = Covariance(s, kSensX, kSensY);
  r.rXY = Correlation(covXY, r.uX, r.uY);
  FillEllipse(r.uX * r.uX, r.uY * r.uY, covXY, r);
  const bool hue = s.valid && HasHue(e);
  r.pNoHue = hue ? 0 : 1;
  r.pPurple = hue && e.purple != 0 ? 1 : 0;
  r.pSpectral = hue && e.purple == 0 ? 1 : 0;
  r.uLambda = hue ? u(kSensLambda) : kNaN;
  r.lambdaLow = hue ? e.lambda - kNormalCoverage95 * r.uLambda : kNaN;
  r.lambdaHigh = hue ? e.lambda + kNormalCoverage95 * r.uLambda : kNaN;
  r.uPe = u(kSensPe);
  r.peLow = e.pe - kNormalCoverage95 * r.uPe;
  r.peHigh = e.pe + kNormalCoverage95 * r.uPe;
  r.uPc = u(kSensPc);
  r.pcLow = e.pc - kNormalCoverage95 * r.uPc;
  r.pcHigh = e.pc + kNormalCoverage95 * r.uPc;
  r.pOutsideLocus = r.uPe > 0 ? 1 - NormalCdf((1 - e.pe) / r.uPe) : (e.pe > 1 ? 1 : 0);
  if (IsLightSource(e)) {
    r.uW = r.uS = r.uV = r.rWS = r.rWV = r.rSV = kNaN;
  } else {
    r.uW = u(kSensW);
    r.uS = u(kSensS);
    r.uV = u(kSensV);
    r.rWS = Correlation(Covariance(s, kSensW, kSensS), r.uW, r.uS);
    r.rWV = Correlation(Covariance(s, kSensW, kSensV), r.uW, r.uV);
    r.rSV = Correlation(Covariance(s, kSensS, kSensV), r.uS, r.uV);
  }
  const double uHue = u(kSensHue);
  if (hue && !std::isnan(e.alpha)) {
    r.alphaSd = uHue;
    r.alphaLow = Wrap360(e.alpha - kNormalCoverage95 * uHue);
    r.alphaHigh = Wrap360(e.alpha + kNormalCoverage95 * uHue);
    r.fuProbability = ForelUleClassProbabilities(e.alpha, uHue);
  } else {
    r.alphaSd = r.alphaLow = r.alphaHigh = kNaN;
    r.fuProbability.fill(0);
    r.fuProbability[static_cast<std::size_t>(e.fu)] = 1;
  }
  FillMostLikelyClasses(r);
}

// Sums for means, variances and covariances of a few quantities, taken about the first
// sample so that large means do not swallow small spreads.
template <int N>
class MomentSums {
 public:
  void Add(const double (&v)[N]) {
    if (count_ == 0) std::copy(v, v + N, shift_);
    ++count_;
    for (int a = 0; a < N; ++a) {
      const double da = v[a] - shift_[a];
      sum_[a] = sum_[a] + da;
      for (int b = 0; b <= a; ++b) products_[a][b] = products_[a][b] + da * (v[b] - shift_[b]);
    }
  }
  std::uint64_t Count() const { return count_; }
  double Covariance(int a, int b) const {
    if (b > a) std::swap(a, b);
    if (count_ < 2) return kNaN;
    const double n = static_cast<double>(count_);
    return (products_[a][b] - sum_[a] * sum_[b] / n) / (n - 1);
  }
  double Sd(int a) const { return StandardDeviation(Covariance(a, a)); }

 private:
  std::uint64_t count_ = 0;
  double shift_[N] = {};
  double sum_[N] = {};
  double products_[N][N] = {};
};

// The values of all trials that the statistics need.
struct TrialRecords {
  std::vector<double> x, y, pe, pc;             // trials with a result
  std::vector<std::pair<double, double>> hue;   // (direction, lambda) of trials with a hue
  std::vector<std::pair<double, double>> unit;  // unit vectors of the hue directions
  double cosSum = 0, sinSum = 0;
  std::uint64_t noHue = 0, purple = 0, outside = 0;
  std::array<std::uint64_t, kFuClassSlots> fu{};
  MomentSums<2> xy;
  MomentSums<3> wsv;
  MomentSums<2> purity;

  // Room for `trials` trials, so that the lists are not copied as they grow.
  void Reserve(std::uint64_t trials) {
    for (std::vector<double>* values : {&x, &y, &pe, &pc}) values->reserve(trials);
    hue.reserve(trials);
    unit.reserve(trials);
  }
};

// Adaptive stopping watches x, y, pe, W, S and V.
constexpr int kWatchedOutputs = 6;

void RunTrials(const UncertaintyRequest& request, const Covariance3& lower, std::uint32_t first,
               std::uint32_t count, TrialRecords& t, std::vector<std::vector<double>>* run) {
  const ColourReference& ref = ReferenceOf(request);
  if (run != nullptr) {
    for (auto& values : *run) values.clear();
  }
  for (std::uint32_t trial = first; trial < first + count; ++trial) {
    double z[kMaxInputs];
    DrawStandardNormals(request.stream, trial, kMaxInputs, z);
    double q[kMaxInputs];
    CorrelatedDraw(request.values, lower, z, q);
    Characterisation rec;
    CharacteriseInput(request, q, rec);
    ++t.fu[static_cast<std::size_t>(rec.fu)];
    if (!HasHue(rec)) ++t.noHue;
    if (rec.ok == 0) continue;
    t.x.push_back(rec.x);
    t.y.push_back(rec.y);
    t.pe.push_back(rec.pe);
    t.pc.push_back(rec.pc);
    if (rec.pe > 1) ++t.outside;
    t.xy.Add({rec.x, rec.y});
    t.purity.Add({rec.pe, rec.pc});
    if (!IsLightSource(rec)) t.wsv.Add({rec.W, rec.S, rec.V});
    if (run != nullptr) {
      (*run)[0].push_back(rec.x);
      (*run)[1].push_back(rec.y);
      (*run)[2].push_back(rec.pe);
      if (!IsLightSource(rec)) {
        (*run)[3].push_back(rec.W);
        (*run)[4].push_back(rec.S);
        (*run)[5].push_back(rec.V);
      }
    }
    if (!HasHue(rec)) continue;
    if (rec.purple != 0) ++t.purple;
    const double ex = rec.x - ref.WhiteX();
    const double ey = rec.y - ref.WhiteY();
    const double radius = std::sqrt(ex * ex + ey * ey);
    t.unit.emplace_back(ex / radius, ey / radius);
    t.cosSum = t.cosSum + ex / radius;
    t.sinSum = t.sinSum + ey / radius;
    t.hue.emplace_back(HueDirection(rec, ref), rec.lambda);
  }
}

std::uint64_t RunMonteCarlo(const UncertaintyRequest& request, const Covariance3& lower,
                            TrialRecords& t) {
  if (request.trials > 0) {
    t.Reserve(request.trials);
    RunTrials(request, lower, 0, static_cast<std::uint32_t>(request.trials), t, nullptr);
    return request.trials;
  }
  AdaptiveStopping stopping(kWatchedOutputs);
  std::vector<std::vector<double>> run(kWatchedOutputs);
  std::uint64_t done = 0;
  while (done < kMaxAdaptiveTrials) {
    RunTrials(request, lower, static_cast<std::uint32_t>(done), AdaptiveStopping::kRunTrials, t,
              &run);
    done += AdaptiveStopping::kRunTrials;
    std::vector<RunSummary> summaries;
    for (auto& values : run) summaries.push_back(SummariseRun(values));
    stopping.AddRun(summaries);
    const std::vector<double> overall = {t.xy.Sd(0),  t.xy.Sd(1),  t.purity.Sd(0),
                                         t.wsv.Sd(0), t.wsv.Sd(1), t.wsv.Sd(2)};
    if (stopping.Stable(overall)) break;
  }
  return done;
}

/*
 * sqrt(-2 ln R) in degrees. 1 - R is taken as the mean of |u_i - m|^2 / 2 (u_i the unit
 * vectors, m the mean direction; 1 - cos d = |u - m|^2 / 2), which keeps its digits for a
 * narrow spread where R itself rounds to within an ulp of 1; -ln(1 - V) by its series for small V.
 */
double CircularSdDegrees(const std::vector<std::pair<double, double>>& unit, double cosSum,
                         double sinSum) {
  const double length = std::sqrt(cosSum * cosSum + sinSum * sinSum);
  if (!(length > 0)) return kNaN;
  const double mx = cosSum / length;
  const double my = sinSum / length;
  double sum = 0;
  for (const auto& [ux, uy] : unit) sum = sum + ((ux - mx) * (ux - mx) + (uy - my) * (uy - my));
  const double v = std::min(1.0, sum / (2 * static_cast<double>(unit.size())));
  double minusLog = 0;
  if (v < 0.01) {
    // V + V^2/2 + V^3/3 + ...: V^9 / 9 < 1e-19.
    for (int n = 9; n >= 1; --n) minusLog = v * (1.0 / n + minusLog);
  } else {
    minusLog = v < 1 ? -ExactLog(1 - v) : kNaN;
  }
  return std::sqrt(2 * minusLog) * kDegreesPerRadian;
}

// JCGM 101 clause 8: the linear interval y +- U against the Monte Carlo one, each end within
// the numerical tolerance of the Monte Carlo standard uncertainty.
bool IntervalsAgree(double estimate, double uLinear, std::vector<double>& values) {
  const MeanAndSd moments = MeanAndStandardDeviation(values);
  const CoverageInterval mc = ShortestInterval(values, 0.95);
  const double delta = std::max(NumericalTolerance(moments.sd, AdaptiveStopping::kDigits),
                                std::fabs(estimate) * 1e-12);
  const double u = kNormalCoverage95 * uLinear;
  return std::fabs(estimate - u - mc.low) <= delta && std::fabs(estimate + u - mc.high) <= delta;
}

void FillMonteCarlo(const UncertaintyRequest& request, TrialRecords& t, std::uint64_t trials,
                    ColourUncertainty& r) {
  const ColourReference& ref = ReferenceOf(request);
  const double all = static_cast<double>(trials);
  r.trials = trials;
  r.uX = t.xy.Sd(0);
  r.uY = t.xy.Sd(1);
  const double covXY = t.xy.Covariance(0, 1);
  r.rXY = Correlation(covXY, r.uX, r.uY);
  FillEllipse(r.uX * r.uX, r.uY * r.uY, covXY, r);
  const double hueTrials = static_cast<double>(t.hue.size());
  r.pNoHue = static_cast<double>(t.noHue) / all;
  r.pPurple = static_cast<double>(t.purple) / all;
  r.pSpectral = (hueTrials - static_cast<double>(t.purple)) / all;

  // The hue direction's shortest arc, its ends mapped to the wavelengths of their trials.
  std::sort(t.hue.begin(), t.hue.end());
  std::vector<double> directions;
  directions.reserve(t.hue.size());
  for (const auto& h : t.hue) directions.push_back(h.first);
  const CoverageInterval arc = ShortestArc(directions, 0.95);
  // The index of the first trial with a direction.
  const auto indexOf = [&](double direction) {
    const auto it =
        std::lower_bound(t.hue.begin(), t.hue.end(),
                         std::make_pair(direction, -std::numeric_limits<double>::infinity()));
    return static_cast<std::size_t>(it - t.hue.begin());
  };
  // Too few directions for an arc (ShortestArc's whole circle): no interval.
  if (t.hue.size() < 2 || arc.high >= 360) {
    r.lambdaLow = r.lambdaHigh = r.uLambda = kNaN;
  } else {
    // The arc's trials from its clockwise end on: whether they hold both branches.
    const std::size_t m = t.hue.size();
    const std::size_t first = indexOf(arc.low);
    const std::size_t last = indexOf(arc.high);
    bool spectral = false;
    bool purple = false;
    for (std::size_t i = first;; i = (i + 1) % m) {
      (t.hue[i].second < 0 ? purple : spectral) = true;
      if (i == last) break;
    }
    r.lambdaArcCrossesBranches = spectral && purple;
    const double clockwise = t.hue[first].second;
    const double counterClockwise = t.hue[last].second;
    r.lambdaLow = r.lambdaArcCrossesBranches ? clockwise : std::min(clockwise, counterClockwise);
    r.lambdaHigh =
        r.lambdaArcCrossesBranches ? counterClockwise : std::max(clockwise, counterClockwise);
    if (t.noHue == 0 && (t.purple == 0 || t.purple == t.hue.size())) {
      std::vector<double> lambdas;
      lambdas.reserve(t.hue.size());
      for (const auto& h : t.hue) lambdas.push_back(h.second);
      r.uLambda = MeanAndStandardDeviation(lambdas).sd;
    } else {
      r.uLambda = kNaN;
    }
  }

  r.uPe = t.purity.Sd(0);
  r.uPc = t.purity.Sd(1);
  const CoverageInterval pe = ShortestInterval(t.pe, 0.95);
  const CoverageInterval pc = ShortestInterval(t.pc, 0.95);
  r.peLow = pe.low;
  r.peHigh = pe.high;
  r.pcLow = pc.low;
  r.pcHigh = pc.high;
  r.pOutsideLocus = t.pe.empty() ? kNaN : static_cast<double>(t.outside) / t.pe.size();

  if (t.wsv.Count() < 2) {
    r.uW = r.uS = r.uV = r.rWS = r.rWV = r.rSV = kNaN;
  } else {
    r.uW = t.wsv.Sd(0);
    r.uS = t.wsv.Sd(1);
    r.uV = t.wsv.Sd(2);
    r.rWS = Correlation(t.wsv.Covariance(0, 1), r.uW, r.uS);
    r.rWV = Correlation(t.wsv.Covariance(0, 2), r.uW, r.uV);
    r.rSV = Correlation(t.wsv.Covariance(1, 2), r.uS, r.uV);
  }

  // The hue angle: circular standard deviation sqrt(-2 ln R) of the mean resultant length R
  // (Mardia and Jupp 2.3.11) and the shortest arc; defined around E with 2 degrees only.
  if (IsDefaultColourReference(ref) && t.hue.size() >= 2) {
    r.alphaSd = CircularSdDegrees(t.unit, t.cosSum, t.sinSum);
    r.alphaLow = arc.low;
    r.alphaHigh = arc.high;
  } else {
    r.alphaSd = r.alphaLow = r.alphaHigh = kNaN;
  }
  for (int k = 0; k < kFuClassSlots; ++k) r.fuProbability[k] = static_cast<double>(t.fu[k]) / all;
  FillMostLikelyClasses(r);
}

}  // namespace

void InputTristimulus(UncertaintyInput input, const double v[kMaxInputs], double xyz[3]) {
  if (input == UncertaintyInput::kTristimulus) {
    xyz[0] = v[0];
    xyz[1] = v[1];
    xyz[2] = v[2];
    return;
  }
  const double x = v[0];
  const double y = v[1];
  const double Y = v[2];
  if (!(y > 0)) {
    xyz[0] = xyz[1] = xyz[2] = kNaN;
    return;
  }
  xyz[0] = x * Y / y;
  xyz[1] = Y;
  xyz[2] = (1 - x - y) * Y / y;
}

void CovarianceFromCorrelations(const double u[kMaxInputs], const double r[3], Covariance3& c) {
  const double r01 = r[0], r02 = r[1], r12 = r[2];
  for (int i = 0; i < kMaxInputs; ++i) c[i][i] = u[i] * u[i];
  c[0][1] = c[1][0] = r01 * u[0] * u[1];
  c[0][2] = c[2][0] = r02 * u[0] * u[2];
  c[1][2] = c[2][1] = r12 * u[1] * u[2];
}

UncertaintyRequest UncertaintyRequestFor(UncertaintyInput input, const double values[kMaxInputs],
                                         const double u[kMaxInputs], const double r[3]) {
  Covariance3 covariance;
  CovarianceFromCorrelations(u, r, covariance);
  return UncertaintyRequestFor(input, values, covariance);
}

UncertaintyRequest UncertaintyRequestFor(UncertaintyInput input, const double values[kMaxInputs],
                                         const double (&covariance)[kMaxInputs][kMaxInputs]) {
  UncertaintyRequest request;
  request.input = input;
  for (int i = 0; i < kMaxInputs; ++i) {
    request.values[i] = values[i];
    for (int j = 0; j < kMaxInputs; ++j) request.covariance[i][j] = covariance[i][j];
  }
  return request;
}

std::array<double, kSensitiveOutputCount> ComponentContribution(const UncertaintyRequest& request,
                                                                const Covariance3& component) {
  std::array<double, kSensitiveOutputCount> u{};
  Covariance3 lower;
  Characterisation estimate;
  if (!FactorCovariance(component, lower)) {
    u.fill(kNaN);
    return u;
  }
  CharacteriseInput(request, request.values, estimate);
  const Sensitivities s = ComputeSensitivities(request, estimate, lower);
  for (int k = 0; k < kSensitiveOutputCount; ++k) u[k] = StandardDeviation(Covariance(s, k, k));
  return u;
}

// The most likely class and the smallest set holding 95 %: the most likely classes one by
// one (the lower class first on a tie) until they hold it, the probabilities summed in that
// order. Only the classes with a positive probability can be taken before the sum is reached
// (any of them is more likely than a class of probability 0), and there are seldom more than
// a few: they are put in that order by a stable sort (a class moves before another only when
// strictly more likely, so a tie keeps the lower class first). Should they hold less than
// 95 %, the classes of probability 0 follow one by one, each adding nothing, so all of them
// are taken. A probability that is NaN or below 0 (which no difference of a rising
// distribution function gives, but which nothing here rules out by itself), or none above
// 0, leaves the choice to the search over all classes that says it in the plainest way.
void FillMostLikelyClasses(ColourUncertainty& r) {
  const double* p = r.fuProbability.data();
  int order[kFuClassSlots];
  int count = 0;
  bool onlyPositiveOrZero = true;
  for (int k = 0; k < kFuClassSlots; ++k) {
    if (p[k] > 0) {
      order[count++] = k;
    } else if (p[k] != 0) {
      onlyPositiveOrZero = false;
    }
  }
  r.fuSet = 0;
  double held = 0;
  if (onlyPositiveOrZero && count > 0) {
    for (int i = 1; i < count; ++i) {
      const int k = order[i];
      int j = i;
      for (; j > 0 && p[order[j - 1]] < p[k]; --j) order[j] = order[j - 1];
      order[j] = k;
    }
    r.fuLikely = order[0];
    for (int i = 0; i < count && held < 0.95; ++i) {
      r.fuSet |= 1u << order[i];
      held = held + p[order[i]];
    }
    if (held < 0.95) r.fuSet = (1u << kFuClassSlots) - 1;  // the classes of probability 0 too
    return;
  }
  for (int taken = 0; taken < kFuClassSlots && held < 0.95; ++taken) {
    int best = -1;
    for (int k = 0; k < kFuClassSlots; ++k) {
      if ((r.fuSet & (1u << k)) == 0 && (best < 0 || p[k] > p[best])) best = k;
    }
    if (taken == 0) r.fuLikely = best;
    r.fuSet |= 1u << best;
    held = held + p[best];
  }
}

std::array<double, kFuClassSlots> ForelUleClassProbabilities(double alpha, double u) {
  std::array<double, kFuClassSlots> p{};
  if (std::isnan(alpha)) {
    p[0] = 1;
    return p;
  }
  if (!(u > 0)) {
    p[static_cast<std::size_t>(ForelUleClass(alpha))] = 1;
    return p;
  }
  // limit[k] is FU k's lower limit and FU k + 1's upper one (k = 1 .. 20); limit[0] FU 1's
  // upper limit, limit[21] = 0 FU 21's lower end: they fall with k. Phi at each, over the
  // turns at 0 and 360, taken once: each limit bounds two classes.
  std::array<double, kFuClassSlots> limit{};
  limit[0] = kForelUleScale[0].upperDeg;
  for (int k = 1; k < kForelUleClassCount; ++k) limit[k] = kForelUleScale[k - 1].lowerDeg;
  limit[kForelUleClassCount] = 0;
  // Each sum takes the turns in the same order, so it keeps its digits; what is skipped are
  // the terms known exactly. z = ((limit + turn) - alpha) / u is a chain of correctly rounded
  // operations, each monotone, and the limits fall with k: z falls with k too. So once z is
  // beyond NormalCdf's lower tail, Phi is exactly 0 at every lower limit of that turn (a sum
  // plus 0 is the sum: no sum is -0); and when z is beyond the upper tail at the lowest
  // limit, Phi is exactly 1 at every limit.
  std::array<double, kFuClassSlots> below{};  // P(angle <= limit), summed over the turns
  for (const double turn : {-360.0, 0.0, 360.0}) {
    const auto z = [&](int k) { return (limit[k] + turn - alpha) / u; };
    if (z(kForelUleClassCount) > kNormalCdfTail) {
      for (double& sum : below) sum = sum + 1;
      continue;
    }
    for (int k = 0; k < kFuClassSlots; ++k) {
      const double zk = z(k);
      if (zk < -kNormalCdfTail) break;
      below[k] = below[k] + NormalCdf(zk);
    }
  }
  double classed = 0;
  for (int k = 1; k <= kForelUleClassCount; ++k) {
    // FU k holds (limit[k], limit[k - 1]]; FU 21 everything from 0 up to its upper limit.
    p[k] = below[k - 1] - below[k];
    classed = classed + p[k];
  }
  p[0] = std::max(0.0, 1 - classed);
  return p;
}

bool PropagateUncertainty(const UncertaintyRequest& request, ColourUncertainty& r) {
  r = ColourUncertainty();
  CharacteriseInput(request, request.values, r.estimate);
  bool finite = true;
  for (int i = 0; i < kMaxInputs; ++i) {
    finite = finite && std::isfinite(request.values[i]);
    for (int j = 0; j < kMaxInputs; ++j) finite = finite && std::isfinite(request.covariance[i][j]);
  }
  Covariance3 lower;
  if (!finite) {
    r.refusal = UncertaintyRefusal::kNotFinite;
  } else if (!FactorCovariance(request.covariance, lower)) {
    r.refusal = UncertaintyRefusal::kNotCovariance;
  } else if (request.trials > kMaxTrials) {
    r.refusal = UncertaintyRefusal::kTooManyTrials;
  }
  if (r.refusal != UncertaintyRefusal::kNone) return false;
  const Sensitivities s = ComputeSensitivities(request, r.estimate, lower);

  double covXY = 0;
  FillLinear(s, r, covXY);
  const double uHue = StandardDeviation(Covariance(s, kSensHue, kSensHue));
  if (request.method == UncertaintyMethod::kLinear) {
    r.method = UncertaintyMethod::kLinear;
    return true;
  }
  r.limit = request.method == UncertaintyMethod::kMonteCarlo
                ? LinearLimit::kRequested
                : CheckLinear(request, r, s, covXY, uHue);
  if (r.limit == LinearLimit::kNone) {
    r.method = UncertaintyMethod::kLinear;
    return true;
  }
  const ColourUncertainty linear = r;
  r.method = UncertaintyMethod::kMonteCarlo;
  TrialRecords t;
  const std::uint64_t trials = RunMonteCarlo(request, lower, t);
  FillMonteCarlo(request, t, trials, r);
  if (HasHue(r.estimate) && s.valid) {
    // The comparison sums pe in ascending order, as it did when the interval sorted them all.
    std::sort(t.pe.begin(), t.pe.end());
    r.linearAgrees = IntervalsAgree(r.estimate.x, linear.uX, t.x) &&
                             IntervalsAgree(r.estimate.y, linear.uY, t.y) &&
                             IntervalsAgree(r.estimate.pe, linear.uPe, t.pe)
                         ? 1
                         : 0;
  }
  return true;
}

}  // namespace xyzwsv
