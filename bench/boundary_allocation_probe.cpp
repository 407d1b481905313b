// Runs the boundary searches many times with the system allocator, so that valgrind sees
// every heap allocation they might make (there must be none).
#include <cstdlib>

#include "colorimetry/characterisation.h"
#include "colorimetry/full_colour_luminance.h"
#include "colorimetry/spectral_locus.h"

int main(int argc, char** argv) {
  xyzwsv::LoadSpectralLocus();
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 1000;
  double sum = 0;
  for (int i = 0; i < rounds; ++i) {
    xyzwsv::BoundaryHit hit1, hit2;
    sum += xyzwsv::FullColourLuminance(0.1 + i * 1e-6, -0.2, &hit1, &hit2);
    sum += xyzwsv::FullColourLuminanceAt(380 + (i % 401));
    sum += xyzwsv::FullColourLuminanceAt(-(380 + (i % 401)));
  }
  return sum > 0 ? 0 : 1;
}
