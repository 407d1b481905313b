// A table of number texts, report lines and diagram texts, printed by the same source built
// natively and in WebAssembly: the two outputs must be equal byte for byte. The cases come
// from a fixed-seed generator of our own (SplitMix64, not a standard distribution, whose
// results differ between C++ libraries), so both builds see exactly the same inputs:
// - FormatFixed and FormatScientific on random bit patterns with random decimals up to 512,
//   subnormals, exact ties k / 2^n at n - 1 decimals and their neighbours, and values of the
//   size the program prints;
// - ParseReal on exact midpoints between neighbouring doubles (every digit, and cut short),
//   random number texts of every shape of the grammar, words and decimal commas;
// - the report block and the diagram's texts for random colours and a fixed list of
//   object colours, purples, the red end, achromatic colours and failures, and the
//   reference tests;
// - the batch CSV's shortest round-trip text of random bit patterns and powers of two;
// - the report block, the diagram's texts and the result's bits of random colours against
//   other white points and the 10-degree observer (D65 with 10°, D50 with 2°): the boundary
//   tables built at run time, the search from another white and the notes naming it.
// Usage: number_text_table [scale]   (cases per kind = 1000 * scale; default 20)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "colorimetry/characterisation.h"
#include "colorimetry/colour_reference.h"
#include "colorimetry/forel_ule_tables.h"
#include "colorimetry/sensor_route.h"
#include "colorimetry/spectral_locus.h"
#include "diagram/chromaticity_diagram.h"
#include "reports/characterisation_report.h"
#include "reports/output_list.h"
#include "reports/reference_tests.h"
#include "text/number_text.h"
#include "text/shortest_number.h"

namespace xyzwsv {
namespace {

class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  int Between(int low, int high) {  // uniform enough in [low, high]
    return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1));
  }
  bool OneIn(int n) { return Between(1, n) == 1; }

 private:
  std::uint64_t state_;
};

double FromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
std::uint64_t Bits(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

std::string Hex(std::uint64_t bits) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, bits >>= 4) text[i] = kDigits[bits & 15];
  return text;
}

// The exact decimal text of m · 2^e (m < 2^63), by schoolbook arithmetic on digits.
std::string DyadicDecimal(std::uint64_t m, int e) {
  std::vector<int> digits;  // least significant first
  for (; m > 0; m /= 10) digits.push_back(static_cast<int>(m % 10));
  if (digits.empty()) digits.push_back(0);
  const int factor = e >= 0 ? 2 : 5;
  for (int k = 0; k < (e >= 0 ? e : -e); ++k) {
    int carry = 0;
    for (int& d : digits) {
      const int product = d * factor + carry;
      d = product % 10;
      carry = product / 10;
    }
    if (carry > 0) digits.push_back(carry);
  }
  const std::size_t point = e >= 0 ? 0 : static_cast<std::size_t>(-e);
  while (digits.size() <= point) digits.push_back(0);
  std::string text;
  for (std::size_t i = digits.size(); i-- > 0;) {
    text.push_back(static_cast<char>('0' + digits[i]));
    if (i == point && point > 0) text.push_back('.');
  }
  return text;
}

double RandomFinite(SplitMix64& random) {
  double value;
  do value = FromBits(random.Next());
  while (!std::isfinite(value));
  return value;
}

void PrintFormats(SplitMix64& random, int count) {
  for (int i = 0; i < count; ++i) {
    double value = 0;
    int decimals = 0;
    switch (random.Between(0, 4)) {
      case 0:
        value = RandomFinite(random);
        decimals = random.OneIn(4) ? random.Between(0, 512) : random.Between(0, 40);
        break;
      case 1:  // subnormal
        value = FromBits((random.Next() & ((std::uint64_t{1} << 52) - 1)) | 1);
        decimals = random.Between(300, 512);
        break;
      case 2: {  // an exact tie k / 2^n at n - 1 decimals, or a neighbour
        const std::uint64_t k = (random.Next() >> random.Between(11, 63)) | 1;
        const int n = random.Between(1, 200);
        value = std::ldexp(static_cast<double>(k), -n);
        if (random.OneIn(4)) value = std::nextafter(value, random.OneIn(2) ? 0.0 : HUGE_VAL);
        decimals = n - 1;
        break;
      }
      case 3:  // an odd multiple of 5: a tie of the scientific form
        value = static_cast<double>((random.Next() >> 14) | 1) * 5;
        decimals = random.Between(0, 17);
        break;
      default:
        value = static_cast<double>(random.Next() >> 11) / 9007199254740992.0 * 2000 - 1000;
        decimals = random.Between(0, 6);
        break;
    }
    if (random.OneIn(2)) value = -value;
    std::printf("F %s %d %s\n", Hex(Bits(value)).c_str(), decimals,
                FormatFixed(value, decimals).c_str());
    std::printf("E %s %d %s\n", Hex(Bits(value)).c_str(), decimals % 30,
                FormatScientific(value, decimals % 30).c_str());
  }
}

