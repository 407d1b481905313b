#include "uncertainty/monte_carlo.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "uncertainty/exact_functions.h"

namespace xyzwsv {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The number of values q of a coverage interval of probability p among m (JCGM 101 7.7.1).
std::size_t CoverageCount(double p, std::size_t m) {
  const double pm = p * static_cast<double>(m);
  return static_cast<std::size_t>(pm == std::floor(pm) ? pm : std::floor(pm + 0.5));
}

/*
 * Puts the `low` smallest values, sorted, at the front and the values from rank `high` on,
 * sorted, at the back: the only ranks a shortest interval of q = high values in a row looks
 * at (its windows start at ranks 0 .. m - q - 1 and end at ranks q .. m - 1). Two selections
 * and two short sorts instead of sorting all m: for p = 0.95 the ends are 5 % of the values.
 * Every rank holds the value a full sort puts there, so the interval is the same (between
 * equal values, 0 and -0 included, the full sort did not choose either).
 * The middle stays in no particular order.
 */
void SortEnds(std::vector<double>& values, std::size_t low, std::size_t high) {
  const auto begin = values.begin();
  if (low >= high || high > values.size()) {  // the ends overlap: sort it all
    std::sort(begin, values.end());
    return;
  }
  const auto lowEnd = begin + static_cast<std::ptrdiff_t>(low);
  const auto highStart = begin + static_cast<std::ptrdiff_t>(high);
  std::nth_element(begin, lowEnd, values.end());
  std::sort(begin, lowEnd);
  std::nth_element(lowEnd, highStart, values.end());
  std::sort(highStart, values.end());
}

}  // namespace

void DrawStandardNormals(const RandomStream& stream, std::uint32_t trial, int count, double* z) {
  for (int i = 0; i < count; i += 2) {
    double u0 = 0;
    double u1 = 0;
    stream.UniformPair(trial, static_cast<std::uint32_t>(i / 2), u0, u1);
    z[i] = NormalQuantile(u0);
    if (i + 1 < count) z[i + 1] = NormalQuantile(u1);
  }
}

bool FactorCovariance(const Covariance3& cov, Covariance3& lower) {
  double largest = 0;
  for (int i = 0; i < kMaxInputs; ++i) {
    for (int j = 0; j < kMaxInputs; ++j) {
      if (!std::isfinite(cov[i][j]) || cov[i][j] != cov[j][i]) return false;
      lower[i][j] = 0;
    }
    if (cov[i][i] < 0) return false;
    largest = std::max(largest, cov[i][i]);
  }
  // Rounding in a covariance built from correlations leaves pivots of a semidefinite matrix
  // a few ulps of the largest variance away from zero, on either side.
  const double tolerance = largest * 1e-12;
  for (int j = 0; j < kMaxInputs; ++j) {
    double pivot = cov[j][j];
    for (int k = 0; k < j; ++k) pivot = pivot - lower[j][k] * lower[j][k];
    if (pivot < -tolerance) return false;
    if (pivot <= tolerance) {
      // A direction without variance: the rest of the column must be without it too.
      for (int i = j + 1; i < kMaxInputs; ++i) {
        double rest = cov[i][j];
        for (int k = 0; k < j; ++k) rest = rest - lower[i][k] * lower[j][k];
        if (std::fabs(rest) > std::sqrt(tolerance * cov[i][i]) + tolerance) return false;
      }
      continue;
    }
    const double diagonal = std::sqrt(pivot);
    lower[j][j] = diagonal;
    for (int i = j + 1; i < kMaxInputs; ++i) {
      double rest = cov[i][j];
      for (int k = 0; k < j; ++k) rest = rest - lower[i][k] * lower[j][k];
      lower[i][j] = rest / diagonal;
    }
  }
  return true;
}

void CorrelatedDraw(const double mean[kMaxInputs], const Covariance3& lower, const double* z,
                    double out[kMaxInputs]) {
  for (int i = 0; i < kMaxInputs; ++i) {
    double sum = mean[i];
    for (int k = 0; k <= i; ++k) sum = sum + lower[i][k] * z[k];
    out[i] = sum;
  }
}

