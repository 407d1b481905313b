#pragma once

#include <vector>

namespace xyzwsv {

struct Tristimulus {
  double X, Y, Z;
};

// A fixed, reproducible mix of colours as a user or a batch file brings them: object
// colours of every hue (40 %), purples (20 %), colours aimed into the red end of the
// spectral locus (20 %) and near-achromatic colours (20 %), some of them achromatic.
std::vector<Tristimulus> RealisticColourMix();

}  // namespace xyzwsv
