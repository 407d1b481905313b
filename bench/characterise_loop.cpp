// The engine's own single-core rate: a plain C++ loop of Characterise over colours read from a
// file of float64 triples X, Y, Z (native byte order), as bench/python_throughput.py writes it,
// so that the Python package is measured on the very same colours.
// Usage: xyzwsv-characterise-loop FILE [RUNS]; prints the best run's seconds and colours/s.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <vector>

#include "colorimetry/characterisation.h"
#include "colorimetry/spectral_locus.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: xyzwsv-characterise-loop FILE [RUNS]\n";
    return 2;
  }
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  std::ifstream in(argv[1], std::ios::binary | std::ios::ate);
  if (!in) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::streamsize bytes = in.tellg();
  std::vector<double> xyz(static_cast<std::size_t>(bytes) / sizeof(double));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(xyz.data()),
          static_cast<std::streamsize>(xyz.size() * sizeof(double)));
  const std::size_t colours = xyz.size() / 3;

  xyzwsv::LoadSpectralLocus();
  double best = 1e300;
  double checksum = 0;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    xyzwsv::Characterisation rec;
    double sum = 0;
    for (std::size_t i = 0; i < colours; ++i) {
      xyzwsv::Characterise(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2], rec);
      sum += rec.V;  // keeps the loop's work observable
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds < best) best = seconds;
    checksum = sum;
  }
  std::printf("colours %zu  best of %d: %.3f s  %.0f colours/s  (checksum %.6g)\n", colours, runs,
              best, static_cast<double>(colours) / best, checksum);
  return 0;
}