std::string RandomDigits(SplitMix64& random, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text.push_back(static_cast<char>('0' + random.Between(0, 9)));
  return text;
}

std::string RandomNumberText(SplitMix64& random) {
  static const char* const kWords[] = {"inf", "-Infinity", "NaN", "nan(123)", "infinity",
                                       "0x",  "0x1p-1074", "1e",  "+.e5",     "abc"};
  std::string text;
  switch (random.Between(0, 5)) {
    case 0: {  // the exact midpoint between a double and the next one, or cut short
      double value;
      do value = FromBits(random.Next() >> 1);
      while (!std::isfinite(value) || value == 0 || std::nextafter(value, HUGE_VAL) > 1.7e308);
      int exponent = 0;
      const double fraction = std::frexp(value, &exponent);  // value = fraction · 2^exponent
      const std::uint64_t m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
      int e = exponent - 53;
      std::uint64_t twice = 2 * m + 1;  // (m + 1/2) · 2^e
      if (e < -1074) {                  // a subnormal's significand has fewer bits
        twice = 2 * (m >> (-1074 - e)) + 1;
        e = -1074;
      }
      text = DyadicDecimal(twice, e - 1);
      if (random.OneIn(2)) text.resize(std::min(text.size(), std::size_t(random.Between(5, 40))));
      break;
    }
    case 1:  // each piece drawn in its own statement, so both builds draw in one order
      text = RandomDigits(random, random.Between(0, 30));
      text += ".";
      text += RandomDigits(random, random.Between(0, 30));
      if (random.OneIn(2)) {
        text += 'e';
        text += std::to_string(random.Between(-400, 400));
      }
      break;
    case 2:
      text = "0x";
      text += RandomDigits(random, random.Between(1, 15));
      text += 'p';
      text += std::to_string(random.Between(-1100, 1100));
      break;
    case 3:
      text = kWords[random.Between(0, 9)];
      break;
    case 4:  // a field as typed, decimal comma and blanks
      text = "  ";
      text += RandomDigits(random, random.Between(1, 6));
      text += ",";
      text += RandomDigits(random, random.Between(0, 6));
      text += " ";
      break;
    default:
      text = RandomDigits(random, random.Between(300, 800));
      text += "e-";
      text += std::to_string(random.Between(0, 700));
      break;
  }
  if (random.OneIn(4)) text.insert(0, 1, '-');
  return text;
}

void PrintParses(SplitMix64& random, int count) {
  for (int i = 0; i < count; ++i) {
    const std::string text = RandomNumberText(random);
    std::printf("P %s %s %s\n", text.c_str(), Hex(Bits(ParseReal(text))).c_str(),
                Hex(Bits(ReadNumberField(text))).c_str());
  }
}

void PrintColour(const std::string& textX, const std::string& textY, const std::string& textZ) {
  const TypedColour colour = ReadAndCharacterise(textX, textY, textZ);
  const Characterisation& rec = colour.rec;
  CollectedLines lines;
  OutputList output = CollectInto(lines);
  AppendCharacterisationReport(output, colour.X, colour.Y, colour.Z, rec);
  std::printf("C %s|%s|%s\n", textX.c_str(), textY.c_str(), textZ.c_str());
  for (const std::string& line : lines.lines) std::printf("  %s\n", line.c_str());
  const ChromaticityDiagram diagram = LayOutChromaticityDiagram(colour.X, colour.Y, colour.Z, rec);
  std::printf("  %s\n", diagram.title.c_str());
  for (const DiagramText& text : diagram.values) std::printf("  %s\n", text.text.c_str());
  for (const DiagramText& text : diagram.note) std::printf("  %s\n", text.text.c_str());
  std::printf("  %s %s %s %s %s %lld\n", Hex(Bits(rec.x)).c_str(), Hex(Bits(rec.y)).c_str(),
              Hex(Bits(rec.lambda)).c_str(), Hex(Bits(rec.V)).c_str(), Hex(Bits(rec.alpha)).c_str(),
              static_cast<long long>(rec.fu));
}

