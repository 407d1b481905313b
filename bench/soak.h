#pragma once

// The soak: very many generated cases of the number text and of the boundary search, each
// checked against an independent reference. Every case is generated from its own index
// alone, so a failure reported as "case N" can be run again by itself, whatever the number
// of threads.

#include <cstdint>
#include <string>

namespace xyzwsv::soak {

// A small, fast generator (splitmix64): a case's whole input comes from its index.
struct CaseRandom {
  std::uint64_t state;
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in 0 .. bound - 1 (bound > 0; the tiny bias of the modulo does not matter here).
  std::uint64_t Below(std::uint64_t bound) { return Next() % bound; }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }
};

// One kind of case: true when case `index` passes; otherwise false with a description of
// the input and both results in `failure`.
using CaseCheck = bool (*)(std::uint64_t index, std::string& failure);

bool CheckFormatFixedCase(std::uint64_t index, std::string& failure);
bool CheckParseRealCase(std::uint64_t index, std::string& failure);
bool CheckBoundaryCase(std::uint64_t index, std::string& failure);

// The generator of case `index` of a kind (salt tells the kinds apart).
inline CaseRandom RandomForCase(std::uint64_t salt, std::uint64_t index) {
  CaseRandom seed{salt * 0x2545F4914F6CDD1Dull + index};
  return CaseRandom{seed.Next()};
}

// Exact bits of a double, for failure reports ("%a").
std::string HexDouble(double value);

}  // namespace xyzwsv::soak
