// The compiled core of the Python package: the project's own characterisation, sensor route,
// spectra, reports, locus lookups and the way back from designations (hue pages included) on
// NumPy buffers; this file only loops.
//
// Who checks what: the Python modules check every argument a caller gives (types, shapes,
// names, counts) once per call and raise the package's TypeError or ValueError. These
// functions trust that meaning and only guard the buffers they read and write (dtype, shape,
// bounds, writability), so that no call of this private module can crash the interpreter.
//
// Long calls run in blocks; between its blocks the calling thread looks for a signal (Ctrl-C),
// and when one arrived every thread stops after its current block and the call raises
// (KeyboardInterrupt), so a caller never gets a half-filled result.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "batch/band_wavelength.h"
#include "batch/batch_command.h"
#include "batch/batch_reader.h"
#include "batch/carried_columns.h"
#include "batch/spectrum_command.h"
#include "batch/spectrum_reader.h"
#include "batch/table_layout.h"
#include "colorimetry/characterisation.h"
#include "colorimetry/colour_reference.h"
#include "colorimetry/contents_colour.h"
#include "colorimetry/forel_ule_tables.h"
#include "colorimetry/full_colour_luminance.h"
#include "colorimetry/light_source.h"
#include "colorimetry/outcome.h"
#include "colorimetry/sensor_route.h"
#include "colorimetry/spectral_locus.h"
#include "colorimetry/spectrum_tristimulus.h"
#include "colorimetry/tristimulus_weights.h"
#include "colorimetry/white_points.h"
#include "diagram/forel_ule_palette.h"
#include "diagram/hue_page.h"
#include "diagram/svg_hue_page.h"
#include "reports/characterisation_report.h"
#include "reports/designation_text.h"
#include "reports/output_list.h"
#include "reports/reference_tests.h"
#include "reports/reference_text.h"
#include "reports/result_fields.h"
#include "uncertainty/colour_uncertainty.h"
#include "uncertainty/spectrum_covariance.h"
#include "uncertainty/uncertainty_fields.h"

namespace py = pybind11;

namespace {

using xyzwsv::Characterisation;
using xyzwsv::ColourReference;
using xyzwsv::FieldKind;
using xyzwsv::Observer;
using xyzwsv::Outcome;
using xyzwsv::ResultField;
using xyzwsv::SensorTable;

// ---- outcomes and result fields ------------------------------------------------------------
// A row's message is its outcome code (colorimetry/outcome.h), one byte; the fields are those
// of reports/result_fields.h after the input columns X, Y, Z (a caller has its own input).

static_assert(xyzwsv::kOutcomeCount <= 256, "outcome codes are one byte");

constexpr std::size_t CountInputFields() {
  std::size_t n = 0;
  while (n < xyzwsv::kResultFieldCount && xyzwsv::kResultFields[n].kind == FieldKind::kInput) ++n;
  return n;
}
// The input fields come first; the package's fields are the rest, in the table's order.
constexpr std::size_t kFirstField = CountInputFields();
constexpr std::size_t kFieldCount = xyzwsv::kResultFieldCount - kFirstField;
constexpr const ResultField& FieldAt(std::size_t f) {
  return xyzwsv::kResultFields[kFirstField + f];
}

// The NumPy dtype of a field's result array: the one home of that choice, read by fields()
// and by the guard of the arrays characterise_rows writes.
py::dtype ColumnDtype(FieldKind kind) {
  switch (kind) {
    case FieldKind::kReal:
      return py::dtype::of<double>();
    case FieldKind::kFlag:
      return py::dtype::of<bool>();
    default:  // a class or a message code
      return py::dtype::of<std::uint8_t>();
  }
}

const char* KindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::kReal:
      return "real";
    case FieldKind::kFlag:
      return "flag";
    case FieldKind::kWhole:
      return "class";
    default:
      return "message";
  }
}

// ---- guards of the buffers -----------------------------------------------------------------

void* WritableColumn(const py::array& column, const py::dtype& dtype, py::ssize_t first,
                     py::ssize_t rows, const char* what) {
  if (!column.dtype().equal(dtype))
    throw py::type_error(std::string(what) + ": expected dtype " +
                         std::string(py::str(static_cast<const py::handle&>(dtype))));
  if (column.ndim() != 1) throw py::value_error(std::string(what) + ": not one-dimensional");
  if (!(column.flags() & py::array::c_style) || !column.writeable())
    throw py::value_error(std::string(what) + ": not a writable contiguous array");
  // first + rows <= size, written so that it cannot overflow.
  if (first < 0 || rows < 0 || first > column.shape(0) || rows > column.shape(0) - first)
    throw py::value_error(std::string(what) + ": rows out of range");
  return const_cast<void*>(column.data());
}

double* WritableDoubles(const py::array& out, py::ssize_t count) {
  return static_cast<double*>(WritableColumn(out, py::dtype::of<double>(), 0, count, "out"));
}

// The sensor of a name (the Python layer has told the caller which names there are), or null
// for None.
const SensorTable* SensorOrNull(const py::object& name) {
  if (name.is_none()) return nullptr;
  if (!py::isinstance<py::str>(name)) throw py::type_error("sensor: expected a name or None");
  if (const SensorTable* sensor = xyzwsv::FindSensorTable(name.cast<std::string>())) return sensor;
  throw py::value_error("unknown sensor");
}

// A two-dimensional float64 or float32 array of `width` columns, any strides; true for float64.
bool CheckRowsOf(const py::array& a, py::ssize_t width, const char* what) {
  const bool isDouble = a.dtype().equal(py::dtype::of<double>());
  if (!isDouble && !a.dtype().equal(py::dtype::of<float>()))
    throw py::type_error(std::string(what) + ": expected dtype float64 or float32");
  if (a.ndim() != 2 || a.shape(1) != width)
    throw py::value_error(std::string(what) + ": expected shape (m, " + std::to_string(width) +
                          ")");
  return isDouble;
}

void CheckThreads(int threads) {
  if (threads < 1) throw py::value_error("threads: expected at least 1");
}

// ---- what a colour is measured against ------------------------------------------------------
// A ColourReference (colour_reference.h) is made once per call of the package and shared,
// read-only, by the threads. It travels to dask's worker processes as what made it (the
// observer and the white point's name or chromaticity) and is made again there.

Observer ObserverOf(int degrees) {
  if (degrees == static_cast<int>(Observer::kTwoDegree)) return Observer::kTwoDegree;
  if (degrees == static_cast<int>(Observer::kTenDegree)) return Observer::kTenDegree;
  throw py::value_error("observer: expected 2 or 10");
}

// The reference of a named white point (a name of kWhitePoints) or of a chromaticity (x, y).
ColourReference MakeReference(int degrees, const py::object& white) {
  const Observer observer = ObserverOf(degrees);
  ColourReference ref;
  xyzwsv::WhitePointError why;
  if (py::isinstance<py::str>(white)) {
    why = xyzwsv::MakeColourReference(observer, white.cast<std::string>(), ref);
  } else {
    std::pair<double, double> xy;
    try {
      xy = white.cast<std::pair<double, double>>();
    } catch (const py::cast_error&) {
      throw py::type_error("white: expected a name or two numbers");
    }
    why = xyzwsv::MakeColourReference(observer, xy.first, xy.second, ref);
  }
  switch (why) {
    case xyzwsv::WhitePointError::kNone:
      return ref;
    case xyzwsv::WhitePointError::kUnknownName:
      throw py::value_error("unknown white point");
    case xyzwsv::WhitePointError::kNotFinite:
      throw py::value_error("the white point's x and y must be finite numbers");
    default:
      throw py::value_error(std::string("the white point does not lie inside the chromaticity "
                                        "diagram of the ") +
                            (observer == Observer::kTenDegree ? "10" : "2") +
                            "-degree observer (inside its spectral locus and purple line, at "
                            "least 1e-6 from them)");
  }
}

// What made the reference: the white point's name, or its (x, y).
py::object WhiteOf(const ColourReference& ref) {
  if (!ref.whiteName.empty()) return py::str(std::string(ref.whiteName));
  return py::make_tuple(ref.WhiteX(), ref.WhiteY());
}

// The reference a characterisation takes: the program's default for None.
const ColourReference& ReferenceOrDefault(const py::object& reference) {
  if (reference.is_none()) return xyzwsv::DefaultColourReference();
  if (!py::isinstance<ColourReference>(reference))
    throw py::type_error("reference: expected a ColourReference or None");
  return reference.cast<const ColourReference&>();
}

