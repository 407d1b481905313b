// The batch's shortest number text against std::to_chars, byte for byte, over the values a
// batch row holds and over the whole double range.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "text/shortest_number.h"

namespace xyzwsv {
namespace {

std::string Library(double v) {
  char buffer[64];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

std::string Ours(double v) {
  char buffer[kShortestNumberRoom];  // exactly the room promised, so an overrun shows (ASan)
  return std::string(buffer, WriteShortestNumber(buffer, v));
}

void ExpectSameTexts(const std::vector<double>& values, const char* family) {
  int mismatches = 0;
  for (const double v : values) {
    for (const double signed_value : {v, -v}) {
      const std::string expected = Library(signed_value);
      const std::string actual = Ours(signed_value);
      if (expected == actual) continue;
      if (++mismatches <= 5) {
        char hex[64];
        std::snprintf(hex, sizeof hex, "%a", signed_value);
        ADD_FAILURE() << family << ": " << hex << " library " << expected << " ours " << actual;
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << family << ": " << values.size() << " values";
}

double FromBits(std::uint64_t bits) {
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

TEST(ShortestNumber, RandomBitPatternsOfTheWholeRange) {
  std::mt19937_64 random(64);
  std::vector<double> values;
  for (int k = 0; k < 300000; ++k) values.push_back(FromBits(random()));
  ExpectSameTexts(values, "bit patterns");
}

// Log-uniform over the magnitudes a batch row holds (and a little beyond at both ends).
TEST(ShortestNumber, RandomMagnitudesOfBatchValues) {
  std::mt19937_64 random(1931);
  std::uniform_real_distribution<double> exponent(-6, 17);
  std::vector<double> values;
  for (int k = 0; k < 500000; ++k) values.push_back(std::pow(10.0, exponent(random)));
  ExpectSameTexts(values, "magnitudes");
}

// Values read from short decimal texts (as X, Y, Z of a spreadsheet), whole numbers, powers
// of ten and their neighbours, and binary fractions whose exact decimal is one digit longer
// than the shortest, so that two candidates tie and the even one must win.
TEST(ShortestNumber, ShortDecimalsPowersOfTenAndTies) {
  std::mt19937_64 random(7);
  std::vector<double> values;
  for (int k = 0; k < 100000; ++k) {
    const int decimals = static_cast<int>(random() % 8);
    const double whole = static_cast<double>(random() % 100000000);
    values.push_back(
        std::strtod((std::to_string(whole / std::pow(10.0, decimals))).c_str(), nullptr));
    values.push_back(whole);
  }
  for (int e = -20; e <= 22; ++e) {
    double p = std::pow(10.0, e);
    for (int step = 0; step < 40; ++step) p = std::nextafter(p, 0.0);
    for (int step = 0; step < 80; ++step) {
      values.push_back(p);
      p = std::nextafter(p, 1e300);
    }
  }
  for (int bits = 1; bits <= 60; ++bits) {
    for (int k = 0; k < 2000; ++k) {
      const std::uint64_t j = random() % (std::uint64_t{1} << 52) | 1;
      values.push_back(std::ldexp(static_cast<double>(j), -bits));
      values.push_back(std::ldexp(static_cast<double>(j >> 20 | 1), -bits));
    }
  }
  for (int e = -60; e <= 60; ++e) values.push_back(std::ldexp(1.0, e));
  ExpectSameTexts(values, "decimals, powers and ties");
}

TEST(ShortestNumber, ZerosSubnormalsAndNonFinite) {
  ExpectSameTexts(
      {0.0, std::numeric_limits<double>::denorm_min(), 1e-310, std::numeric_limits<double>::min(),
       std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
       std::numeric_limits<double>::quiet_NaN()},
      "special");
  EXPECT_EQ(Ours(-0.0), "-0");
}

}  // namespace
}  // namespace xyzwsv
