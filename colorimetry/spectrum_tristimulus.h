#pragma once

#include <cstddef>

#include "colorimetry/spectrum_sampling.h"

namespace xyzwsv {

// Notes on a spectrum that was used: bits of SpectrumXyz::notes.
enum SpectrumNote : unsigned {
  kSpectrumNoteTruncated = 1u << 0,         // the samples do not cover 380-780 nm
  kSpectrumNoteNegativeValues = 1u << 1,    // some values are negative (used as they are)
  kSpectrumNoteLooksLikePercent = 1u << 2,  // a factor, most values above 1.5: percent?
};

// The measured range that a spectrum should cover: the range of the spectral locus.
inline constexpr double kFullRangeFirstNm = 380;
inline constexpr double kFullRangeLastNm = 780;
// A factor with more than half its values above this looks like percent.
inline constexpr double kPercentLikeFactor = 1.5;

struct SpectrumXyz {
  SpectrumError error = SpectrumError::kNone;
  std::size_t errorIndex = 0;      // the sample where the fault was found
  unsigned notes = 0;              // SpectrumNote bits
  std::size_t negativeValues = 0;  // how many values are negative
  double X = 0;
  double Y = 0;
  double Z = 0;
};

// Tristimulus values of one spectrum (sampling.count values, sampled as prepared), white
// point E, Y of the perfect white = 100. On error X, Y, Z are NaN. Safe to call from many
// threads at once.
void SpectrumToXyz(const SpectrumSampling& sampling, const double* values, SpectrumKind kind,
                   SpectrumXyz& result);

// The same with the weights of an observer and an illuminant (tristimulus_weights.h): factors
// under that illuminant, Y of the perfect reflector = 100; light sources with that observer.
struct TristimulusWeights;
void SpectrumToXyz(const SpectrumSampling& sampling, const double* values, SpectrumKind kind,
                   const TristimulusWeights& weights, SpectrumXyz& result);

// The same for one spectrum given by its wavelengths and values (count of each).
void SpectrumToXyz(const double* nm, const double* values, std::size_t count, SpectrumKind kind,
                   SpectrumXyz& result);

}  // namespace xyzwsv
