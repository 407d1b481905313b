#pragma once

#include <array>
#include <cstdint>

namespace xyzwsv {

/*
 * Random numbers for the Monte Carlo method that every way in reproduces bit for bit.
 *
 * Philox-4x32-10 (Salmon, Moraes, Dror, Shaw: "Parallel random numbers: as easy as 1, 2, 3",
 * SC 2011) is a counter-based generator: the block of a counter under a key is a pure
 * function of both, built from 32-bit multiplications, exclusive ors and additions, which
 * every target computes alike. Keyed by (seed, row) and counted by (trial, block), the draws
 * of a colour depend neither on the order in which rows are computed nor on how many threads
 * share them, nor on how a file or an array was cut into chunks.
 */
using PhiloxBlock = std::array<std::uint32_t, 4>;

// One Philox-4x32-10 block: ten rounds of `counter` under `key`.
PhiloxBlock Philox4x32(PhiloxBlock counter, std::array<std::uint32_t, 2> key);

// The random stream of one colour: the seed the user chose and the colour's row (its
// 0-based place in the input; 0 for a single colour).
struct RandomStream {
  std::uint64_t seed = 0;
  std::uint64_t row = 0;

  // Two uniform numbers in the open interval (0, 1), 53 random bits each, for draw pair
  // `pair` of trial `trial`.
  void UniformPair(std::uint32_t trial, std::uint32_t pair, double& u0, double& u1) const;
};

}  // namespace xyzwsv