xyzwsv::Illuminant IlluminantOf(const std::string& name) {
  for (const xyzwsv::IlluminantName& entry : xyzwsv::kIlluminantNames) {
    if (entry.name == name) return entry.illuminant;
  }
  throw py::value_error("unknown illuminant");
}

// ---- reading rows --------------------------------------------------------------------------

template <typename Element>
struct Input {
  const char* base;
  py::ssize_t rowStride;
  py::ssize_t componentStride;

  double At(py::ssize_t row, int component) const {
    Element value;
    std::memcpy(&value, base + row * rowStride + component * componentStride, sizeof value);
    return static_cast<double>(value);  // float32 to double is exact
  }
};

// Calls f(input) with the rows of a float64 or float32 array read as they are.
template <typename F>
decltype(auto) WithInput(const py::array& a, bool isDouble, const F& f) {
  const char* base = static_cast<const char*>(a.data());
  if (isDouble) return f(Input<double>{base, a.strides(0), a.strides(1)});
  return f(Input<float>{base, a.strides(0), a.strides(1)});
}

// Tristimulus values that came out of finite measurements but are not finite themselves: sums
// beyond the largest double (reflectances of 1e308), or infinity over infinity (a light
// source's sums). They are no missing value (NaN in the package), so all three become +inf,
// which the characterisation reports as not computable. True when that happened.
bool MarkOverflow(double xyz[3]) {
  if (std::isfinite(xyz[0]) && std::isfinite(xyz[1]) && std::isfinite(xyz[2])) return false;
  xyz[0] = xyz[1] = xyz[2] = std::numeric_limits<double>::infinity();
  return true;
}

// X, Y, Z of row r's band reflectances by the sensor's weights (sensor_route.h), the sums of
// xyzwsv-cli batch --sensor. A NaN reflectance is a missing value and gives NaN sums. True
// when the sums overflowed (MarkOverflow).
template <typename Element>
bool SensorXyzOfRow(const Input<Element>& in, const SensorTable& sensor, py::ssize_t r,
                    double xyz[3]) {
  double bands[xyzwsv::kMaxSensorBands];
  bool missing = false;
  for (int b = 0; b < sensor.bandCount; ++b) {
    bands[b] = in.At(r, b);
    missing = missing || std::isnan(bands[b]);
  }
  xyzwsv::SensorXyz(sensor, bands, xyz);
  return !missing && MarkOverflow(xyz);
}

// ---- blocks, threads and signals -----------------------------------------------------------

// Most threads one call starts, and fewest rows worth a thread of their own.
constexpr int kMaxThreads = 256;
constexpr py::ssize_t kMinRowsPerThread = 4096;
// A spectrum costs about as much as a hundred colours (its interpolation onto 471 grid points
// and three sums over them), so fewer of them are worth a thread.
constexpr py::ssize_t kMinSpectraPerThread = 32;
// Rows of one block: about 10 ms of one core, so that a signal is seen within a few blocks.
constexpr py::ssize_t kColoursPerBlock = 1 << 16;
constexpr py::ssize_t kSpectraPerBlock = 1 << 10;

struct ThreadReport {
  int planned;
  int started;
};

// How many threads `rows` rows are worth, at most `threads`.
int PartCount(py::ssize_t rows, int threads, py::ssize_t minRowsPerThread) {
  const py::ssize_t byRows = std::max<py::ssize_t>(1, rows / minRowsPerThread);
  return static_cast<int>(std::min<py::ssize_t>({threads, kMaxThreads, byRows}));
}

/*
 * Runs work(thread, begin, end) over the rows 0 .. rows - 1, block by block, on up to
 * `threads` threads that take the next block as they finish one (thread 0 is the calling
 * thread). Every row is computed by itself, so the results do not depend on the split. A thread
 * that cannot be started (the system's limit on threads or memory) is no failure: the others
 * take its blocks. work must not throw.
 *
 * The interpreter lock is released meanwhile; between two of its blocks the calling thread takes
 * it for a moment to run Python's signal handlers. When one raises (Ctrl-C), no thread starts
 * another block and the exception is raised here once all have stopped.
 */
template <typename Work>
ThreadReport RunInBlocks(py::ssize_t rows, int threads, py::ssize_t rowsPerBlock,
                         py::ssize_t minRowsPerThread, const Work& work) {
  const int parts = PartCount(rows, threads, minRowsPerThread);
  // Small inputs still give every thread a block.
  const py::ssize_t perPart = (rows + parts - 1) / parts;
  const py::ssize_t block = std::max<py::ssize_t>(1, std::min(rowsPerBlock, perPart));
  const py::ssize_t blocks = (rows + block - 1) / block;
  std::atomic<py::ssize_t> next{0};
  std::atomic<bool> stop{false};
  bool interrupted = false;

  auto drain = [&](int thread, bool watchSignals) {
    while (!stop.load(std::memory_order_relaxed)) {
      const py::ssize_t b = next.fetch_add(1, std::memory_order_relaxed);
      if (b >= blocks) return;
      work(thread, b * block, std::min(rows, (b + 1) * block));
      if (watchSignals) {
        py::gil_scoped_acquire hold;
        if (PyErr_CheckSignals() != 0) {  // the handler's exception is now set
          interrupted = true;
          stop = true;
        }
      }
    }
  };

  std::vector<std::thread> started;
  {
    py::gil_scoped_release release;
    started.reserve(static_cast<std::size_t>(parts) - 1);
    for (int thread = 1; thread < parts; ++thread) {
      try {
        started.emplace_back(drain, thread, false);
      } catch (const std::system_error&) {
        break;
      }
    }
    drain(0, true);
    for (std::thread& t : started) t.join();
  }
  if (interrupted) throw py::error_already_set();
  return {parts, static_cast<int>(started.size()) + 1};
}

// ---- characterisation ----------------------------------------------------------------------

// Where a block's results go: one pointer per field, null for a field not asked for.
struct Outputs {
  void* column[kFieldCount];
};

// What the writing of a row's fields needs besides its record.
struct RowState {
  bool ok;      // characterised (false for a missing value)
  bool valid;   // the record belongs to this row (a missing value skips the engine)
  bool hasHue;  // HasHue of the record, for a row that was characterised
  bool raw;     // the engine's placeholders kept
  Outcome outcome;
};

// Field F of a row into its column, if asked for. The table is a constant, so each field's
// kind and member are known at compile time and a row is written without a loop over kinds.
template <std::size_t F>
inline void WriteField(const Characterisation& rec, const RowState& row, const Outputs& out,
                       py::ssize_t i) {
  constexpr ResultField field = FieldAt(F);
  if (out.column[F] == nullptr) return;
  if constexpr (field.kind == FieldKind::kFlag) {
    static_cast<bool*>(out.column[F])[i] =
        field.whole == &Characterisation::ok ? row.ok : row.valid && rec.*field.whole != 0;
  } else if constexpr (field.kind == FieldKind::kReal) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    double value = row.valid ? rec.*field.real : kNaN;
    if (!row.raw && (!row.ok || ((field.undefined & xyzwsv::kWithoutHue) && !row.hasHue) ||
                     ((field.undefined & xyzwsv::kWhenNegative) && value < 0)))
      value = kNaN;
    static_cast<double*>(out.column[F])[i] = value;
  } else if constexpr (field.kind == FieldKind::kWhole) {
    // 0 (no class) wherever the record is not this row's or has no result.
    static_cast<std::uint8_t*>(out.column[F])[i] =
        row.valid && (row.raw || row.ok) ? static_cast<std::uint8_t>(rec.*field.whole) : 0;
  } else {
    static_assert(field.kind == FieldKind::kMessage);
    static_cast<std::uint8_t*>(out.column[F])[i] = static_cast<std::uint8_t>(row.outcome);
  }
}

template <std::size_t... F>
inline void WriteRow(const Characterisation& rec, const RowState& row, const Outputs& out,
                     py::ssize_t i, std::index_sequence<F...>) {
  (WriteField<F>(rec, row, out, i), ...);
}

