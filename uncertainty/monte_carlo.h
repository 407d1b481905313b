#pragma once

#include <cstdint>
#include <vector>

#include "uncertainty/counter_random.h"

namespace xyzwsv {

/*
 * The Monte Carlo method of JCGM 101 (propagation of distributions), independent of the
 * model: draws of correlated normal inputs, the statistics of the output values and the
 * adaptive choice of the number of trials (JCGM 101 7.9). colour_uncertainty.h applies it to
 * the characterisation.
 */

// Up to three correlated inputs (X, Y, Z or x, y, Y).
inline constexpr int kMaxInputs = 3;
using Covariance3 = double[kMaxInputs][kMaxInputs];

// `count` (at most 2 * kMaxInputs) independent standard normal deviates of one trial: the
// inverse normal distribution function of the stream's uniform numbers, so that one trial
// always takes the same draws, however the trials are shared out.
void DrawStandardNormals(const RandomStream& stream, std::uint32_t trial, int count, double* z);

// A lower triangular L with L L^T = cov, for a positive semidefinite covariance (a fully
// correlated pair gives a zero column, not a failure). False when cov is not symmetric
// positive semidefinite (beyond rounding) or not finite.
bool FactorCovariance(const Covariance3& cov, Covariance3& lower);

// mean + L z, the inputs of one trial.
void CorrelatedDraw(const double mean[kMaxInputs], const Covariance3& lower, const double* z,
                    double out[kMaxInputs]);

// A probabilistically symmetric or shortest coverage interval.
struct CoverageInterval {
  double low;
  double high;
};

// The shortest interval holding the share p of the values (JCGM 101 7.7.2: q = the nearest
// whole number to p M values in a row of the sorted values). Reorders `values` (sorted at both
// ends, the middle in no particular order); NaN for none.
CoverageInterval ShortestInterval(std::vector<double>& values, double p);

// The shortest arc holding the share p of directions in degrees [0, 360): low to high
// counter-clockwise, low > high when the arc crosses 0. Sorts `degrees`; the whole circle
// (0, 360) when fewer than two values or p M reaches M.
CoverageInterval ShortestArc(std::vector<double>& degrees, double p);

// Mean, standard deviation and 95 % shortest interval of one output's values in one run
// (reorders `values` as ShortestInterval does).
struct RunSummary {
  double mean;
  double sd;
  double low;
  double high;
};
RunSummary SummariseRun(std::vector<double>& values);

// The numerical tolerance of JCGM 101 7.9.2 for a standard uncertainty u stated to `digits`
// significant digits: u = c 10^l with c a whole number of `digits` digits, delta = 10^l / 2.
double NumericalTolerance(double u, int digits);

/*
 * JCGM 101 7.9.4: runs of kRunTrials trials until, for every output, twice the standard
 * deviation of the run means, run standard uncertainties and run interval ends is within the
 * numerical tolerance of the output's standard uncertainty (two significant digits).
 */
class AdaptiveStopping {
 public:
  static constexpr std::uint32_t kRunTrials = 10000;  // max(100 / (1 - 0.95), 10^4)
  static constexpr int kDigits = 2;

  explicit AdaptiveStopping(int outputs) : runs_(outputs) {}

  // The summaries of one run, one per output (NaN for an output the run did not reach).
  void AddRun(const std::vector<RunSummary>& outputs);
  // Whether every output is stable; overallU holds each output's standard uncertainty from
  // all trials so far.
  bool Stable(const std::vector<double>& overallU) const;
  int Runs() const { return runs_.empty() ? 0 : static_cast<int>(runs_[0].size()); }

 private:
  std::vector<std::vector<RunSummary>> runs_;
};

// Mean and standard deviation of values with the NaNs left out.
struct MeanAndSd {
  double mean;
  double sd;
  std::size_t count;
};
MeanAndSd MeanAndStandardDeviation(const std::vector<double>& values);

}  // namespace xyzwsv
