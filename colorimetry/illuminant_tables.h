#pragma once

namespace xyzwsv {

// The CIE illuminants as the CIE publishes them (relative spectral power, 100 at 560 nm):
// A, D65 and D50 from 300 nm to 830 nm in 1 nm steps, C from 300 nm to 780 nm in 5 nm steps
// (the CIE gives C at 5 nm only). Each value the nearest double of its published decimal.
inline constexpr int kIlluminantFirstNm = 300;
inline constexpr int kIlluminantLastNm = 830;
inline constexpr int kIlluminantPointCount = kIlluminantLastNm - kIlluminantFirstNm + 1;  // 531
inline constexpr int kIlluminantC5nmLastNm = 780;
inline constexpr int kIlluminantC5nmPointCount = (kIlluminantC5nmLastNm - kIlluminantFirstNm) / 5 + 1;  // 97

extern const double IlluminantA[kIlluminantPointCount];
extern const double IlluminantD65[kIlluminantPointCount];
extern const double IlluminantD50[kIlluminantPointCount];
extern const double IlluminantC5nm[kIlluminantC5nmPointCount];

}  // namespace xyzwsv