// How characterise_rows is to read and write its rows.
struct RowJob {
  Outputs out;
  py::ssize_t first;                     // the output row of input row 0
  bool raw;                              // keep the engine's placeholders
  const ColourReference* reference;      // what the colours are measured against
  const SensorTable* sensor;             // the sensor whose bands gave (or are) the input, or null
  bool bands;                            // the input holds the sensor's band reflectances
  bool lightSource;                      // the X, Y, Z are light sources' (MarkAsLightSource)
  std::atomic<py::ssize_t>* overflowed;  // rows whose band sums overflowed
};

/*
 * One row's X, Y, Z into the output row `i`. Each value is the field of the record that
 * Characterise fills for that row, bit for bit. The default results then mark what the engine
 * leaves undefined as NaN, by the field's rule and the row's code; raw results keep the record.
 *
 * A NaN component is a missing value: its own code and ok 0 in both; raw results still carry
 * the engine's record for it. An infinite component lies beyond the range the computation can
 * handle: not computable (the engine alone would blame the colour, with a zero y or a failed
 * boundary search); a negative one stays invalid input, whatever its size. With a sensor, the
 * X, Y, Z came from its bands: alpha is the sensor's corrected hue angle and fu its class.
 * For light sources the record is the light source's (light_source.h), as the spectrum
 * command writes it: no W, S, V, yS, yV and no Forel-Ule class, Outcome::kLightSource.
 */
void CharacteriseRow(const double xyz[3], const RowJob& job, py::ssize_t i, Characterisation& rec) {
  const double X = xyz[0];
  const double Y = xyz[1];
  const double Z = xyz[2];
  const bool missing = std::isnan(X) || std::isnan(Y) || std::isnan(Z);
  const bool infinite = std::isinf(X) || std::isinf(Y) || std::isinf(Z);
  if (job.raw || !missing) {  // a missing value needs the engine only for the raw record
    if (job.sensor == nullptr) {
      xyzwsv::Characterise(X, Y, Z, *job.reference, rec);
    } else {
      xyzwsv::CharacteriseSensorColour(*job.sensor, X, Y, Z, rec);
    }
    if (job.lightSource) xyzwsv::MarkAsLightSource(rec);
  }
  Outcome outcome = missing ? Outcome::kMissingValue : rec.outcome;
  if (!missing && infinite && rec.ok == 0 && rec.outcome != Outcome::kInvalidInput)
    outcome = Outcome::kNotComputable;
  const bool ok = !missing && rec.ok != 0;
  const bool valid = job.raw || !missing;  // rec holds this row's record
  const bool hasHue = ok && xyzwsv::HasHue(rec);
  const RowState state{ok, valid, hasHue, job.raw, outcome};
  WriteRow(rec, state, job.out, i, std::make_index_sequence<kFieldCount>{});
}

template <typename Element>
void CharacteriseRange(const Input<Element>& in, const RowJob& job, py::ssize_t begin,
                       py::ssize_t end) {
  Characterisation rec;
  py::ssize_t overflowed = 0;
  double xyz[3];
  for (py::ssize_t r = begin; r < end; ++r) {
    if (job.bands) {
      overflowed += SensorXyzOfRow(in, *job.sensor, r, xyz) ? 1 : 0;
    } else {
      for (int c = 0; c < 3; ++c) xyz[c] = in.At(r, c);
    }
    CharacteriseRow(xyz, job, job.first + r, rec);
  }
  if (overflowed != 0) *job.overflowed += overflowed;
}

/*
 * Characterises the rows of `rows` (float64 or float32, shape (m, 3), any strides; with
 * bands, shape (m, bands of the sensor): its band reflectances, turned into X, Y, Z as
 * sensor_xyz_rows does, in the same pass) into rows first .. first + m - 1 of the result
 * columns: a sequence of one entry per field (in the order of fields()), each a one-dimensional
 * contiguous writable array of the field's dtype, or None for a field not wanted. sensorName:
 * None or the sensor whose bands gave the X, Y, Z (its route knows only the default reference).
 * reference: a ColourReference, or None for E with the 2-degree observer. lightSource: the rows
 * are light sources (emission spectra), never with a sensor. Returns (parts planned, threads
 * that ran, rows whose band sums overflowed); fewer threads than parts means the system refused
 * some.
 */
py::tuple CharacteriseRows(const py::array& rows, py::ssize_t first, const py::sequence& columns,
                           int threads, bool raw, const py::object& sensorName, bool bands,
                           const py::object& referenceObject, bool lightSource) {
  const SensorTable* sensor = SensorOrNull(sensorName);
  if (bands && sensor == nullptr) throw py::value_error("bands: need a sensor");
  if (lightSource && sensor != nullptr)
    throw py::value_error("light_source: a sensor's bands are reflectances");
  const ColourReference& reference = ReferenceOrDefault(referenceObject);
  if (sensor != nullptr && !xyzwsv::IsDefaultColourReference(reference))
    throw py::value_error("sensor: only with the default reference");
  const bool isDouble = CheckRowsOf(rows, bands ? sensor->bandCount : 3, "xyz");
  if (static_cast<std::size_t>(py::len(columns)) != kFieldCount)
    throw py::value_error("columns: expected one entry per field");
  CheckThreads(threads);
  const py::ssize_t count = rows.shape(0);

  std::atomic<py::ssize_t> overflowed{0};
  RowJob job{{}, first, raw, &reference, sensor, bands, lightSource, &overflowed};
  for (std::size_t f = 0; f < kFieldCount; ++f) {
    py::object column = columns[f];
    if (column.is_none()) continue;
    if (!py::isinstance<py::array>(column))
      throw py::type_error(std::string(FieldAt(f).key) + ": expected a NumPy array or None");
    job.out.column[f] = WritableColumn(column.cast<py::array>(), ColumnDtype(FieldAt(f).kind),
                                       first, count, FieldAt(f).key);
  }
  const ThreadReport report = WithInput(rows, isDouble, [&](const auto& in) {
    // A row allocates nothing, so nothing can escape a thread.
    return RunInBlocks(
        count, threads, kColoursPerBlock, kMinRowsPerThread,
        [&](int, py::ssize_t begin, py::ssize_t end) { CharacteriseRange(in, job, begin, end); });
  });
  return py::make_tuple(report.planned, report.started, overflowed.load());
}

// ---- the sensor route ----------------------------------------------------------------------

/*
 * X, Y, Z of the rows of rrs (shape (m, bands of the sensor), float64 or float32, any strides)
 * into out (flat, 3 m, float64), by the sensor's band weights, the same sums in the same order
 * as xyzwsv-cli batch --sensor. A NaN reflectance gives NaN sums; sums that overflow give +inf
 * (MarkOverflow). Returns (parts planned, threads that ran, rows whose sums overflowed).
 */
py::tuple SensorXyzRows(const py::array& rrs, const py::str& sensorName, const py::array& out,
                        int threads) {
  const SensorTable* sensor = SensorOrNull(sensorName);
  const bool isDouble = CheckRowsOf(rrs, sensor->bandCount, "rrs");
  CheckThreads(threads);
  const py::ssize_t rows = rrs.shape(0);
  double* xyz = WritableDoubles(out, 3 * rows);
  std::atomic<py::ssize_t> overflowed{0};
  const ThreadReport report = WithInput(rrs, isDouble, [&](const auto& in) {
    return RunInBlocks(rows, threads, kColoursPerBlock, kMinRowsPerThread,
                       [&](int, py::ssize_t begin, py::ssize_t end) {
                         py::ssize_t count = 0;
                         for (py::ssize_t r = begin; r < end; ++r)
                           count += SensorXyzOfRow(in, *sensor, r, xyz + 3 * r) ? 1 : 0;
                         if (count != 0) overflowed += count;
                       });
  });
  return py::make_tuple(report.planned, report.started, overflowed.load());
}

py::list Sensors() {
  py::list list;
  for (int i = 0; i < xyzwsv::kSensorTableCount; ++i) {
    const SensorTable& sensor = xyzwsv::kSensorTables[i];
    py::tuple bands(sensor.bandCount);
    for (int b = 0; b < sensor.bandCount; ++b) bands[b] = sensor.bandNm[b];
    list.append(py::make_tuple(sensor.name, bands));
  }
  return list;
}

// ---- spectra ---------------------------------------------------------------------------------