/*
 * Colours measured against `ref`: the report block with its note, the diagram's heading,
 * title, values and notes, and the result in bits. Random colours near the white point's
 * own (X, Y, Z of the white at a random luminance, nudged), anywhere in the diagram, and of
 * every magnitude, so that achromatic colours, purples and the red end all come up.
 */
void PrintReferenceColours(SplitMix64& random, int count, const ColourReference& ref) {
  const double whiteX = ref.WhiteX();
  const double whiteY = ref.WhiteY();
  for (int i = 0; i < count; ++i) {
    double xyz[3];
    const int shape = random.Between(0, 3);
    const double luminance = static_cast<double>(random.Next() >> 11) / 9007199254740992.0 * 120;
    for (double& value : xyz) {
      value = shape == 3 && random.OneIn(4)
                  ? RandomFinite(random)
                  : static_cast<double>(random.Next() >> 11) / 9007199254740992.0 * 120;
    }
    if (shape == 0) {  // the white's chromaticity, or within a hair of it
      xyz[0] = whiteX * luminance / whiteY;
      xyz[1] = luminance;
      xyz[2] = (1 - whiteX - whiteY) * luminance / whiteY;
      if (random.OneIn(2)) {  // each draw in its own statement: one order in both builds
        const int which = random.Between(0, 2);
        xyz[which] *= 1 + 1e-9 * random.Between(-20, 20);
      }
    }
    const std::string texts[3] = {FormatFixed(xyz[0], random.Between(0, 8)),
                                  FormatFixed(xyz[1], random.Between(0, 8)),
                                  FormatFixed(xyz[2], random.Between(0, 8))};
    const TypedColour colour = ReadAndCharacterise(texts[0], texts[1], texts[2], ref);
    const Characterisation& rec = colour.rec;
    CollectedLines lines;
    OutputList output = CollectInto(lines);
    AppendCharacterisationReport(output, colour.X, colour.Y, colour.Z, rec, rec.message, ref);
    std::printf("R %s|%s|%s\n", texts[0].c_str(), texts[1].c_str(), texts[2].c_str());
    for (const std::string& line : lines.lines) std::printf("  %s\n", line.c_str());
    const ChromaticityDiagram diagram =
        LayOutChromaticityDiagram(colour.X, colour.Y, colour.Z, rec, rec.message, ref);
    std::printf("  %s\n  %s\n", diagram.heading.text.c_str(), diagram.title.c_str());
    for (const DiagramText& text : diagram.values) std::printf("  %s\n", text.text.c_str());
    for (const DiagramText& text : diagram.note) std::printf("  %s\n", text.text.c_str());
    std::printf("  %s %s %s %s %s %s %s %d\n", Hex(Bits(rec.x)).c_str(), Hex(Bits(rec.y)).c_str(),
                Hex(Bits(rec.lambda)).c_str(), Hex(Bits(rec.yS)).c_str(), Hex(Bits(rec.yV)).c_str(),
                Hex(Bits(rec.W)).c_str(), Hex(Bits(rec.V)).c_str(), static_cast<int>(rec.outcome));
  }
}

// Water colour through every sensor: X, Y, Z of random band reflectances, the corrected hue
// angle and its class, in bits.
void PrintSensorColours(SplitMix64& random, int count) {
  for (int i = 0; i < count; ++i) {
    const SensorTable& sensor = kSensorTables[i % kSensorTableCount];
    double reflectances[kMaxSensorBands];
    for (int band = 0; band < sensor.bandCount; ++band) {
      reflectances[band] = static_cast<double>(random.Next() >> 11) / 9007199254740992.0 * 0.05;
    }
    double xyz[3];
    SensorXyz(sensor, reflectances, xyz);
    Characterisation rec;
    CharacteriseSensorColour(sensor, xyz[0], xyz[1], xyz[2], rec);
    std::printf("W %s %s %s %s %s %lld\n", sensor.name, Hex(Bits(xyz[0])).c_str(),
                Hex(Bits(xyz[1])).c_str(), Hex(Bits(xyz[2])).c_str(), Hex(Bits(rec.alpha)).c_str(),
                static_cast<long long>(rec.fu));
  }
}

