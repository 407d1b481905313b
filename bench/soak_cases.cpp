// The three soaks' cases, each drawn from its own index by the generators the differential
// tests use (tests/support), and checked against an independent reference:
// - FormatFixed against the C library's printf("%.*f");
// - ParseReal against strtod, and ParseWholeReal against "strtod takes the whole text";
// - the fast boundary search against the plain scan, bit for bit;
// - the shortest number text of the batch rows against std::to_chars, byte for byte.
#include "bench/soak_cases.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "tests/support/boundary_directions.h"
#include "tests/support/number_text_cases.h"
#include "text/number_text.h"
#include "text/shortest_number.h"

namespace xyzwsv::soak {
namespace {

using namespace testing_support;

std::string Visible(const std::string& text) {
  std::string shown;
  for (const char c : text.substr(0, 200)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '\\') {
      shown += c;
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown += escape;
    }
  }
  return text.size() > 200 ? shown + "... (" + std::to_string(text.size()) + " bytes)" : shown;
}

/*
 * Directions drawn from the families of the differential test: any angle at any length,
 * rays along and just beyond every segment, rays through the vertices nudged by a few ulps
 * at natural, tiny and huge lengths, the red-end bundle and both ends of the purple line,
 * components at the edges of the range, and any bit patterns.
 */
Direction RandomDirection(CaseRandom& random) {
  const int segment = random.Between(0, kBoundarySegmentCount - 1);
  switch (random.Between(0, 7)) {
    case 0:
    case 1: {
      const double phi = (random.Unit() * 2 - 1) * 3.141592653589793;
      const double length = std::pow(10.0, random.Unit() * 17 - 14);
      return {length * std::cos(phi), length * std::sin(phi)};
    }
    case 2:
      return TowardSegmentPoint(segment, random.Unit());
    case 3: {
      const double t = (random.Unit() * 2 - 1) * 3e-12;
      return TowardSegmentPoint(segment, random.OneIn(2) ? t : 1 + t);
    }
    case 4: {
      static constexpr double kScales[] = {1.0, 1e-11, 1e-12 / 0.3, 1e150, 3e153};
      const int i = random.Between(0, kLocusPointCount - 1);
      const double scale = kScales[random.Between(0, 4)];
      return {Nudge((LocusX[i] - kWhiteE) * scale, random.Between(-4, 4)),
              Nudge((LocusY[i] - kWhiteE) * scale, random.Between(-4, 4))};
    }
    case 5: {
      const double t = (random.Unit() * 2 - 1) * 2e-9;
      switch (random.Between(0, 2)) {
        case 0:
          return TowardSegmentPoint(random.Between(699 - kLocusFirstNm, kBoundarySegmentCount - 2),
                                    random.Unit());
        case 1:
          return TowardSegmentPoint(kBoundarySegmentCount - 1, random.OneIn(2) ? t : 1 + t);
        default:
          return TowardSegmentPoint(0, t);
      }
    }
    case 6: {
      static const std::vector<double> special = SpecialComponents();
      const auto pick = [&] {
        const double v = special[random.Between(0, static_cast<int>(special.size()) - 1)];
        return random.OneIn(2) ? -v : v;
      };
      const double a = pick();
      return {a, pick()};
    }
    default: {
      const std::uint64_t bits[] = {random.Bits64(), random.Bits64()};
      Direction d;
      std::memcpy(&d.a, &bits[0], sizeof d.a);
      std::memcpy(&d.b, &bits[1], sizeof d.b);
      return d;
    }
  }
}

}  // namespace

bool CheckFormatFixedCase(std::uint64_t index, std::string& failure) {
  CaseRandom random = RandomForCase(1, index);
  const FixedInput input = RandomFixedInput(random);
  const std::string expected = ExpectedFixedText(input.value, input.decimals);
  const std::string actual = FormatFixed(input.value, input.decimals);
  if (actual == expected) return true;
  failure = "FormatFixed(" + HexDouble(input.value) + ", " + std::to_string(input.decimals) +
            ") = \"" + actual + "\", printf: \"" + expected + "\"";
  return false;
}