// Why wavelengths cannot be used, in the words of the Python package.
std::string SamplingErrorText(const xyzwsv::SpectrumSampling& sampling, const double* nm) {
  using xyzwsv::SpectrumError;
  const std::size_t i = sampling.errorIndex;
  const std::string at = "wavelengths[" + std::to_string(i) + "]";
  auto number = [](double value) { return py::repr(py::float_(value)).cast<std::string>(); };
  switch (sampling.error) {
    case SpectrumError::kTooFewSamples:
      return "a spectrum needs at least 3 samples; got " + std::to_string(sampling.count);
    case SpectrumError::kWavelengthNotFinite:
      return at + " is " + number(nm[i]) + ", not a finite number";
    case SpectrumError::kWavelengthOutOfRange:
      return at + " = " + number(nm[i]) + " nm lies outside 300 to 1000 nm";
    case SpectrumError::kDuplicateWavelength:
      return at + " = " + number(nm[i]) + " nm repeats the wavelength before it";
    case SpectrumError::kWavelengthsDecreasing:
      return at + " = " + number(nm[i]) + " nm follows " + number(nm[i - 1]) +
             " nm: the wavelengths must increase";
    default:
      return "the wavelengths cannot be used";
  }
}

// What the spectra one thread computed gave besides their X, Y, Z.
struct SpectrumTally {
  py::ssize_t percentLike = 0;     // factors whose values are mostly above 1.5
  py::ssize_t noLuminance = 0;     // light sources with sum S ybar <= 0
  py::ssize_t overflowed = 0;      // sums beyond the range of doubles (MarkOverflow)
  py::ssize_t firstInfinite = -1;  // first row with an infinite value
  py::ssize_t infiniteSample = -1;
};

template <typename Element>
void SpectrumXyzRange(const Input<Element>& in, const xyzwsv::SpectrumSampling& sampling,
                      xyzwsv::SpectrumKind kind, const xyzwsv::TristimulusWeights& weights,
                      double* xyz, py::ssize_t begin, py::ssize_t end, std::vector<double>& values,
                      SpectrumTally& tally) {
  const py::ssize_t n = static_cast<py::ssize_t>(sampling.count);
  xyzwsv::SpectrumXyz result;
  for (py::ssize_t r = begin; r < end; ++r) {
    for (py::ssize_t k = 0; k < n; ++k) values[k] = in.At(r, static_cast<int>(k));
    xyzwsv::SpectrumToXyz(sampling, values.data(), kind, weights, result);
    if (result.error == xyzwsv::SpectrumError::kValueNotFinite &&
        (tally.firstInfinite < 0 || r < tally.firstInfinite)) {
      // A NaN is a missing value (NaN X, Y, Z); an infinity is no measurement at all.
      for (py::ssize_t k = 0; k < n; ++k) {
        if (std::isinf(values[k])) {
          tally.firstInfinite = r;
          tally.infiniteSample = k;
          break;
        }
      }
    }
    if (result.error == xyzwsv::SpectrumError::kNoLuminance) ++tally.noLuminance;
    if (result.notes & xyzwsv::kSpectrumNoteLooksLikePercent) ++tally.percentLike;
    double* row = xyz + 3 * r;
    row[0] = result.X;  // NaN when the spectrum could not be used
    row[1] = result.Y;
    row[2] = result.Z;
    if (result.error == xyzwsv::SpectrumError::kNone && MarkOverflow(row)) ++tally.overflowed;
  }
}

/*
 * X, Y, Z of the rows of values (shape (m, n), float64 or float32, any strides), each a
 * spectrum sampled at the n wavelengths nm, into out (flat, 3 m, float64): the function that
 * xyzwsv-cli spectrum calls, with the weights of the observer (2 or 10) and the illuminant (a
 * name of kIlluminantNames; E for a light source, which is its own illuminant) and the
 * wavelengths prepared once for all rows; sums that
 * overflow give +inf (MarkOverflow). Wavelengths that cannot be used are a ValueError. Returns
 * (parts, threads that ran, rows that look like percent, light sources without luminance, rows
 * whose sums overflowed, first row with an infinite value or -1, its sample).
 */
py::tuple SpectrumXyzRows(const py::array_t<double, py::array::c_style>& nm,
                          const py::array& values, bool emission, const py::array& out, int threads,
                          int observer, const std::string& illuminantName) {
  if (nm.ndim() != 1) throw py::value_error("wavelengths: expected one dimension");
  CheckThreads(threads);
  const xyzwsv::Illuminant illuminant = IlluminantOf(illuminantName);
  if (emission && illuminant != xyzwsv::Illuminant::kE)
    throw py::value_error("illuminant: a light source is its own illuminant");
  const xyzwsv::TristimulusWeights& weights = xyzwsv::WeightsFor(ObserverOf(observer), illuminant);
  xyzwsv::SpectrumSampling sampling;
  if (!xyzwsv::PrepareSpectrumSampling(nm.data(), static_cast<std::size_t>(nm.size()), sampling))
    throw py::value_error(SamplingErrorText(sampling, nm.data()));
  const bool isDouble = CheckRowsOf(values, nm.size(), "values");
  const py::ssize_t rows = values.shape(0);
  double* xyz = WritableDoubles(out, 3 * rows);
  const xyzwsv::SpectrumKind kind =
      emission ? xyzwsv::SpectrumKind::kEmission : xyzwsv::SpectrumKind::kReflectance;
  // One tally and one buffer of values per thread, made before any thread starts.
  const auto parts = static_cast<std::size_t>(PartCount(rows, threads, kMinSpectraPerThread));
  std::vector<SpectrumTally> tallies(parts);
  std::vector<std::vector<double>> buffers(parts, std::vector<double>(sampling.count));
  const ThreadReport report = WithInput(values, isDouble, [&](const auto& in) {
    return RunInBlocks(rows, threads, kSpectraPerBlock, kMinSpectraPerThread,
                       [&](int thread, py::ssize_t begin, py::ssize_t end) {
                         const auto t = static_cast<std::size_t>(thread);
                         SpectrumXyzRange(in, sampling, kind, weights, xyz, begin, end, buffers[t],
                                          tallies[t]);
                       });
  });
  SpectrumTally total;
  for (const SpectrumTally& t : tallies) {
    total.percentLike += t.percentLike;
    total.noLuminance += t.noLuminance;
    total.overflowed += t.overflowed;
    if (t.firstInfinite >= 0 &&
        (total.firstInfinite < 0 || t.firstInfinite < total.firstInfinite)) {
      total.firstInfinite = t.firstInfinite;
      total.infiniteSample = t.infiniteSample;
    }
  }
  return py::make_tuple(report.planned, report.started, total.percentLike, total.noLuminance,
                        total.overflowed, total.firstInfinite, total.infiniteSample);
}

// ---- the way back: designations to colours, hue pages -----------------------------------

// A one-dimensional float64 array of `count` values, any strides (0 for a broadcast value).
struct StridedDoubles {
  const char* base;
  py::ssize_t stride;

  double At(py::ssize_t i) const {
    double value;
    std::memcpy(&value, base + i * stride, sizeof value);
    return value;
  }
};

StridedDoubles ReadDoubles(const py::array& a, py::ssize_t count, const char* what) {
  if (!a.dtype().equal(py::dtype::of<double>()))
    throw py::type_error(std::string(what) + ": expected dtype float64");
  if (a.ndim() != 1 || a.shape(0) != count)
    throw py::value_error(std::string(what) + ": expected " + std::to_string(count) + " values");
  return {static_cast<const char*>(a.data()), a.strides(0)};
}

/*
 * X, Y, Z of the designations lambda, W, S (one-dimensional float64, one value per colour,
 * any strides) by ColourFromContents (white point E, 2-degree observer) into xyz (flat, 3 m,
 * float64), each colour's outcome code into codes (m, uint8). A designation that names no
 * colour gives NaN X, Y, Z; W or S below zero is a colour with the note kOutsideObjectColours.
 * Returns (parts planned, threads that ran).
 */