CoverageInterval ShortestInterval(std::vector<double>& values, double p) {
  const std::size_t m = values.size();
  if (m == 0) return {kNaN, kNaN};
  const std::size_t q = std::min(CoverageCount(p, m), m - 1);
  SortEnds(values, m - q, q);
  std::size_t best = 0;
  for (std::size_t r = 1; r + q < m; ++r) {
    if (values[r + q] - values[r] < values[best + q] - values[best]) best = r;
  }
  return {values[best], values[best + q]};
}

CoverageInterval ShortestArc(std::vector<double>& degrees, double p) {
  const std::size_t m = degrees.size();
  const std::size_t q = CoverageCount(p, m);
  if (m < 2 || q >= m) return {0, 360};
  // The directions often come sorted already (the hue's trials are, for their wavelengths).
  if (!std::is_sorted(degrees.begin(), degrees.end())) std::sort(degrees.begin(), degrees.end());
  std::size_t best = 0;
  double bestLength = 361;
  for (std::size_t r = 0; r < m; ++r) {
    const std::size_t end = r + q;
    const double length = end < m ? degrees[end] - degrees[r] : degrees[end - m] + 360 - degrees[r];
    if (length < bestLength) {
      bestLength = length;
      best = r;
    }
  }
  return {degrees[best], degrees[(best + q) % m]};
}

MeanAndSd MeanAndStandardDeviation(const std::vector<double>& values) {
  double sum = 0;
  std::size_t count = 0;
  for (const double v : values) {
    if (std::isnan(v)) continue;
    sum = sum + v;
    ++count;
  }
  if (count == 0) return {kNaN, kNaN, 0};
  const double mean = sum / static_cast<double>(count);
  double squares = 0;
  for (const double v : values) {
    if (std::isnan(v)) continue;
    squares = squares + (v - mean) * (v - mean);
  }
  const double sd = count > 1 ? std::sqrt(squares / static_cast<double>(count - 1)) : kNaN;
  return {mean, sd, count};
}

RunSummary SummariseRun(std::vector<double>& values) {
  const MeanAndSd moments = MeanAndStandardDeviation(values);
  const CoverageInterval interval = ShortestInterval(values, 0.95);
  return {moments.mean, moments.sd, interval.low, interval.high};
}

double NumericalTolerance(double u, int digits) {
  if (!(u > 0) || !std::isfinite(u)) return 0;
  // 10^l with 10^(digits - 1) <= u / 10^l < 10^digits, found by exact powers of ten.
  double scale = 1;
  double lowest = 1;
  for (int d = 1; d < digits; ++d) lowest = lowest * 10;
  const double highest = lowest * 10;
  while (u / scale >= highest) scale = scale * 10;
  while (u / scale < lowest) scale = scale / 10;
  return scale / 2;
}

void AdaptiveStopping::AddRun(const std::vector<RunSummary>& outputs) {
  for (std::size_t k = 0; k < runs_.size() && k < outputs.size(); ++k) {
    runs_[k].push_back(outputs[k]);
  }
}

bool AdaptiveStopping::Stable(const std::vector<double>& overallU) const {
  const int h = Runs();
  if (h < 2) return false;
  for (std::size_t k = 0; k < runs_.size(); ++k) {
    // An output without spread (a fully correlated error that cancels in it) differs from
    // run to run only by rounding: a tolerance relative to its size stands for zero.
    const double size = runs_[k].empty() ? 0 : std::fabs(runs_[k][0].mean);
    const double delta = std::max(NumericalTolerance(overallU[k], kDigits), size * 1e-12);
    double RunSummary::*const members[] = {&RunSummary::mean, &RunSummary::sd, &RunSummary::low,
                                           &RunSummary::high};
    for (double RunSummary::*member : members) {
      std::vector<double> values;
      for (const RunSummary& run : runs_[k]) values.push_back(run.*member);
      const MeanAndSd spread = MeanAndStandardDeviation(values);
      if (spread.count < 2) continue;  // an output no run reached, or only one
      // The standard deviation of the mean of h runs: s / sqrt(h).
      const double s = spread.sd / std::sqrt(static_cast<double>(spread.count));
      if (2 * s > delta) return false;
    }
  }
  return true;
}

}  // namespace xyzwsv
