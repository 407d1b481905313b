#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "batch/batch_messages.h"
#include "batch/csv_format.h"
#include "batch/spectrum_reader.h"
#include "batch/spectrum_uncertainty_file.h"
#include "batch/table_layout.h"
#include "batch/uncertainty_columns.h"
#include "colorimetry/characterisation.h"
#include "colorimetry/spectrum_colour.h"

namespace xyzwsv {

// What the spectrum command is told about its input: how the values are given (observer and
// illuminant included), and what to characterise against: `reference`, or when null the
// perfect reflector's white under the illuminant with that observer (MakeSpectrumColourReference).
struct SpectrumOptions : SpectrumValueKind {
  const ColourReference* reference = nullptr;
  SeparatorChoice separator = SeparatorChoice::kRecognised;  // the CSV's (table_layout.h)
  CsvFormat format;                                          // the rows' (csv_format.h)
  // spectrum --u FILE (CIE 1931, illuminant E): each row adds the uncertainty of every result
  // (uncertainty_columns.h; uX .. rYZ those of the X, Y, Z the components give); spectrum k
  // of a file (0 the first) draws from the stream (seed, k), so the first spectrum's digits are
  // those of Python's spectrum_uncertainty. A column that a component names is no spectrum.
  const SpectrumUncertaintyFile* uncertainty = nullptr;
  BatchUncertainty uncertaintySettings;
};

// The header of the spectrum command's CSV: the spectrum's name, then the batch columns; with
// fileColumn first the file each spectrum comes from.
std::string SpectrumHeader(bool fileColumn = false, const CsvFormat& format = {});

// One spectrum characterised (CharacteriseSpectrumValues) with its message: the outcome's
// text and every note on the spectrum (German), or for a spectrum that cannot be used (false,
// xyz.error set, rec with ok 0) the reason. A light source's message says that W, S, V,
// yS, yV and the Forel-Ule class are left out. nm and values hold sampling.count numbers
// (the wavelengths as prepared into sampling); places, when not null, name each sample in
// the messages ("Zeile 12", "Feld SPEC_385"), else they are numbered.
bool CharacteriseSpectrum(const double* nm, const SpectrumSampling& sampling, const double* values,
                          const SpectrumOptions& options, const std::string* places,
                          SpectrumXyz& xyz, Characterisation& rec, std::string& message);

// The German reason why a spectrum cannot be used (error set in xyz or sampling), with the
// same arguments as CharacteriseSpectrum.
std::string SpectrumErrorMessage(SpectrumError error, std::size_t index, const double* nm,
                                 const double* values, std::size_t count,
                                 const std::string* places);

// Why a file is no table of spectra (with what was looked for when no table was found), and
// why one spectrum of it cannot be used ("Zeile 12: Feld 3 ist keine Zahl: ..."); in English
// for the Python package.
std::string SpectrumFileErrorMessage(const SpectrumFileError& error,
                                     Language language = Language::kGerman);
std::string SpectrumBadValueMessage(const SpectrumColumn& spectrum,
                                    Language language = Language::kGerman);

// Reads one spectrum file (spectrum_reader.h) from `in` and writes one CSV row per spectrum
// to `out`: its name, then the batch row (batch_writer.h), or for a spectrum that cannot be
// used empty numbers, ok 0 and the reason. `source` names the file in the messages on `err`
// ("xyzwsv-cli spectrum: SOURCE: ..."). With `header` the header line comes first. A non-empty
// fileColumn is written before each row's name, in a column `file` (for a run over several
// files). Names from the file, the source and fileColumn appear with their control characters
// and broken UTF-8 escaped (VisibleText), in the rows as in the messages. A file that cannot
// be read as a table of spectra gives no rows and its reason on `err`. Rows are written in
// pieces of whole rows (row_output.h); once the output fails nothing more is written. Returns
// 0 when every spectrum could be used, 1 after an unusable spectrum or file, a read error or
// a write error, as the batch command does.
// The header comes before the first row only: a file that gives no row writes nothing to
// `out`. Lines before a CSV's table are skipped, said on `err`.
int RunSpectrum(std::istream& in, std::string_view source, const SpectrumOptions& options,
                std::ostream& out, std::ostream& err, bool header = true,
                std::string_view fileColumn = {});
// The same for a run over several files under one header: `headerDue` says whether the header
// is still to be written, and is cleared once it is.
int RunSpectrumUnderHeader(std::istream& in, std::string_view source,
                           const SpectrumOptions& options, std::ostream& out, std::ostream& err,
                           bool& headerDue, std::string_view fileColumn);

}  // namespace xyzwsv