py::tuple ContentsRows(const py::array& lambdaValues, const py::array& whiteValues,
                       const py::array& blackValues, const py::array& out, const py::array& codes,
                       int threads) {
  CheckThreads(threads);
  const py::ssize_t count = lambdaValues.ndim() == 1 ? lambdaValues.shape(0) : 0;
  const StridedDoubles lambda = ReadDoubles(lambdaValues, count, "lam");
  const StridedDoubles white = ReadDoubles(whiteValues, count, "W");
  const StridedDoubles black = ReadDoubles(blackValues, count, "S");
  double* xyz = WritableDoubles(out, 3 * count);
  auto* outcome = static_cast<std::uint8_t*>(
      WritableColumn(codes, py::dtype::of<std::uint8_t>(), 0, count, "codes"));
  const ThreadReport report =
      RunInBlocks(count, threads, kColoursPerBlock, kMinRowsPerThread,
                  [&](int, py::ssize_t begin, py::ssize_t end) {
                    const double nan = std::numeric_limits<double>::quiet_NaN();
                    xyzwsv::ContentsColour colour;
                    for (py::ssize_t i = begin; i < end; ++i) {
                      const bool ok = xyzwsv::ColourFromContents(lambda.At(i), white.At(i),
                                                                 black.At(i), colour);
                      double* row = xyz + 3 * i;
                      row[0] = ok ? colour.X : nan;
                      row[1] = ok ? colour.Y : nan;
                      row[2] = ok ? colour.Z : nan;
                      outcome[i] = static_cast<std::uint8_t>(colour.outcome);
                    }
                  });
  return py::make_tuple(report.planned, report.started);
}

/*
 * Zarev's designation (reports/designation_text.h) of each characterised colour, from the
 * result columns ok, message (the outcome code), W, S, lambda, yV and V (flat, n each): with
 * the hue for a colour that has one, W and S alone for an achromatic one, "" for a row that
 * was not characterised or whose numbers are undefined (NaN, or yV's placeholder -1 of raw
 * results: a hue without a full colour has no V to name).
 */
std::vector<std::string> DesignationTexts(const py::array_t<bool, py::array::c_style>& ok,
                                          const py::array_t<std::uint8_t, py::array::c_style>& code,
                                          const py::array_t<double, py::array::c_style>& W,
                                          const py::array_t<double, py::array::c_style>& S,
                                          const py::array_t<double, py::array::c_style>& lambda,
                                          const py::array_t<double, py::array::c_style>& yV,
                                          const py::array_t<double, py::array::c_style>& V) {
  const py::ssize_t n = ok.size();
  for (const py::array& a : {py::array(code), py::array(W), py::array(S), py::array(lambda),
                             py::array(yV), py::array(V)}) {
    if (a.ndim() != 1 || a.size() != n) throw py::value_error("columns: expected n values each");
  }
  std::vector<std::string> texts(static_cast<std::size_t>(n));
  for (py::ssize_t i = 0; i < n; ++i) {
    if (code.data()[i] >= xyzwsv::kOutcomeCount) throw py::value_error("message: unknown code");
    Characterisation rec;
    rec.ok = ok.data()[i] ? 1 : 0;
    rec.outcome = static_cast<Outcome>(code.data()[i]);
    const double w = W.data()[i];
    const double s = S.data()[i];
    if (rec.ok == 0 || !std::isfinite(w) || !std::isfinite(s)) continue;
    if (!xyzwsv::HasHue(rec)) {
      texts[static_cast<std::size_t>(i)] = xyzwsv::DesignationText(w, s);
      continue;
    }
    const double l = lambda.data()[i];
    const double y = yV.data()[i];
    const double v = V.data()[i];
    if (std::isfinite(l) && std::isfinite(y) && y >= 0 && std::isfinite(v))
      texts[static_cast<std::size_t>(i)] = xyzwsv::DesignationText(w, s, l, y, v);
  }
  return texts;
}

// The step of a hue page's contents as a number of steps; ValueError for any other step.
int HuePageStepCount(double step) {
  int steps = 0;
  if (!xyzwsv::HuePageSteps(step, steps)) {
    throw py::value_error("step must be 1/n for a whole number n from 2 to " +
                          std::to_string(xyzwsv::kMaxHuePageSteps) +
                          " (0.5, 0.25, 0.2, 0.1, 0.05, 0.02 ...); got " +
                          py::repr(py::float_(step)).cast<std::string>());
  }
  return steps;
}

/*
 * The hue page of lambda with contents in steps of `step` (LayOutHuePage): (outcome code,
 * dict of columns, one entry per patch in the page's order, SVG text of HuePageSvg). When the
 * hue names no colour: (its outcome code, None, None).
 */
py::tuple HuePageOf(double lambda, double step) {
  const xyzwsv::HuePage page = xyzwsv::LayOutHuePage(lambda, HuePageStepCount(step));
  const auto code = static_cast<int>(page.outcome);
  if (!page.ok) return py::make_tuple(code, py::none(), py::none());
  const auto n = static_cast<py::ssize_t>(page.patches.size());
  const char* const realNames[] = {"W", "S", "V", "X", "Y", "Z", "R", "G", "B"};
  std::vector<py::array_t<double>> reals;
  for (std::size_t c = 0; c < std::size(realNames); ++c) reals.emplace_back(n);
  py::array_t<bool> inGamut(n);
  py::list designations;
  for (py::ssize_t i = 0; i < n; ++i) {
    const xyzwsv::HuePatch& patch = page.patches[static_cast<std::size_t>(i)];
    const double values[] = {patch.colour.W, patch.colour.S, patch.colour.V,
                             patch.colour.X, patch.colour.Y, patch.colour.Z,
                             patch.screen.R, patch.screen.G, patch.screen.B};
    for (std::size_t c = 0; c < std::size(values); ++c) reals[c].mutable_at(i) = values[c];
    inGamut.mutable_at(i) = patch.screen.inGamut;
    designations.append(patch.designation);
  }
  py::dict columns;
  py::array_t<double> lambdas(n);
  std::fill_n(lambdas.mutable_data(), n, page.lambda);
  columns["lambda"] = lambdas;
  for (std::size_t c = 0; c < std::size(realNames); ++c) columns[realNames[c]] = reals[c];
  columns["in_gamut"] = inGamut;
  columns["designation"] = designations;
  return py::make_tuple(code, columns, xyzwsv::HuePageSvg(page));
}

// ---- tables, reports and the locus ---------------------------------------------------------

py::list Messages() {
  py::list list;
  for (const xyzwsv::OutcomeEntry& m : xyzwsv::kOutcomes) {
    list.append(py::make_tuple(m.name, m.english, m.code != Outcome::kAchromatic, m.text));
  }
  return list;
}

// A field's aliases: the comma-separated list of its table line, split.
py::tuple FieldAliases(const ResultField& f) {
  py::list aliases;
  std::string_view rest = f.aliases;
  while (!rest.empty()) {
    const std::size_t comma = std::min(rest.find(','), rest.size());
    aliases.append(py::str(std::string(rest.substr(0, comma))));
    rest.remove_prefix(std::min(comma + 1, rest.size()));
  }
  return py::tuple(aliases);
}

py::list Fields() {
  py::list list;
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    const ResultField& f = FieldAt(i);
    list.append(py::make_tuple(f.key, KindName(f.kind), f.column, f.units, f.longName,
                               ColumnDtype(f.kind), FieldAliases(f)));
  }
  return list;
}

// The display colours of the Forel-Ule classes 1 .. 21: (r, g, b), 0 .. 255 each.
py::list ForelUleColours() {
  py::list list;
  for (const xyzwsv::Rgb8& c : xyzwsv::ForelUleDisplayColours())
    list.append(py::make_tuple(c.r, c.g, c.b));
  return list;
}

std::vector<std::string> Report(const std::string& x, const std::string& y, const std::string& z,
                                const py::object& reference) {
  xyzwsv::CollectedLines lines;
  xyzwsv::OutputList output = xyzwsv::CollectInto(lines);
  xyzwsv::ShowCharacterisation(output, x, y, z, ReferenceOrDefault(reference));
  return lines.lines;
}

// The named white points: (name, observer in degrees, x, y) of each row of kWhitePoints.
py::list WhitePoints() {
  py::list list;
  for (const xyzwsv::NamedWhitePoint& white : xyzwsv::kWhitePoints) {
    list.append(py::make_tuple(std::string(white.name), static_cast<int>(white.observer), white.x,
                               white.y));
  }
  return list;
}

py::list Illuminants() {
  py::list list;
  for (const xyzwsv::IlluminantName& entry : xyzwsv::kIlluminantNames)
    list.append(std::string(entry.name));
  return list;
}

// The chromaticity of the perfect reflector under an illuminant with an observer, as a
// spectrum's sums give it: the white point xyzwsv-cli spectrum characterises against.
py::tuple IlluminantWhite(const std::string& illuminant, int observer) {
  double x = 0;
  double y = 0;
  xyzwsv::PerfectReflectorChromaticity(
      xyzwsv::WeightsFor(ObserverOf(observer), IlluminantOf(illuminant)), x, y);
  return py::make_tuple(x, y);
}

