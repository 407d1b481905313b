#include "reports/reference_tests.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "colorimetry/characterisation.h"
#include "colorimetry/full_colour_luminance.h"
#include "reports/reference_data.h"
#include "text/number_text.h"

namespace xyzwsv {

namespace {

// One right-aligned numeric column: the value with its decimals, padded to the width.
std::string Column(double value, int decimals, int width) {
  return PadLeft(FormatFixed(value, decimals), width);
}

constexpr const char* kLuminanceHeader = "  Lambda    Zarev   Programm   Diff";

// Lambda | Zarev | Programm | Diff, 35 characters.
std::string LuminanceRow(double wavelength, double zarev, double program) {
  return Column(wavelength, 0, 8) + Column(zarev, 2, 9) + Column(program, 2, 10) +
         Column(program - zarev, 2, 8);
}

/*
 * Table I: the full-colour luminance yV at Zarev's wavelengths. yV follows from where the
 * hue's ray and the opposite ray meet the colour boundary (a full colour and its opposite
 * mix to the ideal white), so the table checks the boundary intersection. The summary gives
 * the largest absolute difference; a NaN difference never becomes it.
 */
void AppendTableI(OutputList& output) {
  AppendLine(output, "=== Test Tabelle I: yV_ in Abhängigkeit von Lambda ===");
  AppendLine(output, kLuminanceHeader);
  const LuminanceTable& table = ReferenceTableI;
  double largestDifference = 0.0;
  for (std::int64_t i = 0; i < table.count; ++i) {
    const double wavelength = table.rows[i].wavelength;
    const double zarev = table.rows[i].zarevYV;
    const double program = FullColourLuminanceAt(wavelength);
    const double difference = program - zarev;
    if (std::fabs(difference) > largestDifference) largestDifference = std::fabs(difference);
    AppendLine(output, LuminanceRow(wavelength, zarev, program));
  }
  AppendLine(output, "  größte Abweichung: " + FormatFixed(largestDifference, 2));
  AppendLine(output, "");
}

/*
 * yV from 480 to 500 nm in 1-nm steps: here the complementary hue leaves the spectral locus
 * for the purple line, and yV jumps between 493 and 494 nm. Wavelengths without a published
 * value show "-" and no difference.
 */
void AppendSeries480(OutputList& output) {
  AppendLine(output, "=== Testtabelle Lambda - yV_  480..500 nm, 1-nm-Schritte ===");
  AppendLine(output, kLuminanceHeader);
  const double* zarevValues = ReferenceSeries480;
  for (int w = 480; w <= 500; ++w) {
    const double zarev = *zarevValues++;
    const double wavelength = w;
    const double program = FullColourLuminanceAt(wavelength);
    if (zarev < 0) {
      AppendLine(output, Column(wavelength, 0, 8) + PadLeft("-", 9) + Column(program, 2, 10));
    } else {
      AppendLine(output, LuminanceRow(wavelength, zarev, program));
    }
  }
  AppendLine(output, "  491 nm: Zarev-Wert 48,04 vermutlich fehlerhaft.");
  AppendLine(output, "  Sprung 493/494 nm = Wechsel der Gegenfarbe auf die Purpurgerade.");
  AppendLine(output, "");
}

/*
 * Table II: S, W, V of six full colours, of each mixed 1:1 with the ideal white
 * (X = Y = Z = 100), and of that mixture darkened to 1/2 and 1/4. Mixing with white keeps
 * the hue and halves V; darkening keeps V and moves white content into black content.
 * Each coordinate of a derived colour is (coordinate + 100) times the factor, in that order.
 */
void AppendTableII(OutputList& output) {
  AppendLine(output, "=== Test Tabelle II: Vollfarbe, + Weiß 1:1, abgedunkelt 1/2, 1/4 ===");
  AppendLine(output, "  (Vollfarben-XYZ aus Zarev' Zeile 1 rekonstruiert)");
  AppendLine(output, "  Lambda      S       W       V    |  Zarev: S       W       V");
  constexpr double kMixtureFactors[4] = {1.0, 0.5, 0.25, 0.125};
  const FullColourTable& table = ReferenceTableII;
  Characterisation rec{};
  std::string zarevHalf;
  for (std::int64_t i = 0; i < table.count; ++i) {
    const FullColourRow& row = table.rows[i];
    for (int step = 0; step < 4; ++step) {
      if (step == 0) {
        Characterise(row.X, row.Y, row.Z, rec);
      } else {
        const double factor = kMixtureFactors[step];
        Characterise((row.X + 100) * factor, (row.Y + 100) * factor, (row.Z + 100) * factor, rec);
      }
      const ContentsSWV& zarev = row.steps[step];
      zarevHalf = Column(zarev.S, 3, 8) + Column(zarev.W, 3, 8) + Column(zarev.V, 3, 8);
      AppendLine(output, Column(rec.lambda, 1, 8) + Column(rec.S, 3, 8) + Column(rec.W, 3, 8) +
                             Column(rec.V, 3, 8) + PadLeft("    |", 5) + zarevHalf);
    }
    AppendLine(output, "");
  }
}

}  // namespace

void RunReferenceTests(OutputList& output) {
  AppendTableI(output);
  AppendSeries480(output);
  AppendTableII(output);
}

}  // namespace xyzwsv
