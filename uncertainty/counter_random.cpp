/*
 * Maps seed, row, trial and pair to two uniform doubles: ten multiply-and-xor rounds scramble the
 * counter under the key, and each half of the resulting block becomes one number. Nothing is kept
 * between calls, so draws can be requested in any order.
 */
#include "uncertainty/counter_random.h"

namespace xyzwsv {

namespace {

constexpr std::uint32_t kMultiplier0 = 0xD2511F53u;
constexpr std::uint32_t kMultiplier1 = 0xCD9E8D57u;
constexpr std::uint32_t kKeyStep0 = 0x9E3779B9u;  // golden ratio
constexpr std::uint32_t kKeyStep1 = 0xBB67AE85u;  // sqrt(3) - 1
constexpr int kRounds = 10;

// 53 random bits as a double in (0, 1): (k + 1/2) / 2^53, exact.
double OpenUnit(std::uint32_t high, std::uint32_t low) {
  const std::uint64_t bits = ((static_cast<std::uint64_t>(high) << 32) | low) >> 11;
  return (static_cast<double>(bits) + 0.5) * 0x1p-53;
}

}  // namespace

PhiloxBlock Philox4x32(PhiloxBlock c, std::array<std::uint32_t, 2> key) {
  for (int round = 0; round < kRounds; ++round) {
    // The first round uses the caller's key unchanged; the tenth uses it plus nine steps, wrapping
    // modulo 2^32.
    if (round > 0) {
      key[0] += kKeyStep0;
      key[1] += kKeyStep1;
    }
    // Widened before multiplying, since a 32-bit product would lose the high half used below.
    const std::uint64_t product0 = static_cast<std::uint64_t>(kMultiplier0) * c[0];
    const std::uint64_t product1 = static_cast<std::uint64_t>(kMultiplier1) * c[2];
    const auto high0 = static_cast<std::uint32_t>(product0 >> 32);
    const auto low0 = static_cast<std::uint32_t>(product0);
    const auto high1 = static_cast<std::uint32_t>(product1 >> 32);
    const auto low1 = static_cast<std::uint32_t>(product1);
    // All four new words are computed from the old c before it is replaced.
    c = {high1 ^ c[1] ^ key[0], low1, high0 ^ c[3] ^ key[1], low0};
  }
  return c;
}

void RandomStream::UniformPair(std::uint32_t trial, std::uint32_t pair, double& u0,
                               double& u1) const {
  // Row and seed are split into 32-bit halves, so no bits are lost and distinct (trial, pair, row)
  // triples give distinct counters.
  const PhiloxBlock block = Philox4x32(
      {trial, pair, static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(row >> 32)},
      {static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)});
  u0 = OpenUnit(block[0], block[1]);
  u1 = OpenUnit(block[2], block[3]);
}

}  // namespace xyzwsv
