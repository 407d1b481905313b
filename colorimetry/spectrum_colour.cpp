#include "colorimetry/spectrum_colour.h"

#include <vector>

#include "colorimetry/light_source.h"

namespace xyzwsv {

/*
 * Factors in percent are divided by 100 one by one before anything else, so that a file in
 * percent gives the very numbers of the same file in factors (x / 100 is correctly rounded,
 * and the same division of the same value always gives the same double). The note that most
 * values look like percent is then made on the divided values.
 */
bool CharacteriseSpectrumValues(const SpectrumSampling& sampling, const double* values,
                                const SpectrumValueKind& kind, SpectrumXyz& xyz,
                                Characterisation& rec) {
  return CharacteriseSpectrumValues(sampling, values, kind, DefaultColourReference(), xyz, rec);
}

WhitePointError MakeSpectrumColourReference(const SpectrumValueKind& kind, ColourReference& ref) {
  const Illuminant illuminant =
      kind.kind == SpectrumKind::kEmission ? Illuminant::kE : kind.illuminant;
  double x = 0, y = 0;
  PerfectReflectorChromaticity(WeightsFor(kind.observer, illuminant), x, y);
  const WhitePointError error = MakeColourReference(kind.observer, x, y, ref);
  if (error == WhitePointError::kNone) {
    for (const IlluminantName& name : kIlluminantNames) {
      if (name.illuminant == illuminant) ref.whiteName = name.name;
    }
  }
  return error;
}

bool CharacteriseSpectrumValues(const SpectrumSampling& sampling, const double* values,
                                const SpectrumValueKind& kind, const ColourReference& ref,
                                SpectrumXyz& xyz, Characterisation& rec) {
  std::vector<double> factors;
  if (kind.percent && sampling.error == SpectrumError::kNone) {
    factors.assign(values, values + sampling.count);
    for (double& value : factors) value /= 100;
    values = factors.data();
  }
  const Illuminant illuminant =
      kind.kind == SpectrumKind::kEmission ? Illuminant::kE : kind.illuminant;
  SpectrumToXyz(sampling, values, kind.kind, WeightsFor(kind.observer, illuminant), xyz);
  if (xyz.error != SpectrumError::kNone) {
    rec = Characterisation{};
    return false;
  }
  // The values were finite (SpectrumToXyz checks them): a sum that overflowed is said so.
  CharacteriseComputed(xyz.X, xyz.Y, xyz.Z, ref, rec);
  if (kind.kind == SpectrumKind::kEmission) MarkAsLightSource(rec);
  return true;
}

}  // namespace xyzwsv
