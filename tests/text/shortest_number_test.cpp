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

// Both writers must give the library's bytes: the search, and the shortcut for a value read
// from a short decimal (which falls back to the search for any other value).
using Writer = char* (*)(char*, double);
constexpr struct {
  Writer write;
  const char* name;
} kWriters[] = {{WriteShortestNumber, "WriteShortestNumber"},
                {WriteShortestNumberOfShortDecimal, "WriteShortestNumberOfShortDecimal"}};

std::string Ours(double v, Writer write = WriteShortestNumber) {
  char buffer[kShortestNumberRoom];         // exactly the room promised, so an overrun shows (ASan)
  std::memset(buffer, '#', sizeof buffer);  // a character left unwritten shows too
  return std::string(buffer, write(buffer, v));
}

void ExpectSameTexts(const std::vector<double>& values, const char* family) {
  for (const auto& writer : kWriters) {
    int mismatches = 0;
    for (const double v : values) {
      for (const double signed_value : {v, -v}) {
        const std::string expected = Library(signed_value);
        const std::string actual = Ours(signed_value, writer.write);
        if (expected == actual) continue;
        if (++mismatches <= 5) {
          char hex[64];
          std::snprintf(hex, sizeof hex, "%a", signed_value);
          ADD_FAILURE() << writer.name << ", " << family << ": " << hex << " library " << expected
                        << " ours " << actual;
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << writer.name << ", " << family << ": " << values.size() << " values";
  }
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

// Where the shortcut for short decimals turns back to the search: decimals of 0 to 8
// decimals and 1 to 17 digits (up to six decimals and fifteen digits it applies), the
// neighbours of such values, and the ends of its range, 10^-6 and 10^9, with their
// neighbours.
TEST(ShortestNumber, DecimalsAtTheEdgesOfTheShortDecimalWay) {
  std::mt19937_64 random(15);
  std::vector<double> values;
  char text[64];
  for (int k = 0; k < 200000; ++k) {
    const int digits = 1 + static_cast<int>(random() % 17);
    const int decimals = static_cast<int>(random() % 9);
    std::uint64_t limit = 1;
    for (int d = 0; d < digits; ++d) limit *= 10;
    const std::uint64_t whole = random() % limit;
    std::snprintf(text, sizeof text, "%llue-%d", static_cast<unsigned long long>(whole), decimals);
    const double value = std::strtod(text, nullptr);
    values.insert(values.end(), {value, std::nextafter(value, 0.0), std::nextafter(value, 1e300)});
  }
  for (const double edge : {1e-6, 1e9, 1e15 / 1e6, 999999999.999999, 0.000001000001}) {
    double p = edge;
    for (int step = 0; step < 20; ++step) p = std::nextafter(p, 0.0);
    for (int step = 0; step < 40; ++step) {
      values.push_back(p);
      p = std::nextafter(p, 1e300);
    }
  }
  ExpectSameTexts(values, "short decimals");
}

TEST(ShortestNumber, ZerosSubnormalsAndNonFinite) {
  ExpectSameTexts(
      {0.0, std::numeric_limits<double>::denorm_min(), 1e-310, std::numeric_limits<double>::min(),
       std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
       std::numeric_limits<double>::quiet_NaN(), FromBits(0x000FFFFFFFFFFFFF),
       FromBits(0x0010000000000001), FromBits(0x7FF0000000000001)},
      "special");
}

// Every power of two (the lopsided rounding interval below them), the doubles next to each,
// and the subnormals made of few bits, where the digits come out short.
TEST(ShortestNumber, PowersOfTwoAndSmallSubnormals) {
  std::vector<double> values;
  for (int e = -1074; e <= 1023; ++e) {
    const double p = std::ldexp(1.0, e);
    values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, 2 * p)});
  }
  for (std::uint64_t bits = 1; bits < 5000; ++bits) values.push_back(FromBits(bits));
  ExpectSameTexts(values, "powers of two");
}

// Whole numbers from 2^53 up to where the scientific form takes over (about 1e22): the fixed
// form holds their exact digits, not their shortest digits padded with zeros.
TEST(ShortestNumber, LargeWholeNumbersInFixedForm) {
  std::mt19937_64 random(53);
  std::vector<double> values;
  for (int e = 53; e <= 75; ++e) {
    for (int k = 0; k < 2000; ++k) {
      values.push_back(std::ldexp(static_cast<double>(random() >> 11 | 1ULL << 52), e - 52));
    }
  }
  ExpectSameTexts(values, "large whole numbers");
}

// The texts themselves at the turns of the form: where fixed gives way to scientific (by the
// fewest characters, fixed on a tie), the exponent's two or three digits, the signs, and a
// whole number whose exact digits differ from its shortest. Written out so that a build
// without the library's floating-point std::to_chars is held to them too.
TEST(ShortestNumber, TextsAtTheTurnsOfTheForm) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1.0, "1"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {0.3, "0.3"},
      {1.0 / 3, "0.3333333333333333"},
      {2.0 / 3, "0.6666666666666666"},
      {55.0609, "55.0609"},
      {8.944, "8.944"},  // read from "8,9440": the decimal's trailing zero is not written
      {0.000001, "1e-06"},
      {999999999.999999, "999999999.999999"},
      {123456789.012345, "123456789.012345"},
      {0.1234567, "0.1234567"},
      {0.001, "0.001"},
      {0.0001, "1e-04"},
      {0.00012, "0.00012"},
      {0.000123, "0.000123"},
      {1.5e-5, "1.5e-05"},
      {123456.0, "123456"},
      {1e15, "1e+15"},
      {1e4, "10000"},
      {1e5, "1e+05"},
      {120000.0, "120000"},
      {1234567.0, "1234567"},
      {9007199254740993.0, "9007199254740992"},
      {1152921504606846976.0, "1152921504606846976"},
      {1.2345678901234567e21, "1234567890123456774144"},
      {1e21, "1e+21"},
      {1e22, "1e+22"},
      {1e100, "1e+100"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {2.2250738585072014e-308, "2.2250738585072014e-308"},
      {4.9406564584124654e-324, "5e-324"},
      {-4.9406564584124654e-324, "-5e-324"},
      {5.0e-324 * 2, "1e-323"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
      {-std::numeric_limits<double>::quiet_NaN(), "-nan"},
  };
  for (const auto& c : cases) {
    for (const auto& writer : kWriters)
      EXPECT_EQ(Ours(c.value, writer.write), c.text) << writer.name;
    EXPECT_EQ(Library(c.value), c.text);  // the table itself is what std::to_chars writes
  }
}

}  // namespace
}  // namespace xyzwsv
