#pragma once

#include "colorimetry/characterisation.h"
#include "colorimetry/spectrum_tristimulus.h"

namespace xyzwsv {

// How the values of a measured spectrum are given.
struct SpectrumValueKind {
  SpectrumKind kind = SpectrumKind::kReflectance;
  bool percent = false;  // factors in percent: divided by 100 before use
};

// The colour of one spectrum (sampling.count values, sampled as prepared): its tristimulus
// values into xyz and their characterisation into rec, a light source's result for an
// emission spectrum (light_source.h); X, Y, Z that overflowed on the way (values of 1e308)
// give Outcome::kNotComputable (CharacteriseComputed). False when the spectrum cannot be used:
// xyz.error says why, rec is reset (ok 0). Safe to call from many threads at once.
bool CharacteriseSpectrumValues(const SpectrumSampling& sampling, const double* values,
                                const SpectrumValueKind& kind, SpectrumXyz& xyz,
                                Characterisation& rec);

}  // namespace xyzwsv