void PrintColours(SplitMix64& random, int count) {
  const char* const kFixed[][3] = {
      {"55.0609", "84.1342", "8.3757"},
      {"40", "20", "60"},
      {"73,469", "26,531", "0"},
      {"0", "100", "0"},
      {"50", "50", "50"},
      {"10", "0", "10"},
      {"-1", "1", "1"},
      {"0", "0", "0"},
      {"nan", "1", "1"},
      {"1e300", "1e300", "1"},
      {"1", "1", "inf"},
      {"12abc", "5 kg", ""},
      {"0.0001", "0.0001", "80"},
      {"30", "10", "90"},
      {"1e-300", "1e-300", "1e-300"},
  };
  for (const auto& c : kFixed) PrintColour(c[0], c[1], c[2]);
  for (int i = 0; i < count; ++i) {
    std::string texts[3];
    for (std::string& text : texts) {
      const double value =
          random.OneIn(20) ? RandomFinite(random)
                           : static_cast<double>(random.Next() >> 11) / 9007199254740992.0 * 120;
      text = FormatFixed(value, random.Between(0, 6));
    }
    PrintColour(texts[0], texts[1], texts[2]);
  }
}

// The batch CSV's shortest round-trip text (WebAssembly's C++ library has no floating-point
// to_chars to fall back on; the program's own conversion runs there as natively): random bit
// patterns of every magnitude,
// subnormals, powers of two (whose rounding interval is lopsided) and short decimals.
void PrintShortest(SplitMix64& random, int count) {
  for (int i = 0; i < count; ++i) {
    double value = 0;
    switch (random.Between(0, 3)) {
      case 0:
        value = FromBits(random.Next());
        break;
      case 1:  // subnormal
        value = FromBits(random.Next() & ((std::uint64_t{1} << 52) - 1));
        break;
      case 2:
        value = std::ldexp(1.0, random.Between(-1074, 1023));
        break;
      default:
        value = static_cast<double>(random.Next() % 100000) / std::pow(10.0, random.Between(0, 30));
        break;
    }
    // Both writers: the search, and the way for short decimals that the batch's X, Y, Z take.
    char text[kShortestNumberRoom];
    const char* end = WriteShortestNumber(text, value);
    char shortDecimal[kShortestNumberRoom];
    const char* shortEnd = WriteShortestNumberOfShortDecimal(shortDecimal, value);
    std::printf("S %s %.*s %.*s\n", Hex(Bits(value)).c_str(), static_cast<int>(end - text), text,
                static_cast<int>(shortEnd - shortDecimal), shortDecimal);
  }
}

}  // namespace
}  // namespace xyzwsv

int main(int argc, char** argv) {
  using namespace xyzwsv;
  const int scale = argc > 1 ? std::atoi(argv[1]) : 20;
  LoadSpectralLocus();
  SplitMix64 random(0x0ddba11'5eedULL);
  PrintFormats(random, 1000 * scale);
  PrintParses(random, 1000 * scale);
  PrintColours(random, 100 * scale);
  PrintShortest(random, 1000 * scale);
  PrintSensorColours(random, 100 * scale);
  ColourReference d65TenDegree;
  ColourReference d50TwoDegree;
  if (MakeColourReference(Observer::kTenDegree, "D65", d65TenDegree) != WhitePointError::kNone ||
      MakeColourReference(Observer::kTwoDegree, "D50", d50TwoDegree) != WhitePointError::kNone) {
    std::printf("no reference D65 10° or D50 2°\n");
    return 1;
  }
  PrintReferenceColours(random, 40 * scale, d65TenDegree);
  PrintReferenceColours(random, 40 * scale, d50TwoDegree);
  CollectedLines lines;
  OutputList output = CollectInto(lines);
  RunReferenceTests(output);
  for (const std::string& line : lines.lines) std::printf("T %s\n", line.c_str());
  return 0;
}
