#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "colorimetry/characterisation.h"

namespace xyzwsv {

/*
 * The fields of a result, one line each, in the order of the batch CSV's columns. Every way
 * in folds over this table: the batch and spectrum rows and their header, the Python
 * package's results (names, columns, units, long names, where undefined), the xarray
 * attributes, the page's table. Adding a field is one line here plus its computation.
 *
 * kind       what the field holds and how it is written: the input values as read (X, Y, Z),
 *            a 0/1 flag, a real number (shortest round-trip text), a whole number (a class),
 *            the outcome's message
 * key        the CSV column, the key of Python's characterise() and of the page's records
 * column     the name of a DataFrame column or Dataset variable (no Python keyword, no clash
 *            with a raster's x and y dimensions)
 * aliases    further names a caller may use for the field (comma-separated, may be empty)
 * units      UDUNITS spelling ("1": dimensionless)
 * undefined  where a characterised record holds a placeholder instead of a value (every
 *            number of a record that is no result is undefined): see FieldUndefined
 * decimals   decimals for reading (the page's table); -1: not a number shown rounded
 * title      the column's title in the page's table (German); empty: not in that table
 */
enum class FieldKind : std::uint8_t { kInput, kFlag, kReal, kWhole, kMessage };

enum FieldUndefined : unsigned {
  kDefinedWhenOk = 0,
  kWithoutHue = 1,    // colours without a hue (HasHue false) have none
  kWhenNegative = 2,  // the engine's -1 for "none" (yV after a failed search)
};

struct ResultField {
  FieldKind kind;
  const char* key;
  double Characterisation::*real;         // kReal
  std::int64_t Characterisation::*whole;  // kFlag, kWhole
  int input;                              // kInput: 0, 1, 2 for X, Y, Z
  unsigned undefined;
  const char* column;
  const char* aliases;
  const char* units;
  const char* longName;
  int decimals;
  const char* title;
};

namespace result_fields {

constexpr ResultField Input(const char* key, int input, const char* longName) {
  return {FieldKind::kInput, key, nullptr, nullptr, input, kDefinedWhenOk, key, "", "1",
          longName,          4,   key};
}
constexpr ResultField Flag(const char* key, std::int64_t Characterisation::*member,
                           const char* longName) {
  return {FieldKind::kFlag, key, nullptr, member, -1, kDefinedWhenOk, key, "", "",
          longName,         -1,  ""};
}
constexpr ResultField Whole(const char* key, std::int64_t Characterisation::*member,
                            const char* aliases, const char* longName, const char* title) {
  return {FieldKind::kWhole, key, nullptr, member, -1, kDefinedWhenOk, key, aliases, "",
          longName,          -1,  title};
}
constexpr ResultField Real(const char* key, double Characterisation::*member, unsigned undefined,
                           const char* column, const char* aliases, const char* units,
                           const char* longName, int decimals, const char* title) {
  return {FieldKind::kReal, key,     member, nullptr,  -1,       undefined,
          column,           aliases, units,  longName, decimals, title};
}

}  // namespace result_fields

inline constexpr ResultField kResultFields[] = {
    result_fields::Input("X", 0, "tristimulus value X as read"),
    result_fields::Input("Y", 1, "tristimulus value Y as read"),
    result_fields::Input("Z", 2, "tristimulus value Z as read"),
    result_fields::Flag("ok", &Characterisation::ok, "colour characterised"),
    result_fields::Real("x", &Characterisation::x, kDefinedWhenOk, "chromaticity_x", "", "1",
                        "chromaticity coordinate x", 4, "x"),
    result_fields::Real("y", &Characterisation::y, kDefinedWhenOk, "chromaticity_y", "", "1",
                        "chromaticity coordinate y", 4, "y"),
    result_fields::Real(
        "lambda", &Characterisation::lambda, kWithoutHue, "dominant_wavelength", "wavelength", "nm",
        "dominant wavelength (purples: minus the complementary wavelength)", 1, "λ / nm"),
    result_fields::Flag("purple", &Characterisation::purple, "hue meets the purple line"),
    result_fields::Real("edgeX", &Characterisation::edgeX, kWithoutHue, "edgeX", "", "1",
                        "chromaticity x of the hue's boundary point", -1, ""),
    result_fields::Real("edgeY", &Characterisation::edgeY, kWithoutHue, "edgeY", "", "1",
                        "chromaticity y of the hue's boundary point", -1, ""),
    result_fields::Real("yS", &Characterisation::yS, kDefinedWhenOk, "yS", "", "1",
                        "luminance of the boundary colour's share (Y of white = 100)", -1, ""),
    result_fields::Real("yV", &Characterisation::yV, kWhenNegative, "yV", "", "1",
                        "luminance of the hue's full colour (Y of white = 100)", -1, ""),
    result_fields::Real("W", &Characterisation::W, kDefinedWhenOk, "W", "", "1", "white content", 4,
                        "W"),
    result_fields::Real("S", &Characterisation::S, kDefinedWhenOk, "S", "", "1", "black content", 4,
                        "S"),
    result_fields::Real("V", &Characterisation::V, kDefinedWhenOk, "V", "", "1",
                        "full-colour content", 4, "V"),
    result_fields::Real("pe", &Characterisation::pe, kDefinedWhenOk, "pe", "", "1",
                        "excitation purity", 4, "pe"),
    result_fields::Real("pc", &Characterisation::pc, kDefinedWhenOk, "pc", "", "1",
                        "colorimetric purity", 4, "pc"),
    result_fields::Real(
        "alpha", &Characterisation::alpha, kWithoutHue, "alpha", "hue_angle", "degree",
        "hue angle around the white point E (sensor-corrected for band colours)", 2, "α / °"),
    result_fields::Whole("fu", &Characterisation::fu, "forel_ule_class",
                         "Forel-Ule class 1 to 21 (0: no class)", "FU"),
    {FieldKind::kMessage, "message", nullptr, nullptr, -1, kDefinedWhenOk, "message", "", "",
     "message code (texts in xyzwsv.MESSAGES)", -1, "Meldung"},
};
inline constexpr std::size_t kResultFieldCount = std::size(kResultFields);

// The batch CSV's header: the keys of kResultFields, comma-separated.
std::string_view ResultHeader();

}  // namespace xyzwsv
