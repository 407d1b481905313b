// Characterisation against white points other than E and the CIE 1964 10-degree observer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "colorimetry/boundary_segments.h"
#include "colorimetry/characterisation.h"
#include "colorimetry/colour_reference.h"
#include "colorimetry/full_colour_luminance.h"
#include "colorimetry/spectral_locus.h"
#include "colorimetry/tristimulus_weights.h"
#include "colorimetry/white_point.h"
#include "colorimetry/white_points.h"

namespace xyzwsv {
namespace {

// Tests colour characterisation relative to a chosen white point and observer. Reference turns a
// white's name and observer into a ColourReference, which the tests hand to Characterise or whose
// boundary they pass to FullColourLuminance. The results are then held against tabulated numbers,
// against identities such as W + S + V = 1, or bit for bit against a second computation by another
// route. A white that Reference cannot resolve is reported with its name and the test goes on,
// since EXPECT_EQ does not stop it.
ColourReference Reference(std::string_view white, Observer observer) {
  ColourReference ref;
  EXPECT_EQ(MakeColourReference(observer, white, ref), WhitePointError::kNone) << white;
  return ref;
}

// The table below gives the observer as plain degrees, 2 or 10; a number other than 10 selects the
// 2-degree observer.
Observer ObserverOf(int degrees) {
  return degrees == 10 ? Observer::kTenDegree : Observer::kTwoDegree;
}

// Dominant (or complementary) wavelength and both purities against D65 and D50, 2 and 10
// degrees, from data/white_point_reference.py: exact rational arithmetic on the tables' decimal
// texts, independent of the program's search. Includes purples, colours near white and near
// both ends of the purple line.
TEST(WhitePoint, WavelengthAndPuritiesAgreeWithExactArithmetic) {
  struct Case {
    const char* white;
    int observer;
    double X, Y, Z;
    // A negative lambda is a complementary wavelength and marks a purple: (40, 20, 60) against D65
    // with 2 degrees expects -544.4978. The purities are fractions but not capped at 1, as (8, 1,
    // 40) with 10 degrees expects pe = 1.0027 against D65.
    double lambda, pe, pc;
  };
  // The same fourteen colours repeat for each pair of white and observer, so rows can be compared
  // across blocks. (96.4, 100, 82.4) with 2 degrees has pe = 0.175 against D65 but 0.00088 against
  // D50, where it almost coincides with the white.
  const Case cases[] = {
      {"D65", 2, 41.24, 21.26, 1.93, 611.290155411919, 0.916906114045138, 0.917144665334173},
      {"D65", 2, 35.76, 71.52, 11.92, 549.13253856119, 0.734448452689671, 0.854378962472481},
      {"D65", 2, 18.05, 7.22, 95.05, 464.303253108756, 0.924871072912959, 0.588059636852439},
      {"D65", 2, 40, 20, 60, -544.497853807394, 0.662062764710402, 0.332864836398948},
      {"D65", 2, 30, 12, 50, -548.017739357318, 0.788626449521927, 0.466807835329989},
      {"D65", 2, 55.0609, 84.1342, 8.3757, 561.533532793345, 0.846677701202486, 0.911517024362587},
      {"D65", 2, 18.10, 19.05, 20.74, 500.915070557087, 0.000211977570551966, 0.000361361808491356},
      {"D65", 2, 20, 10, 0.5, 612.046607421756, 0.95475680823816, 0.954597516438415},
      {"D65", 2, 12, 5, 4, -495.75806197197, 0.812818641273471, 0.741334551698471},
      {"D65", 2, 8, 1, 40, 445.920371472862, 0.98101524302556, 0.693925141640791},
      {"D65", 2, 9, 1.2, 38, -566.196355546492, 0.945794576859289, 0.2836338334332},
      {"D65", 2, 30.1, 32.0, 34.9, 495.880274899835, 0.00826321887935793, 0.0108897293018762},
      {"D65", 2, 96.4, 100, 82.4, 578.278506143649, 0.175479342450327, 0.243653423518248},
      {"D65", 2, 95.0, 100, 108.9, 494.65774553095, 0.000430865133857635, 0.000529287518804095},
      {"D65", 10, 41.24, 21.26, 1.93, 613.670563432371, 0.915661882526713, 0.915399010509402},
      {"D65", 10, 35.76, 71.52, 11.92, 542.354602537972, 0.734226764989907, 0.853382212737711},
      {"D65", 10, 18.05, 7.22, 95.05, 456.889499683013, 0.962693877023844, 0.794217986759126},
      {"D65", 10, 40, 20, 60, -538.425387946477, 0.707678826577506, 0.419451921049238},
      {"D65", 10, 30, 12, 50, -541.810869366106, 0.840493250521232, 0.59522627385331},
      {"D65", 10, 55.0609, 84.1342, 8.3757, 555.464805999235, 0.841535522899737, 0.908000291225464},
      {"D65", 10, 18.10, 19.05, 20.74, 456.73407649284, 0.00683519592874278, 0.00102054022098956},
      {"D65", 10, 20, 10, 0.5, 614.645995628443, 0.95384434800982, 0.9534037037158},
      {"D65", 10, 12, 5, 4, -489.833908622427, 0.895758951803574, 0.855084536987855},
      {"D65", 10, 8, 1, 40, 432.365793782425, 1.0027382306486, 1.04441122737463},
      {"D65", 10, 9, 1.2, 38, -560.588947078824, 0.989636197992695, 0.862211945454716},
      {"D65", 10, 30.1, 32.0, 34.9, 481.358761975806, 0.014174418536266, 0.0108810824148784},
      {"D65", 10, 96.4, 100, 82.4, 574.081180381718, 0.167873855224391, 0.232093037236382},
      {"D65", 10, 95.0, 100, 108.9, 458.960343247712, 0.0070509470998494, 0.0011866588941559},
      {"D50", 2, 41.24, 21.26, 1.93, 612.410630736831, 0.899315716985224, 0.890609251265041},
      {"D50", 2, 35.76, 71.52, 11.92, 546.788344759981, 0.681110585559883, 0.80946143299813},
      {"D50", 2, 18.05, 7.22, 95.05, 464.621088468799, 0.934079607945207, 0.606164872896639},
      {"D50", 2, 40, 20, 60, -558.643382998337, 0.679554044460373, 0.310713001251057},
      {"D50", 2, 30, 12, 50, -559.409970059936, 0.79956692460745, 0.449103499569657},
      {"D50", 2, 55.0609, 84.1342, 8.3757, 560.877164958704, 0.814401803328007, 0.883293335697717},
      {"D50", 2, 18.10, 19.05, 20.74, 479.935251125382, 0.129941923069102, 0.0521254679769787},
      {"D50", 2, 20, 10, 0.5, 612.650417763687, 0.945183606143849, 0.940061710772133},
      {"D50", 2, 12, 5, 4, -500.004536363333, 0.822506953680536, 0.73274571590948},
      {"D50", 2, 8, 1, 40, 446.190368541699, 0.983203671688803, 0.704943981950403},
      {"D50", 2, 9, 1.2, 38, -569.527682410909, 0.948600193172351, 0.259847311461164},
      {"D50", 2, 30.1, 32.0, 34.9, 481.314123868205, 0.136065398412869, 0.0611490148885378},
      {"D50", 2, 96.4, 100, 82.4, 569.470510201865, 0.000880594372575152, 0.00137092656824148},
      {"D50", 2, 95.0, 100, 108.9, 479.954510214248, 0.130134987345045, 0.0522875078304741},
      {"D50", 10, 41.24, 21.26, 1.93, 615.164825610687, 0.897665453165636, 0.888496230748333},
      {"D50", 10, 35.76, 71.52, 11.92, 539.882200130362, 0.682269185774652, 0.809607212703432},
      {"D50", 10, 18.05, 7.22, 95.05, 457.08563523082, 0.967675232309273, 0.806322823737234},
      {"D50", 10, 40, 20, 60, -553.053582087507, 0.721036957571376, 0.398216427988729},
      {"D50", 10, 30, 12, 50, -553.781851119384, 0.847782192437404, 0.580420317267941},
      {"D50", 10, 55.0609, 84.1342, 8.3757, 554.699500321272, 0.808201470328619, 0.87904730703603},
      {"D50", 10, 18.10, 19.05, 20.74, 473.769028445249, 0.14217223264522, 0.0627594373423764},
      {"D50", 10, 20, 10, 0.5, 615.456220625161, 0.943995456956272, 0.938586265951025},
      {"D50", 10, 12, 5, 4, -494.246730463512, 0.900522430139553, 0.849783767903033},
      {"D50", 10, 8, 1, 40, 432.302825660613, 1.00242717922464, 1.04276025955444},
      {"D50", 10, 9, 1.2, 38, -564.378076381888, 0.990109790183049, 0.85717188523885},
      {"D50", 10, 30.1, 32.0, 34.9, 475.059424939042, 0.148401370408793, 0.0718907173029489},
      {"D50", 10, 96.4, 100, 82.4, 480.587872523277, 0.00712556560962923, 0.00475614646870349},
      {"D50", 10, 95.0, 100, 108.9, 473.786121944094, 0.142371209800497, 0.0629290851700027},
  };
  for (const Case& c : cases) {
    const ColourReference ref = Reference(c.white, ObserverOf(c.observer));
    Characterisation rec;
    ASSERT_TRUE(Characterise(c.X, c.Y, c.Z, ref, rec))
        << c.white << " " << c.observer << "°: " << c.X << " " << c.Y << " " << c.Z;
    const std::string where = std::string(c.white) + " " + std::to_string(c.observer) + "°, " +
                              std::to_string(c.X) + " " + std::to_string(c.Y) + " " +
                              std::to_string(c.Z);
    EXPECT_NEAR(rec.lambda, c.lambda, 1e-9) << where;
    // The purity tolerance scales with the expected value, and 1e-15 keeps room for rounding when
    // that value is tiny. For pe = 0.000211977570551966 it is about 3.1e-15; for pe = 0.917 it is
    // about 9.2e-12.
    EXPECT_NEAR(rec.pe, c.pe, 1e-11 * c.pe + 1e-15) << where;
    EXPECT_NEAR(rec.pc, c.pc, 1e-11 * c.pc + 1e-15) << where;
    EXPECT_EQ(rec.purple != 0, c.lambda < 0) << where;
  }
}

// Every named white point, both observers: the full colours of a hue and of its opposite
// share the ideal white (yV + yV' = 100), W + S + V = 1, and the water-colour scale (defined
// around E with 2 degrees) is left out everywhere but there.
TEST(WhitePoint, OppositeFullColoursShareTheIdealWhiteForEveryWhiteAndObserver) {
  for (const NamedWhitePoint& white : kWhitePoints) {
    const ColourReference ref = Reference(white.name, white.observer);
    const bool waterColour = white.name == "E" && white.observer == Observer::kTwoDegree;
    for (int k = 0; k < 72; ++k) {
      // 72 steps of 5 degrees cover the full circle. The offset of 0.01 radian, about 0.57
      // degrees, keeps the directions off the axes, so neither a nor b comes closer to zero than
      // about 0.01, the value of b at k = 0.
      const double angle = k * (2 * 3.141592653589793 / 72) + 0.01;
      const double a = std::cos(angle), b = std::sin(angle);
      // (a, b) is a unit vector from the white in the chromaticity plane, and negating both
      // components gives the opposite hue. Luminances are on a scale where the ideal white is 100,
      // so a yV of 70 has to pair with 30.
      const double yV = FullColourLuminance(*ref.boundary, a, b, 1, nullptr, nullptr);
      const double yVOpposite = FullColourLuminance(*ref.boundary, -a, -b, 1, nullptr, nullptr);
      EXPECT_NEAR(yV + yVOpposite, 100, 1e-11) << white.name << " angle " << k;

      const double x = ref.WhiteX() + 0.05 * a, y = ref.WhiteY() + 0.05 * b;
      Characterisation rec;
      // Goes back from x, y to tristimulus values at Y = 30: X = x / y * Y and Z = (1 - x - y) / y
      // * Y. Around E at k = 0, x = 0.38333 and y = 0.33383 give X = 34.45 and Z = 25.42.
      ASSERT_TRUE(Characterise(x / y * 30, 30, (1 - x - y) / y * 30, ref, rec));
      EXPECT_NEAR(rec.W + rec.S + rec.V, 1, 1e-15) << white.name << " angle " << k;
      // Alpha has to be NaN exactly where the scale does not apply, and fu, which has to be 0
      // there, is checked only in that case.
      EXPECT_EQ(std::isnan(rec.alpha), !waterColour) << white.name;
      if (!waterColour) {
        EXPECT_EQ(rec.fu, 0) << white.name;
      }
    }
  }
}

// A grey measured under an illuminant, its tristimulus values proportional to the
// illuminant's white, is achromatic against that white point: W = Y / 100, V = 0. So are the
// illuminant's own X, Y, Z from white_points.csv, whose 8 decimals put them a few 1e-9 from the
// table's x, y.
TEST(WhitePoint, GreyUnderTheIlluminantIsAchromaticAgainstItsWhite) {
  struct Case {
    const char* white;
    Observer observer;
    double X, Y, Z;
  };
  const Case cases[] = {
      {"D65", Observer::kTwoDegree, 95.04705587, 100, 108.88287364},
      {"D65", Observer::kTenDegree, 94.81106006, 100, 107.30466954},
      {"D50", Observer::kTwoDegree, 96.42408379, 100, 82.51281168},
      {"A", Observer::kTenDegree, 111.14394095, 100, 35.19994369},
      {"C", Observer::kTwoDegree, 98.07330716, 100, 118.23253663},
  };
  for (const Case& c : cases) {
    const ColourReference ref = Reference(c.white, c.observer);
    for (const double grey : {1.0, 0.1905, 0.5}) {
      Characterisation rec;
      ASSERT_TRUE(Characterise(c.X * grey, c.Y * grey, c.Z * grey, ref, rec));
      // The inputs sit slightly off the tabulated white, so this outcome needs a small tolerance
      // around the white; an exact comparison of x and y would see a hue here.
      EXPECT_EQ(rec.outcome, Outcome::kAchromatic) << c.white << " grey " << grey;
      // V has to be exactly zero, not a small remainder, and W carries the whole luminance: a
      // factor of 0.1905 gives Y = 19.05 and W = 0.1905.
      EXPECT_EQ(rec.V, 0);
      EXPECT_NEAR(rec.W, grey, 1e-15);
    }
  }
}

// Every number of the two characterisations, bit for bit.
void ExpectSameBits(const Characterisation& rec, const Characterisation& expected) {
  for (const auto member :
       {&Characterisation::x, &Characterisation::y, &Characterisation::lambda,
        &Characterisation::edgeX, &Characterisation::edgeY, &Characterisation::yS,
        &Characterisation::yV, &Characterisation::W, &Characterisation::S, &Characterisation::V,
        &Characterisation::pe, &Characterisation::pc, &Characterisation::alpha}) {
    // memcmp is used because == would fail for NaN, which alpha holds away from E with 2 degrees,
    // and would accept 0.0 for -0.0.
    EXPECT_EQ(std::memcmp(&(rec.*member), &(expected.*member), sizeof(double)), 0);
  }
  EXPECT_EQ(rec.fu, expected.fu);
  EXPECT_EQ(rec.outcome, expected.outcome);
}

// The last colour is nearly E itself: its x falls short of 1/3 by about 1.1e-11, so the
// comparisons also cover the computation right beside the white.
const double kColoursAroundE[][3] = {
    {55.0609, 84.1342, 8.3757}, {40, 20, 60},        {20, 10, 0.5}, {8, 1, 40},
    {30.1, 32.0, 34.9},         {1, 1, 1.0000000001}};

// E with 2 degrees, however it is asked for, is the program's own computation, bit for bit.
TEST(WhitePoint, EWithTwoDegreesIsTheDefaultBitForBit) {
  ColourReference named;
  ASSERT_EQ(MakeColourReference(Observer::kTwoDegree, "E", named), WhitePointError::kNone);
  for (const auto& c : kColoursAroundE) {
    // Three routes to one result: no reference argument, the default reference, and a lookup by
    // name. The first is the yardstick for the other two.
    Characterisation plain, viaDefault, viaName;
    Characterise(c[0], c[1], c[2], plain);
    Characterise(c[0], c[1], c[2], DefaultColourReference(), viaDefault);
    Characterise(c[0], c[1], c[2], named, viaName);
    ExpectSameBits(viaDefault, plain);
    ExpectSameBits(viaName, plain);
  }
}

// E with 10 degrees uses the shared table built when first asked for: it is the 10-degree
// locus seen from E, bit for bit as a table built here from the loaded locus (one built
// before the locus was loaded would be a boundary of zeros).
TEST(WhitePoint, EWithTenDegreesIsItsLocusSeenFromEBitForBit) {
  ColourReference named;
  ASSERT_EQ(MakeColourReference(Observer::kTenDegree, "E", named), WhitePointError::kNone);
  auto table = std::make_shared<BoundarySegments>();
  BuildBoundarySegments(Locus10X, Locus10Y, kWhiteE, kWhiteE, *table);
  // Copying the named reference and swapping only its boundary leaves the table as the single
  // difference, so a mismatch in the records points to how the table was built.
  ColourReference built = named;
  built.boundary = table;
  for (const auto& c : kColoursAroundE) {
    Characterisation viaName, viaBuilt;
    Characterise(c[0], c[1], c[2], named, viaName);
    Characterise(c[0], c[1], c[2], built, viaBuilt);
    ExpectSameBits(viaName, viaBuilt);
  }
}

// The perfect reflector under each illuminant, summed as spectra are, lands on the table's
// white point to its 8 decimals (and exactly on (1/3, 1/3) under E).
TEST(WhitePoint, PerfectReflectorUnderEachIlluminantIsTheTablesWhite) {
  for (const NamedWhitePoint& white : kWhitePoints) {
    for (const IlluminantName& name : kIlluminantNames) {
      // The two tables are joined by name, while the observer comes from the white point, so the
      // weights match the observer the tabulated x and y were given for.
      if (name.name != white.name) continue;
      double x = 0, y = 0;
      PerfectReflectorChromaticity(WeightsFor(white.observer, name.illuminant), x, y);
      // 5e-9 is half a unit in the eighth decimal, the largest error of correct rounding. For E a
      // tolerance of 0 demands equality, with no room for rounding.
      const double tolerance = white.name == "E" ? 0 : 5e-9;
      EXPECT_NEAR(x, white.x, tolerance) << white.name;
      EXPECT_NEAR(y, white.y, tolerance) << white.name;
    }
  }
}

TEST(WhitePoint, RefusesAWhiteOutsideTheBoundaryOrUnknown) {
  ColourReference ref;
  EXPECT_EQ(MakeColourReference(Observer::kTwoDegree, 0.9, 0.05, ref),
            WhitePointError::kNotInsideBoundary);
  EXPECT_EQ(MakeColourReference(Observer::kTwoDegree, 0.1, 0.1, ref),
            WhitePointError::kNotInsideBoundary);  // below the purple line
  // NaN makes ordered comparisons false, so a boundary test alone could not place it; non-finite
  // coordinates have an error of their own.
  EXPECT_EQ(MakeColourReference(Observer::kTenDegree, NAN, 0.3, ref), WhitePointError::kNotFinite);
  EXPECT_EQ(MakeColourReference(Observer::kTwoDegree, "D75", ref), WhitePointError::kUnknownName);
  // A white need not be in the table: coordinates inside the boundary are accepted, even in a
  // reference object already used for refused calls.
  EXPECT_EQ(MakeColourReference(Observer::kTwoDegree, 0.2, 0.2, ref), WhitePointError::kNone);
  EXPECT_TRUE(ref.boundary->index.usable);
}

}  // namespace
}  // namespace xyzwsv