std::vector<std::string> ReferenceTests() {
  xyzwsv::CollectedLines lines;
  xyzwsv::OutputList output = xyzwsv::CollectInto(lines);
  xyzwsv::RunReferenceTests(output);
  return lines.lines;
}

// Chromaticity (x, y) of each wavelength of a flat float64 array into out (flat, 2 n); NaN
// where the wavelength has none (out of range, NaN, or no boundary point).
void WavelengthChromaticities(const py::array_t<double, py::array::c_style>& lambda,
                              const py::array& out) {
  const py::ssize_t n = lambda.size();
  double* xy = WritableDoubles(out, 2 * n);
  const double* in = lambda.data();
  RunInBlocks(n, 1, kColoursPerBlock, kMinRowsPerThread,
              [&](int, py::ssize_t begin, py::ssize_t end) {
                for (py::ssize_t i = begin; i < end; ++i) {
                  double x = 0;
                  double y = 0;
                  if (!xyzwsv::WavelengthChromaticity(in[i], x, y)) {
                    x = std::numeric_limits<double>::quiet_NaN();
                    y = x;
                  }
                  xy[2 * i] = x;
                  xy[2 * i + 1] = y;
                }
              });
}

// yV of each wavelength into out (flat, n); NaN where the engine gives -1 (no such hue).
void FullColourLuminances(const py::array_t<double, py::array::c_style>& lambda,
                          const py::array& out) {
  const py::ssize_t n = lambda.size();
  double* yV = WritableDoubles(out, n);
  const double* in = lambda.data();
  RunInBlocks(n, 1, kColoursPerBlock, kMinRowsPerThread,
              [&](int, py::ssize_t begin, py::ssize_t end) {
                for (py::ssize_t i = begin; i < end; ++i) {
                  const double value = xyzwsv::FullColourLuminanceAt(in[i]);
                  yV[i] = value < 0 ? std::numeric_limits<double>::quiet_NaN() : value;
                }
              });
}

// ---- Users' files: the very reading of xyzwsv-cli batch and spectrum ----------------------

xyzwsv::SeparatorChoice SeparatorChoiceOf(const std::string& word) {
  xyzwsv::SeparatorChoice choice = xyzwsv::SeparatorChoice::kRecognised;
  if (!word.empty() && !xyzwsv::ParseSeparatorChoice(word, choice)) {
    throw py::value_error("separator must be None, 'tab', 'comma' or 'semicolon', not " +
                          py::repr(py::str(word)).cast<std::string>());
  }
  return choice;
}

/*
 * A table of colours (or of a sensor's bands) as `xyzwsv-cli batch` reads it: the same
 * recognition of separator, leading lines and named columns. Returns the values (rows x 3
 * or bands, NaN for a missing value), the carried columns' names and texts, each row's line,
 * and the message of every malformed line (in English); a refused input raises ValueError.
 */
py::dict ReadTableText(const py::bytes& data, const std::string& sensorName,
                       const std::string& separator, const std::string& keep) {
  const SensorTable* sensor = nullptr;
  if (!sensorName.empty()) {
    sensor = xyzwsv::FindSensorTable(sensorName);
    if (sensor == nullptr) throw py::value_error("unknown sensor " + sensorName);
  }
  std::istringstream in{std::string(data)};
  xyzwsv::BatchInput input;
  input.in = &in;
  input.separatorChoice = SeparatorChoiceOf(separator);
  input.keep = keep;
  if (sensor != nullptr) {
    input.fieldsPerLine = sensor->bandCount;
    input.bandNm = std::span<const double>(sensor->bandNm, sensor->bandCount);
  }
  xyzwsv::StartBatchTable(input);
  if (const std::string refusal = xyzwsv::TableRefusalMessage(input, sensor, xyzwsv::Language::kEnglish); !refusal.empty()) {
    throw py::value_error(refusal);
  }
  std::vector<double> values;
  std::vector<std::int64_t> lines;
  std::vector<std::vector<std::string>> carried(input.columns.carried.size());
  std::vector<std::string> malformed;
  xyzwsv::BatchEntry entry;
  while (xyzwsv::ReadBatchEntry(input, entry) != xyzwsv::BatchEntryKind::kEnd) {
    if (entry.kind == xyzwsv::BatchEntryKind::kHeader) continue;
    lines.push_back(entry.lineNumber);
    const bool colour = entry.kind == xyzwsv::BatchEntryKind::kColour;
    for (int k = 0; k < input.fieldsPerLine; ++k) {
      values.push_back(colour ? entry.values[k] : std::numeric_limits<double>::quiet_NaN());
    }
    for (std::size_t c = 0; c < carried.size(); ++c) {
      carried[c].push_back(colour && c < entry.carried.size() ? entry.carried[c] : std::string());
    }
    malformed.push_back(colour ? std::string()
                               : xyzwsv::MalformedLineMessage(entry, sensor, input,
                                                                xyzwsv::Language::kEnglish));
  }
  if (in.bad()) throw py::value_error("the input could not be read");
  py::array_t<double> array(
      {static_cast<py::ssize_t>(lines.size()), static_cast<py::ssize_t>(input.fieldsPerLine)});
  std::copy(values.begin(), values.end(), array.mutable_data());
  py::dict result;
  result["values"] = array;
  result["lines"] = py::array_t<std::int64_t>(static_cast<py::ssize_t>(lines.size()), lines.data());
  result["carried_names"] = xyzwsv::OutputCarriedNames(input.columns.carriedNames, false);
  result["carried"] = carried;
  result["malformed"] = malformed;
  result["skipped_lines"] = input.skippedLines;
  result["table_found"] = input.tableFound;
  result["separator"] = input.separatorName;
  return result;
}

/*
 * A file of spectra as `xyzwsv-cli spectrum` reads it (CSV with the same recognition, or
 * CGATS): wavelengths, one row of values per spectrum, names. ValueError with the reason when
 * it is no table of spectra, or a value is no number.
 */
py::dict ReadSpectrumFileText(const py::bytes& data, const std::string& separator) {
  xyzwsv::SpectrumTable table;
  xyzwsv::SpectrumFileError error;
  std::istringstream in{std::string(data)};
  if (!xyzwsv::ReadSpectrumFile(in, table, error, SeparatorChoiceOf(separator))) {
    throw py::value_error(xyzwsv::SpectrumFileErrorMessage(error, xyzwsv::Language::kEnglish));
  }
  const auto count = static_cast<py::ssize_t>(table.wavelengths.size());
  py::array_t<double> values({static_cast<py::ssize_t>(table.spectra.size()), count});
  std::vector<std::string> names;
  double* p = values.mutable_data();
  for (const xyzwsv::SpectrumColumn& spectrum : table.spectra) {
    if (!spectrum.valid) {
      throw py::value_error(spectrum.name + ": " + xyzwsv::SpectrumBadValueMessage(spectrum, xyzwsv::Language::kEnglish));
    }
    names.push_back(spectrum.name);
    p = std::copy(spectrum.values.begin(), spectrum.values.end(), p);
  }
  py::dict result;
  result["wavelengths"] = py::array_t<double>(count, table.wavelengths.data());
  result["values"] = values;
  result["names"] = names;
  result["skipped_lines"] = table.skippedLines;
  result["separator"] = table.separatorName;
  return result;
}

// ---- uncertainty ---------------------------------------------------------------------------

// The numbers of one colour's uncertainty (colour_uncertainty.h), in the order of `scalars`
// and `codes` of uncertainty_fields(); the Python layer names them.
// The estimate's numbers, then one per field of uncertainty/uncertainty_fields.h (the batch
// columns' names).
constexpr const char* kEstimateScalars[] = {"x", "y", "lambda", "pe", "pc", "W", "S", "V", "alpha"};
constexpr const char* kUncertaintyCodes[] = {"valid",     "method",  "limit",
                                             "trials",    "fu_likely", "fu_set",
                                             "linear_agrees", "lambda_crosses_purple"};
constexpr std::size_t kUncertaintyScalarCount =
    std::size(kEstimateScalars) + xyzwsv::kUncertaintyFieldCount;
constexpr std::size_t kUncertaintyCodeCount = std::size(kUncertaintyCodes);

