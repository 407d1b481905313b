// Shared entry of the unit tests: the locus arrays are filled once, as at program start.
#include <gtest/gtest.h>

#include "colorimetry/spectral_locus.h"

int main(int argc, char** argv) {
  xyzwsv::LoadSpectralLocus();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