bool CheckParseRealCase(std::uint64_t index, std::string& failure) {
  CaseRandom random = RandomForCase(2, index);
  const std::string text = RandomParseText(random);
  const double expected = std::strtod(text.c_str(), nullptr);
  const double actual = ParseReal(text);
  if (!SameReal(actual, expected)) {
    failure = "ParseReal(\"" + Visible(text) + "\") = " + HexDouble(actual) +
              ", strtod: " + HexDouble(expected);
    return false;
  }
  const std::optional<double> whole = ParseWholeReal(text);
  const std::optional<double> wholeExpected = WholeTextByStrtod(text);
  if (whole.has_value() == wholeExpected.has_value() &&
      (!whole || SameReal(*whole, *wholeExpected))) {
    return true;
  }
  failure = "ParseWholeReal(\"" + Visible(text) +
            "\") = " + (whole ? HexDouble(*whole) : "nothing") +
            ", by strtod: " + (wholeExpected ? HexDouble(*wholeExpected) : "nothing");
  return false;
}

bool CheckBoundaryCase(std::uint64_t index, std::string& failure) {
  CaseRandom random = RandomForCase(3, index);
  const Direction d = RandomDirection(random);
  return SearchesAgree(d.a, d.b, failure);
}

namespace {

/*
 * A double for the shortest text, from the families of its unit test: any bit pattern (the
 * whole range, subnormals, infinities and NaNs included), the magnitudes a batch row holds
 * (log-uniform from 1e-6 to 1e17), values read from short decimal texts as a spreadsheet
 * holds them, powers of ten and their neighbours up to 40 ulps away, binary fractions
 * k / 2^n whose exact decimal is one digit longer than the shortest, so that two
 * candidates tie, subnormals (a random fraction under the least exponent), and powers of two
 * and their neighbours, where the rounding interval is lopsided; and decimals of 0 to 8
 * decimals and up to 17 digits, around the edges of WriteShortestNumberOfShortDecimal's way.
 */
double RandomShortestNumberInput(CaseRandom& random) {
  switch (random.Between(0, 7)) {
    case 0: {
      const std::uint64_t bits = random.Bits64();
      double value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    case 1:
      return std::pow(10.0, -6 + 23 * random.Unit());
    case 2: {
      const double whole = static_cast<double>(random.Bits64() % 100000000);
      const std::string text = std::to_string(whole / std::pow(10.0, random.Between(0, 7)));
      return std::strtod(text.c_str(), nullptr);
    }
    case 3: {
      double value = std::pow(10.0, random.Between(-320, 308));
      const int steps = random.Between(-40, 40);
      for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) {
        value = std::nextafter(value, steps < 0 ? 0.0 : 1e308);
      }
      return value;
    }
    case 4: {
      const std::uint64_t bits = random.Bits64() >> random.Between(12, 63);
      double value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    case 5: {
      const std::uint64_t bits =
          (static_cast<std::uint64_t>(random.Between(1, 2046)) << 52) + random.Between(-2, 2);
      double value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    case 7: {
      // Around the edges of the short-decimal way: 1 to 17 digits, 0 to 8 decimals, and the
      // neighbours of such values.
      char text[48];
      std::snprintf(text, sizeof text, "%llue-%d",
                    static_cast<unsigned long long>(random.Bits64() >> random.Between(7, 63)),
                    random.Between(0, 8));
      const double value = std::strtod(text, nullptr);
      const int step = random.Between(-1, 1);
      return step == 0 ? value : std::nextafter(value, step < 0 ? 0.0 : 1e308);
    }
    default: {
      const std::uint64_t k = (random.Bits64() >> random.Between(11, 60)) | 1;
      return std::ldexp(static_cast<double>(k), -random.Between(1, 80));
    }
  }
}

}  // namespace

bool CheckShortestNumberCase(std::uint64_t index, std::string& failure) {
  CaseRandom random = RandomForCase(4, index);
  const double value = (random.OneIn(2) ? -1 : 1) * RandomShortestNumberInput(random);
  char expected[64];
  const std::string_view library(
      expected, std::to_chars(expected, expected + sizeof expected, value).ptr - expected);
  // Both writers: the search, and the shortcut for values read from short decimals.
  using Writer = char* (*)(char*, double);
  const struct {
    Writer write;
    const char* name;
  } writers[] = {{WriteShortestNumber, "WriteShortestNumber"},
                 {WriteShortestNumberOfShortDecimal, "WriteShortestNumberOfShortDecimal"}};
  for (const auto& writer : writers) {
    char actual[kShortestNumberRoom];
    std::memset(actual, '#', sizeof actual);  // a character left unwritten shows
    const std::string_view ours(actual, writer.write(actual, value) - actual);
    if (library == ours) continue;
    failure = std::string(writer.name) + "(" + HexDouble(value) + ") = \"" + std::string(ours) +
              "\", to_chars: \"" + std::string(library) + "\"";
    return false;
  }
  return true;
}

}  // namespace xyzwsv::soak