void WriteUncertainty(const xyzwsv::ColourUncertainty& r, bool valid, double* s,
                      std::int64_t* c, double* fu) {
  const Characterisation& e = r.estimate;
  const double estimate[] = {e.x, e.y, e.lambda, e.pe, e.pc, e.W, e.S, e.V, e.alpha};
  static_assert(std::size(estimate) == std::size(kEstimateScalars));
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  for (const double value : estimate) *s++ = valid ? value : kNaN;
  for (const xyzwsv::UncertaintyField& field : xyzwsv::kUncertaintyFields) {
    *s++ = valid ? r.*field.member : kNaN;
  }
  const std::int64_t codes[] = {valid ? 1 : 0,
                                static_cast<std::int64_t>(r.method),
                                static_cast<std::int64_t>(r.limit),
                                static_cast<std::int64_t>(r.trials),
                                r.fuLikely,
                                static_cast<std::int64_t>(r.fuSet),
                                r.linearAgrees,
                                r.lambdaArcCrossesBranches ? 1 : 0};
  static_assert(std::size(codes) == kUncertaintyCodeCount);
  std::copy(std::begin(codes), std::end(codes), c);
  for (int k = 0; k < xyzwsv::kFuClassSlots; ++k) fu[k] = valid ? r.fuProbability[k] : kNaN;
}

py::tuple UncertaintyFields() {
  py::list scalars, codes, limits;
  for (const char* name : kEstimateScalars) scalars.append(name);
  for (const xyzwsv::UncertaintyField& field : xyzwsv::kUncertaintyFields) scalars.append(field.name);
  for (const char* name : kUncertaintyCodes) codes.append(name);
  for (const auto& limit : xyzwsv::kLinearLimits) limits.append(limit.name);
  return py::make_tuple(scalars, codes, limits, xyzwsv::kFuClassSlots);
}

/*
 * The uncertainty of the rows of values (m, 3: X, Y, Z, or x, y, Y with `chromaticity`) with
 * covariances cov (m, 9, row-major 3 x 3), both C-contiguous float64, into scalars (m times the
 * scalar count), codes (int64, m times the code count) and fu (m times 22). Row i draws from
 * the stream (seed, rowIds[i]), its place in the whole input: the digits depend neither on the
 * threads nor on how the caller cut the array into blocks. A row whose covariance is no covariance is written as NaN with valid 0.
 */
py::tuple UncertaintyRows(const py::array& values, const py::array& cov, bool chromaticity,
                          int method, std::uint64_t trials, std::uint64_t seed,
                          const py::array& rowIds, const py::array& scalarsOut,
                          const py::array& codesOut, const py::array& fuOut, int threads,
                          const py::object& referenceObject, const py::object& budgetOut) {
  const ColourReference& reference = ReferenceOrDefault(referenceObject);
  CheckThreads(threads);
  if (method < 0 || method > 2) throw py::value_error("method: expected 0, 1 or 2");
  if (trials > xyzwsv::kMaxTrials) throw py::value_error("trials: too many");
  if (values.ndim() != 2 || values.shape(1) != 3 || !values.dtype().equal(py::dtype::of<double>()) ||
      !(values.flags() & py::array::c_style))
    throw py::value_error("values: expected a contiguous float64 array of shape (m, 3)");
  const py::ssize_t rows = values.shape(0);
  if (cov.ndim() != 2 || cov.shape(0) != rows || cov.shape(1) != 9 ||
      !cov.dtype().equal(py::dtype::of<double>()) || !(cov.flags() & py::array::c_style))
    throw py::value_error("cov: expected a contiguous float64 array of shape (m, 9)");
  if (rowIds.ndim() != 1 || rowIds.shape(0) != rows ||
      !rowIds.dtype().equal(py::dtype::of<std::int64_t>()) || !(rowIds.flags() & py::array::c_style))
    throw py::value_error("rows: expected a contiguous int64 array of shape (m,)");
  const auto* ids = static_cast<const std::int64_t*>(rowIds.data());
  const double* in = static_cast<const double*>(values.data());
  const double* covariances = static_cast<const double*>(cov.data());
  double* scalars = WritableDoubles(scalarsOut, rows * static_cast<py::ssize_t>(kUncertaintyScalarCount));
  auto* codes = static_cast<std::int64_t*>(WritableColumn(
      codesOut, py::dtype::of<std::int64_t>(), 0, rows * static_cast<py::ssize_t>(kUncertaintyCodeCount),
      "codes"));
  double* fu = WritableDoubles(fuOut, rows * xyzwsv::kFuClassSlots);
  // The budget, when asked for: each input alone (its variance, no correlation), the
  // standard uncertainty of each sensitive output, rows x 3 x kSensitiveOutputCount.
  constexpr py::ssize_t kBudgetWidth = 3 * xyzwsv::kSensitiveOutputCount;
  double* budget = budgetOut.is_none()
                       ? nullptr
                       : WritableDoubles(budgetOut.cast<py::array>(), rows * kBudgetWidth);
  const auto how = static_cast<xyzwsv::UncertaintyMethod>(method);
  // A Monte Carlo row takes up to seconds: one row per block keeps Ctrl-C quick.
  const py::ssize_t perBlock = how == xyzwsv::UncertaintyMethod::kLinear ? 256 : 1;
  const ThreadReport report = RunInBlocks(
      rows, threads, perBlock, 1, [&](int, py::ssize_t begin, py::ssize_t end) {
        for (py::ssize_t i = begin; i < end; ++i) {
          xyzwsv::Covariance3 covariance;
          for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) covariance[a][b] = covariances[9 * i + 3 * a + b];
          }
          xyzwsv::UncertaintyRequest request = xyzwsv::UncertaintyRequestFor(
              chromaticity ? xyzwsv::UncertaintyInput::kChromaticity
                           : xyzwsv::UncertaintyInput::kTristimulus,
              in + 3 * i, covariance);
          request.method = how;
          request.trials = trials;
          request.stream = {seed, static_cast<std::uint64_t>(ids[i])};
          request.reference = &reference;
          xyzwsv::ColourUncertainty result;
          bool valid = false;
          try {
            valid = xyzwsv::PropagateUncertainty(request, result);
          } catch (const std::bad_alloc&) {
            valid = false;  // the trials' storage: said as an invalid row, never thrown
          }
          WriteUncertainty(result, valid, scalars + i * kUncertaintyScalarCount,
                           codes + i * kUncertaintyCodeCount, fu + i * xyzwsv::kFuClassSlots);
          if (budget == nullptr) continue;
          for (int input = 0; input < 3; ++input) {
            xyzwsv::Covariance3 component = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
            component[input][input] = request.covariance[input][input];
            const auto u = valid ? xyzwsv::ComponentContribution(request, component)
                                 : std::array<double, xyzwsv::kSensitiveOutputCount>{};
            for (int k = 0; k < xyzwsv::kSensitiveOutputCount; ++k) {
              budget[i * kBudgetWidth + input * xyzwsv::kSensitiveOutputCount + k] =
                  valid ? u[k] : std::numeric_limits<double>::quiet_NaN();
            }
          }
        }
      });
  return py::make_tuple(report.planned, report.started);
}

/*
 * One spectrum's uncertainty: its X, Y, Z, their covariance (3 x 3) and each component's,
 * the packed numbers of uncertainty_rows for that colour (row 0 of the seed's stream) and the
 * budget (components x the sensitive outputs x, y, lambda, pe, pc, W, S, V, alpha). Each
 * component is (shift, u, column or None, multiplicative, correlation 0-3, harmonics,
 * length in nm). ValueError with the reason when the spectrum or a component cannot be used.
 */
