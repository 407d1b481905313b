#pragma once

#include <memory>
#include <string_view>

#include "colorimetry/boundary_segments.h"
#include "colorimetry/observer.h"

namespace xyzwsv {

/*
 * What a characterisation measures against: the observer, whose spectral locus (closed by the
 * purple line) bounds the chromaticity diagram, and the white point E, the chromaticity of
 * the achromatic stimulus from which every hue ray starts and whose ideal white (Y = 100) the
 * full colours of a hue and its opposite share. The program's default is E = (1/3, 1/3) with
 * the CIE 1931 2-degree observer; paint measured under D65 wants D65's white point, often
 * with the CIE 1964 10-degree observer.
 *
 * Dominant wavelength on the 10-degree locus. Its red end runs back over itself: x grows up to
 * 701 nm and falls from there to 780 nm, all on x + y = 1. So the segments from about 692 to
 * 701 nm and those from 701 to 780 nm cover one and the same stretch of that line, and a hue
 * whose ray from E ends there (between the directions of 780 nm and 701 nm) meets the boundary
 * at practically one point twice: once below and once above 701 nm. The nearer hit by the
 * last bits of its distance is reported (the lower wavelength on an exact tie), so lambda of
 * such a hue is a wavelength of that stretch, either below or above 701 nm; its boundary point,
 * yV and W, S, V do not depend on which. The 2-degree locus behaves alike from 699 nm on
 * (README, boundary_hit.cpp).
 *
 * The hue angle alpha and the Forel-Ule class are defined around E = (1/3, 1/3) with the 1931
 * observer, as the water-colour literature defines them: with another white point or the
 * 10-degree observer they are not computed (NaN and 0).
 */
struct ColourReference {
  Observer observer = Observer::kTwoDegree;
  // The name of a named white point ("E", "D65", ..., white_points.h); empty when the white
  // point was given by its chromaticity.
  std::string_view whiteName = "E";
  // The observer's boundary seen from the white point; shared, read-only, never null in a
  // reference made by the functions below.
  std::shared_ptr<const BoundarySegments> boundary;
  // A colour closer to the white point than this (in x, y) is achromatic: 1e-9 for a white
  // point taken as exact (E, the user's x,y, a spectrum's perfect reflector), 1e-8 for a
  // named one of the table, whose 8 decimals put the true white up to 7.1e-9 away, so that
  // the illuminant's own X, Y, Z count as white.
  double achromaticRadius = kExactWhiteRadius;
  static constexpr double kExactWhiteRadius = 1e-9;
  static constexpr double kTableWhiteRadius = 1e-8;

  double WhiteX() const { return boundary->whiteX; }
  double WhiteY() const { return boundary->whiteY; }
};

// E and the CIE 1931 2-degree observer, the program's default (valid once LoadSpectralLocus
// has run): Characterise with it is Characterise without a reference, bit for bit.
const ColourReference& DefaultColourReference();

// Whether ref is E = (1/3, 1/3) with the 2-degree observer: the reference of the hue angle and
// the Forel-Ule class, and of the program's results as they were before references existed.
bool IsDefaultColourReference(const ColourReference& ref);

// Why a white point was refused.
enum class WhitePointError { kNone, kUnknownName, kNotFinite, kNotInsideBoundary };

// The reference for `observer` and the white point (whiteX, whiteY), which must lie strictly
// inside the observer's boundary (at least 1e-6 from the locus and the purple line): a point
// on or outside it is no white, since rays from it do not meet the boundary all around. E
// ((1/3, 1/3) exactly) shares the boundary table LoadSpectralLocus built; any other white
// point builds its own (about 100 KB, a fraction of a millisecond), with the same checks of
// the search's premises. kNone and `ref` filled, or the error and `ref` untouched.
WhitePointError MakeColourReference(Observer observer, double whiteX, double whiteY,
                                    ColourReference& ref);
// The same for a named white point of kWhitePoints ("E", "A", "C", "D50", "D65"), taken for
// `observer`.
WhitePointError MakeColourReference(Observer observer, std::string_view whiteName,
                                    ColourReference& ref);

}  // namespace xyzwsv
