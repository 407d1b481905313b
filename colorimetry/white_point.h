#pragma once

namespace xyzwsv {

// The equal-energy white E: x = y = 1/3. Every use of E takes this one double
// (the nearest to 1/3), so rays, distances and tests all start from the same point.
inline constexpr double kWhiteE = 0.3333333333333333;

}  // namespace xyzwsv