py::tuple SpectrumUncertaintyRow(const py::array_t<double, py::array::c_style | py::array::forcecast>& nm,
                                 const py::array_t<double, py::array::c_style | py::array::forcecast>& values,
                                 bool emission, const py::list& components, int method,
                                 std::uint64_t trials, std::uint64_t seed) {
  if (nm.ndim() != 1 || values.ndim() != 1 || nm.shape(0) != values.shape(0))
    throw py::value_error("wavelengths and values: expected two 1-d arrays of one length");
  std::vector<xyzwsv::SpectrumErrorComponent> parts;
  for (const py::handle item : components) {
    const py::tuple t = item.cast<py::tuple>();
    xyzwsv::SpectrumErrorComponent c;
    c.wavelengthShift = t[0].cast<bool>();
    c.u = t[1].cast<double>();
    if (!t[2].is_none()) c.column = t[2].cast<std::vector<double>>();
    c.multiplicative = t[3].cast<bool>();
    const int correlation = t[4].cast<int>();
    if (correlation < 0 || correlation > 3) throw py::value_error("correlation: expected 0 to 3");
    c.correlation = static_cast<xyzwsv::SpectrumErrorCorrelation>(correlation);
    c.harmonics = t[5].cast<int>();
    c.lengthNm = t[6].cast<double>();
    parts.push_back(std::move(c));
  }
  const auto kind = emission ? xyzwsv::SpectrumKind::kEmission : xyzwsv::SpectrumKind::kReflectance;
  xyzwsv::SpectrumCovariance s;
  {
    py::gil_scoped_release release;
    s = xyzwsv::SpectrumTristimulusCovariance(nm.data(), values.data(),
                                              static_cast<std::size_t>(nm.shape(0)), kind, parts);
  }
  switch (s.error) {
    case xyzwsv::SpectrumCovarianceError::kNone:
      break;
    case xyzwsv::SpectrumCovarianceError::kSpectrum:
      throw py::value_error("the spectrum cannot be used (see spectrum_to_xyz)");
    case xyzwsv::SpectrumCovarianceError::kColumnLength:
      throw py::value_error("a component's column has another length than the spectrum");
    case xyzwsv::SpectrumCovarianceError::kBadComponent:
      throw py::value_error("a component's u must be finite and >= 0, harmonics >= 1, length > 0");
    case xyzwsv::SpectrumCovarianceError::kShiftOutOfRange:
      throw py::value_error("the shifted wavelengths leave 300 to 1000 nm");
  }
  xyzwsv::UncertaintyRequest request =
      xyzwsv::UncertaintyRequestFor(xyzwsv::UncertaintyInput::kTristimulus, s.xyz, s.total.c);
  request.method = static_cast<xyzwsv::UncertaintyMethod>(method);
  request.trials = trials;
  request.stream = {seed, 0};
  xyzwsv::ColourUncertainty result;
  std::vector<double> packed(kUncertaintyScalarCount + kUncertaintyCodeCount + xyzwsv::kFuClassSlots);
  std::vector<std::int64_t> codes(kUncertaintyCodeCount);
  py::array_t<double> budget({static_cast<py::ssize_t>(parts.size()),
                              static_cast<py::ssize_t>(xyzwsv::kSensitiveOutputCount)});
  {
    py::gil_scoped_release release;
    const bool valid = xyzwsv::PropagateUncertainty(request, result);
    WriteUncertainty(result, valid, packed.data(), codes.data(),
                     packed.data() + kUncertaintyScalarCount + kUncertaintyCodeCount);
    for (std::size_t k = 0; k < kUncertaintyCodeCount; ++k)
      packed[kUncertaintyScalarCount + k] = static_cast<double>(codes[k]);
  }
  auto b = budget.mutable_unchecked<2>();
  for (std::size_t c = 0; c < parts.size(); ++c) {
    xyzwsv::Covariance3 component;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) component[i][j] = s.components[c].c[i][j];
    const auto u = xyzwsv::ComponentContribution(request, component);
    for (int k = 0; k < xyzwsv::kSensitiveOutputCount; ++k) b(c, k) = u[k];
  }
  py::array_t<double> xyz(3), cov({3, 3}), covs({static_cast<py::ssize_t>(parts.size()), py::ssize_t{3}, py::ssize_t{3}});
  for (int i = 0; i < 3; ++i) {
    xyz.mutable_at(i) = s.xyz[i];
    for (int j = 0; j < 3; ++j) {
      cov.mutable_at(i, j) = s.total.c[i][j];
      for (std::size_t c = 0; c < parts.size(); ++c) covs.mutable_at(c, i, j) = s.components[c].c[i][j];
    }
  }
  py::array_t<double> row(static_cast<py::ssize_t>(packed.size()));
  std::copy(packed.begin(), packed.end(), row.mutable_data());
  return py::make_tuple(xyz, cov, covs, row, budget);
}

}  // namespace

PYBIND11_MODULE(_engine, m) {
  m.doc() = "Compiled core of xyzwsv; use the functions of the xyzwsv package.";
  // The locus arrays are filled once, before any lookup, as at the program's start.
  xyzwsv::LoadSpectralLocus();

  py::class_<ColourReference>(m, "ColourReference")
      .def(py::init(&MakeReference), py::arg("observer"), py::arg("white"))
      .def_property_readonly("observer",
                             [](const ColourReference& r) { return static_cast<int>(r.observer); })
      .def_property_readonly("white", &WhiteOf)
      .def_property_readonly("white_x", &ColourReference::WhiteX)
      .def_property_readonly("white_y", &ColourReference::WhiteY)
      .def_property_readonly("white_text", &xyzwsv::WhitePointText)
      .def_property_readonly("is_default", &xyzwsv::IsDefaultColourReference)
      .def(py::pickle(
          [](const ColourReference& r) {
            return py::make_tuple(static_cast<int>(r.observer), WhiteOf(r));
          },
          [](const py::tuple& state) {
            if (state.size() != 2) throw py::value_error("ColourReference: bad state");
            return MakeReference(state[0].cast<int>(), state[1]);
          }));
  m.def("characterise_rows", &CharacteriseRows, py::arg("xyz"), py::arg("first"),
        py::arg("columns"), py::arg("threads"), py::arg("raw"), py::arg("sensor") = py::none(),
        py::arg("bands") = false, py::arg("reference") = py::none(),
        py::arg("light_source") = false);
  m.def("contents_rows", &ContentsRows, py::arg("lam"), py::arg("W"), py::arg("S"), py::arg("out"),
        py::arg("codes"), py::arg("threads"));
  m.def("designation_texts", &DesignationTexts, py::arg("ok"), py::arg("message"), py::arg("W"),
        py::arg("S"), py::arg("lam"), py::arg("yV"), py::arg("V"));
  m.def("hue_page", &HuePageOf, py::arg("lam"), py::arg("step"));
  m.def("sensors", &Sensors);
  // The wavelength a band's label names (NaN: none), by batch --sensor's rule for a header.
  m.def(
      "band_wavelength",
      [](std::string_view label) {
        return xyzwsv::BandNameWavelength(label).value_or(std::numeric_limits<double>::quiet_NaN());
      },
      py::arg("label"));
  m.attr("BAND_TOLERANCE_NM") = xyzwsv::kBandToleranceNm;
  m.def("sensor_xyz_rows", &SensorXyzRows, py::arg("rrs"), py::arg("sensor"), py::arg("out"),
        py::arg("threads"));
  m.def("spectrum_xyz_rows", &SpectrumXyzRows, py::arg("wavelengths"), py::arg("values"),
        py::arg("emission"), py::arg("out"), py::arg("threads"), py::arg("observer") = 2,
        py::arg("illuminant") = "E");
  m.def("white_points", &WhitePoints);
  m.def("illuminants", &Illuminants);
  m.def("illuminant_white", &IlluminantWhite, py::arg("illuminant"), py::arg("observer"));
  m.def("messages", &Messages);
  m.def("fields", &Fields);
  m.def("fu_colours", &ForelUleColours);
  m.def("report", &Report, py::arg("x"), py::arg("y"), py::arg("z"),
        py::arg("reference") = py::none());
  m.def("reference_tests", &ReferenceTests);
  m.def("wavelength_chromaticities", &WavelengthChromaticities, py::arg("lam"), py::arg("out"));
  m.def("full_colour_luminances", &FullColourLuminances, py::arg("lam"), py::arg("out"));
  m.def("read_table", &ReadTableText, py::arg("data"), py::arg("sensor"), py::arg("separator"),
        py::arg("keep"));
  m.def("read_spectrum", &ReadSpectrumFileText, py::arg("data"), py::arg("separator"));
  m.def("uncertainty_fields", &UncertaintyFields);
  m.def("uncertainty_rows", &UncertaintyRows, py::arg("values"), py::arg("cov"),
        py::arg("chromaticity"), py::arg("method"), py::arg("trials"), py::arg("seed"),
        py::arg("rows"), py::arg("scalars"), py::arg("codes"), py::arg("fu"),
        py::arg("threads"), py::arg("reference") = py::none(), py::arg("budget") = py::none());
  m.def("spectrum_uncertainty_row", &SpectrumUncertaintyRow, py::arg("wavelengths"),
        py::arg("values"), py::arg("emission"), py::arg("components"), py::arg("method"),
        py::arg("trials"), py::arg("seed"));
}
