#pragma once

#include <cstdint>

namespace xyzwsv {

/*
 * Zarev's published reference values, embedded as three constant blocks of 8-byte items read
 * in stored order: a row count is a signed 64-bit integer, every other item a double. The
 * tables of variable length begin with their row count, and the reference tests loop over
 * that count rather than over a constant.
 */

// Table I: the full-colour luminance yV at a wavelength in nm (rows from 780 nm down to
// 380 nm, unevenly spaced, not sorted).
struct WavelengthLuminanceRow {
  double wavelength;
  double zarevYV;
};
struct LuminanceTable {
  std::int64_t count;
  WavelengthLuminanceRow rows[30];
};
extern const LuminanceTable ReferenceTableI;

// yV at 480, 481, ..., 500 nm; a negative value (-1) where Zarev gives none.
extern const double ReferenceSeries480[21];

// Table II: a full colour's X, Y, Z, then its contents S, W, V for the full colour, its 1:1
// mixture with white, and that mixture darkened to 1/2 and to 1/4.
struct ContentsSWV {
  double S;
  double W;
  double V;
};
struct FullColourRow {
  double X;
  double Y;
  double Z;
  ContentsSWV steps[4];
};
struct FullColourTable {
  std::int64_t count;
  FullColourRow rows[6];
};
extern const FullColourTable ReferenceTableII;

// Each block is nothing but its items, with no padding between them.
static_assert(sizeof(LuminanceTable) == 8 * (1 + 30 * 2));
static_assert(sizeof(FullColourRow) == 8 * 15);
static_assert(sizeof(FullColourTable) == 8 * (1 + 6 * 15));

}  // namespace xyzwsv
