#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace xyzwsv {

/*
 * How the characterisation of one colour ended. Every way in tells outcomes apart by this
 * code, never by their text: the window prints the text, the batch CSV writes it into its
 * `message` column, Python hands the code out as a number (xyzwsv.Message, a Dataset's
 * flag_values), the page reads the code. The codes are part of the Python package's
 * interface (results and files written from them), so a new outcome is appended at the end.
 *
 * Outcomes with ok = 1: kNone, kAchromatic (a colour without hue: no dominant wavelength,
 * no boundary point, V = 0), kOutsideObjectColours (a note) and kLightSource (a light
 * source with a hue: a result whose object-colour and water-colour fields are withheld,
 * light_source.h). The others are failures.
 * kMissingValue is never Characterise's: the readers give it to a row whose input is
 * missing (NaN in an array, an empty table cell), which is not a colour and not an error.
 * kWavelengthOutsideTable and kNoHueForFullColour are the way back's (ColourFromContents):
 * a designation that names no hue of the table.
 */
enum class Outcome : std::uint8_t {
  kNone = 0,
  kInvalidInput,
  kZeroY,
  kNoIntersection,
  kAchromatic,
  kOutsideObjectColours,
  kMissingValue,
  kNotComputable,
  kWavelengthOutsideTable,
  kNoHueForFullColour,
  kLightSource,
};

struct OutcomeEntry {
  Outcome code;
  const char* name;     // the identifier in Python (xyzwsv.Message) and in flag_meanings
  const char* text;     // the window's and the command line's text (German, UTF-8)
  const char* english;  // the same in English: the Python package's xyzwsv.MESSAGES
};

// One line per outcome, in code order; kNone has no text.
inline constexpr OutcomeEntry kOutcomes[] = {
    {Outcome::kNone, "none", "", ""},
    {Outcome::kInvalidInput, "invalid_input", "Ungültige Farbwerte (X,Y,Z >= 0, Summe > 0).",
     "Invalid colour values (X, Y, Z >= 0, sum > 0)."},
    {Outcome::kZeroY, "zero_y", "yF = 0: Berechnung nicht möglich.", "y = 0: cannot be computed."},
    {Outcome::kNoIntersection, "no_intersection", "Kein Schnittpunkt mit dem Spektralzug gefunden.",
     "No intersection with the spectral locus found."},
    {Outcome::kAchromatic, "achromatic", "Unbunte Farbe: kein Farbton, V = 0.",
     "Achromatic colour: no hue, V = 0."},
    {Outcome::kOutsideObjectColours, "outside_object_colours",
     "Achtung: Farbe liegt außerhalb des Körperfarbenbereichs (W oder S < 0).",
     "Note: the colour lies outside the object colours (W or S < 0)."},
    // A NaN in X, Y or Z is a missing measurement (a cloud, a gap in a table), not a colour:
    // said so instead of passing it on, where it would end as a failed boundary search.
    {Outcome::kMissingValue, "missing_value", "Fehlender Farbwert (NaN in X, Y oder Z).",
     "Missing colour value (NaN in X, Y or Z)."},
    // A colour whose computation overflowed or lost its meaning on the way (a number of the
    // result infinite or NaN, e.g. from a Y of 1e-320 beside an X of 1e308).
    {Outcome::kNotComputable, "not_computable",
     "Die Werte liegen außerhalb des berechenbaren Bereichs.",
     "The values lie outside the computable range."},
    // The way back from a designation (contents_colour.h): a hue whose wavelength the CIE
    // table does not hold, and a full-colour content without any hue to give it.
    {Outcome::kWavelengthOutsideTable, "wavelength_outside_table",
     "Wellenlänge außerhalb der Tabelle (380 bis 780 nm, Purpur -380 bis -780 nm).",
     "Wavelength outside the table (380 to 780 nm, purples -380 to -780 nm)."},
    {Outcome::kNoHueForFullColour, "no_hue_for_full_colour",
     "Ohne Farbton (Lambda 0) muss V = 0 sein.", "Without a hue (lambda 0) V must be 0."},
    // A light source (an emission spectrum) keeps its hue and purities; what describes object
    // colours (W, S, V, yS, yV) and water colours (the Forel-Ule class) is left out.
    {Outcome::kLightSource, "light_source",
     "Lichtquelle: W, S, V, yS und yV beschreiben Körperfarben, die Forel-Ule-Klasse "
     "Wasserfarben; sie entfallen.",
     "Light source: W, S, V, yS and yV describe object colours, the Forel-Ule class water "
     "colours; they are left out."},
};
inline constexpr std::size_t kOutcomeCount = std::size(kOutcomes);

constexpr bool OutcomesInCodeOrder() {
  for (std::size_t i = 0; i < kOutcomeCount; ++i) {
    if (static_cast<std::size_t>(kOutcomes[i].code) != i) return false;
  }
  return true;
}
static_assert(OutcomesInCodeOrder(), "kOutcomes holds one line per code, in code order");

// Every outcome but kNone says itself in both languages.
constexpr bool OutcomesHaveBothTexts() {
  for (std::size_t i = 1; i < kOutcomeCount; ++i) {
    if (*kOutcomes[i].text == '\0' || *kOutcomes[i].english == '\0') return false;
  }
  return true;
}
static_assert(OutcomesHaveBothTexts(), "each outcome has a German and an English text");

inline constexpr std::string_view OutcomeText(Outcome outcome) {
  return kOutcomes[static_cast<std::size_t>(outcome)].text;
}
inline constexpr std::string_view OutcomeName(Outcome outcome) {
  return kOutcomes[static_cast<std::size_t>(outcome)].name;
}

}  // namespace xyzwsv
