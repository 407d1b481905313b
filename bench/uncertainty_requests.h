#pragma once

#include <cstdint>

#include "bench/colour_mix.h"
#include "uncertainty/colour_uncertainty.h"

namespace xyzwsv {

// The uncertainty benchmarks' request for a colour of the mix: 0.5 % standard uncertainty of
// each of X, Y, Z, correlations 0.3, 0.5, 0.3 (the sums of one measurement share errors).
inline UncertaintyRequest BenchUncertaintyRequest(const Tristimulus& c, UncertaintyMethod method,
                                                  std::uint64_t trials) {
  const double values[3] = {c.X, c.Y, c.Z};
  const double u[3] = {0.005 * c.X, 0.005 * c.Y, 0.005 * c.Z};
  const double r[3] = {0.3, 0.5, 0.3};
  UncertaintyRequest request = UncertaintyRequestFor(UncertaintyInput::kTristimulus, values, u, r);
  request.method = method;
  request.trials = trials;
  return request;
}

}  // namespace xyzwsv
