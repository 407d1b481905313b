#pragma once

#include <cstddef>
#include <cstdint>

namespace xyzwsv::testing_support {

// A small, fast generator (splitmix64) for generated test cases. Seeding costs nothing, so
// the soak gives every case its own generator, seeded from the case's index: a failure
// reported as "case N" can be drawn again by itself, whatever the number of threads.
class CaseRandom {
 public:
  explicit CaseRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Bits64() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [low, high] (the bias of the remainder, below 2^-40 here, does not matter).
  int Between(int low, int high) {
    return low + static_cast<int>(Bits64() % static_cast<std::uint64_t>(high - low + 1));
  }
  bool OneIn(int n) { return Between(1, n) == 1; }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Bits64() >> 11) * 0x1p-53; }
  template <std::size_t N>
  char Pick(const char (&chars)[N]) {
    return chars[Between(0, static_cast<int>(N) - 2)];
  }

 private:
  std::uint64_t state_;
};

// The generator of case `index` of a family of cases (salt tells the families apart).
inline CaseRandom RandomForCase(std::uint64_t salt, std::uint64_t index) {
  CaseRandom mixer(salt * 0x2545F4914F6CDD1Dull + index);
  return CaseRandom(mixer.Bits64());
}

}  // namespace xyzwsv::testing_support
