#include "colorimetry/tristimulus_weights.h"

#include "colorimetry/illuminant_tables.h"

namespace xyzwsv {
namespace {

const double* ColourMatchingFunctionsOf(Observer observer) {
  return observer == Observer::kTenDegree ? ColourMatchingFunctions10 : ColourMatchingFunctions;
}

// The relative power of the illuminant at whole wavelength nm (within 360-830 nm), and
// whether it has a value there (C only every 5 nm up to 780 nm).
bool IlluminantPower(Illuminant illuminant, int nm, double& power) {
  const int i = nm - kIlluminantFirstNm;
  switch (illuminant) {
    case Illuminant::kA:
      power = IlluminantA[i];
      return true;
    case Illuminant::kD50:
      power = IlluminantD50[i];
      return true;
    case Illuminant::kD65:
      power = IlluminantD65[i];
      return true;
    case Illuminant::kC:
      if (i % 5 != 0 || nm > kIlluminantC5nmLastNm) return false;
      power = IlluminantC5nm[i / 5];
      return true;
    case Illuminant::kE:
      power = 1;
      return true;
  }
  return false;
}

TristimulusWeights MakeWeights(Observer observer, Illuminant illuminant) {
  TristimulusWeights w{};
  w.observer = observer;
  w.illuminant = illuminant;
  const double* cmf = ColourMatchingFunctionsOf(observer);
  if (illuminant == Illuminant::kE) {
    // Per channel, in the order spectrum_tristimulus.cpp always summed them.
    double sum[3] = {0, 0, 0};
    for (int i = 0; i < 3 * kCmfPointCount; ++i) {
      w.weight[i] = cmf[i];
      sum[i % 3] += cmf[i];
    }
    for (int c = 0; c < 3; ++c) w.divisor[c] = sum[c];
    return w;
  }
  double sumY = 0;
  for (int i = 0; i < kCmfPointCount; ++i) {
    double power = 0;
    if (!IlluminantPower(illuminant, kCmfFirstNm + i, power)) continue;  // weights stay 0
    for (int c = 0; c < 3; ++c) w.weight[3 * i + c] = power * cmf[3 * i + c];
    sumY += w.weight[3 * i + 1];
  }
  for (double& divisor : w.divisor) divisor = sumY;
  return w;
}

}  // namespace

const TristimulusWeights& WeightsFor(Observer observer, Illuminant illuminant) {
  static const struct AllWeights {
    TristimulusWeights table[2][5];
    AllWeights() {
      for (int o = 0; o < 2; ++o) {
        for (int k = 0; k < 5; ++k) {
          table[o][k] = MakeWeights(o == 0 ? Observer::kTwoDegree : Observer::kTenDegree,
                                    static_cast<Illuminant>(k));
        }
      }
    }
  }* all = new AllWeights();  // kept for the program's life; never destroyed while in use
  return all->table[observer == Observer::kTenDegree ? 1 : 0][static_cast<int>(illuminant)];
}

void PerfectReflectorChromaticity(const TristimulusWeights& weights, double& x, double& y) {
  // Σ 1 · w in the order of the spectrum's sums: the X, Y, Z of β = 1.
  double sum[3] = {0, 0, 0};
  for (int i = 0; i < kCmfPointCount; ++i) {
    for (int c = 0; c < 3; ++c) sum[c] += 1.0 * weights.weight[3 * i + c];
  }
  const double X = 100 * (sum[0] / weights.divisor[0]);
  const double Y = 100 * (sum[1] / weights.divisor[1]);
  const double Z = 100 * (sum[2] / weights.divisor[2]);
  const double s = (X + Y) + Z;  // as Characterise forms x, y
  x = X / s;
  y = Y / s;
}

}  // namespace xyzwsv
