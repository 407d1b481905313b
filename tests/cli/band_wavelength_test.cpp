// The one rule by which batch --sensor headers, scene band names and Python band labels name
// a sensor band's wavelength.
#include "batch/band_wavelength.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace xyzwsv {
namespace {

struct NamedBand {
  std::string_view name;
  std::optional<double> nm;  // with a decimal comma allowed
  std::optional<double> nmWithoutComma;
};

TEST(BandNameWavelength, ReadsTheFirstNumberOfThreeDigitsOrMore) {
  const std::optional<double> none;
  const std::string longNumber = "Rrs_" + std::string(400, '4');
  const NamedBand cases[] = {
      // Names of water-colour processors' and sensors' files.
      {"Rrs_443", 443, 443},
      {"Oa02_412.5", 412.5, 412.5},
      {"Oa02_412,5", 412.5, 412},  // a decimal comma only where a comma cannot separate
      {"B8A_865", 865, 865},
      {"Rw443", 443, 443},
      {"rhos_1020", 1020, 1020},
      {"665", 665, 665},
      {"Rrs_412_5", 412, 412},  // an underscore is no decimal mark
      {"Rrs_681.25_flag", 681.25, 681.25},
      {"Rrs_443.", 443, 443},
      {"Rrs_443.5.6", 443.5, 443.5},
      {"0443", 443, 443},
      {"\xCE\xBB = 560 nm", 560, 560},
      // The range's ends belong to it.
      {"nm_300", 300, 300},
      {"nm_1100", 1100, 1100},
      // No number of three digits: band numbers, not wavelengths.
      {"B02", none, none},
      {"band 1", none, none},
      {"", none, none},
      {"B2,B3", none, none},
      // The first such number is no wavelength of an optical water-colour band.
      {"St_001", none, none},
      {"nm_299.9", none, none},
      {"nm_1100.5", none, none},
      {"Rrs_1610", none, none},
      {"2023_Rrs_443", none, none},
      {longNumber, none, none},
  };
  for (const NamedBand& band : cases) {
    EXPECT_EQ(BandNameWavelength(band.name), band.nm) << band.name;
    EXPECT_EQ(BandNameWavelength(band.name, false), band.nmWithoutComma) << band.name;
  }
}

TEST(BandNameWavelength, ASensorBandIsItsCentreWithin1Nm) {
  EXPECT_TRUE(IsSensorBand(443, 442.5));
  EXPECT_TRUE(IsSensorBand(709, 708.75));
  EXPECT_TRUE(IsSensorBand(444, 443));
  EXPECT_TRUE(IsSensorBand(442, 443));
  EXPECT_FALSE(IsSensorBand(444.0001, 443));
  EXPECT_FALSE(IsSensorBand(std::numeric_limits<double>::quiet_NaN(), 443));
}

}  // namespace
}  // namespace xyzwsv
