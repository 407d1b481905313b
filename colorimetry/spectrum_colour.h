#pragma once

#include "colorimetry/characterisation.h"
#include "colorimetry/colour_reference.h"
#include "colorimetry/spectrum_tristimulus.h"
#include "colorimetry/tristimulus_weights.h"

namespace xyzwsv {

// How the values of a measured spectrum are given.
struct SpectrumValueKind {
  SpectrumKind kind = SpectrumKind::kReflectance;
  bool percent = false;  // factors in percent: divided by 100 before use
  // The observer of the sums, and the illuminant the factors are seen under (tristimulus_
  // weights.h; a light source is its own illuminant, so kE for emission).
  Observer observer = Observer::kTwoDegree;
  Illuminant illuminant = Illuminant::kE;
};

// The reference a spectrum of this kind is characterised against when the user names no white
// point: the observer of the sums with the perfect reflector's white point under the
// illuminant (PerfectReflectorChromaticity), so that β = 1 is exactly achromatic; for E that
// is (1/3, 1/3). kNone, or the error of MakeColourReference.
WhitePointError MakeSpectrumColourReference(const SpectrumValueKind& kind, ColourReference& ref);

// The colour of one spectrum (sampling.count values, sampled as prepared): its tristimulus
// values into xyz and their characterisation into rec, a light source's result for an
// emission spectrum (light_source.h), against E with the 1931 observer (kind's observer and
// illuminant must be the defaults); X, Y, Z that overflowed on the way (values of 1e308) give
// Outcome::kNotComputable (CharacteriseComputed). False when the spectrum cannot be used:
// xyz.error says why, rec is reset (ok 0). Safe to call from many threads at once.
bool CharacteriseSpectrumValues(const SpectrumSampling& sampling, const double* values,
                                const SpectrumValueKind& kind, SpectrumXyz& xyz,
                                Characterisation& rec);
// The same, characterised against `ref` (made once for all spectra of a run).
bool CharacteriseSpectrumValues(const SpectrumSampling& sampling, const double* values,
                                const SpectrumValueKind& kind, const ColourReference& ref,
                                SpectrumXyz& xyz, Characterisation& rec);

}  // namespace xyzwsv
