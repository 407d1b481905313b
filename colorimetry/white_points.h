#pragma once

#include <string_view>

#include "colorimetry/observer.h"
#include "colorimetry/white_point.h"

namespace xyzwsv {

// A named white point: the chromaticity of an illuminant for one observer.
struct NamedWhitePoint {
  std::string_view name;  // "E", "A", "C", "D50", "D65"
  Observer observer;
  double x;
  double y;
};

/*
 * The white points a user can name. E is x = y = 1/3 exactly (kWhiteE) for both observers:
 * the equal-energy white, the program's own. The others are the rows of
 * data/white_points.csv: X = k Σ S x̄, Y = k Σ S ȳ = 100, Z = k Σ S z̄ summed exactly over the
 * CIE's tables (1 nm from 360 to 830 nm for A, D50, D65; 5 nm from 360 to 780 nm for C, which
 * the CIE gives at 5 nm only), x and y rounded to 8 decimals. They differ from the 5-decimal
 * values of CIE 15 (which come from its 5 nm tables, 380-780 nm) in the fifth decimal at most;
 * a user who needs those gives them as x,y.
 */
inline constexpr NamedWhitePoint kWhitePoints[] = {
    {"E", Observer::kTwoDegree, kWhiteE, kWhiteE},
    {"E", Observer::kTenDegree, kWhiteE, kWhiteE},
    {"A", Observer::kTwoDegree, 0.44757351, 0.40743944},
    {"A", Observer::kTenDegree, 0.45117394, 0.40593660},
    {"C", Observer::kTwoDegree, 0.31005847, 0.31614971},
    {"C", Observer::kTenDegree, 0.31038866, 0.31905071},
    {"D50", Observer::kTwoDegree, 0.34568422, 0.35850403},
    {"D50", Observer::kTenDegree, 0.34774768, 0.35953602},
    {"D65", Observer::kTwoDegree, 0.31272687, 0.32902321},
    {"D65", Observer::kTenDegree, 0.31382365, 0.33099899},
};

// The row of `name` (exactly as in the table) for `observer`; nullptr when there is none.
inline const NamedWhitePoint* FindWhitePoint(std::string_view name, Observer observer) {
  for (const NamedWhitePoint& white : kWhitePoints) {
    if (white.name == name && white.observer == observer) return &white;
  }
  return nullptr;
}

}  // namespace xyzwsv
