// The compiled core of the Python package: the project's own characterisation, reports and
// locus lookups on NumPy buffers. The Python layer (__init__.py) checks shapes and types,
// allocates the result arrays and hands them here block by block; this file only loops.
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
#include <iterator>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "colorimetry/characterisation.h"
#include "colorimetry/forel_ule_tables.h"
#include "colorimetry/full_colour_luminance.h"
#include "colorimetry/outcome.h"
#include "colorimetry/sensor_route.h"
#include "colorimetry/spectral_locus.h"
#include "colorimetry/spectrum_tristimulus.h"
#include "reports/characterisation_report.h"
#include "reports/output_list.h"
#include "reports/reference_tests.h"
#include "reports/result_fields.h"

namespace py = pybind11;

namespace {

using xyzwsv::Characterisation;

// ---- outcomes and result fields ------------------------------------------------------------
// A row's message is its outcome code (colorimetry/outcome.h), one byte; the fields are those
// of reports/result_fields.h after the input columns X, Y, Z (a caller has its own input).

using xyzwsv::FieldKind;
using xyzwsv::Outcome;
using xyzwsv::ResultField;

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

// ---- argument checks -----------------------------------------------------------------------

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

// The sensor of a name, or null for None; an unknown name is a ValueError naming the known.
const xyzwsv::SensorTable* SensorOrNull(const py::object& name) {
  if (name.is_none()) return nullptr;
  if (!py::isinstance<py::str>(name)) throw py::type_error("sensor: expected a name or None");
  const std::string text = name.cast<std::string>();
  if (const xyzwsv::SensorTable* sensor = xyzwsv::FindSensorTable(text)) return sensor;
  std::string known;
  for (int i = 0; i < xyzwsv::kSensorTableCount; ++i) {
    known += (i == 0 ? "" : ", ") + std::string(xyzwsv::kSensorTables[i].name);
  }
  throw py::value_error("unknown sensor '" + text + "'; the sensors are " + known);
}

// A two-dimensional float64 or float32 array of `width` columns, any strides.
bool CheckRowsOf(const py::array& a, py::ssize_t width, const char* what) {
  const bool isDouble = a.dtype().equal(py::dtype::of<double>());
  if (!isDouble && !a.dtype().equal(py::dtype::of<float>()))
    throw py::type_error(std::string(what) + ": expected dtype float64 or float32");
  if (a.ndim() != 2 || a.shape(1) != width)
    throw py::value_error(std::string(what) + ": expected shape (m, " + std::to_string(width) +
                          ")");
  return isDouble;
}

// ---- the loop ------------------------------------------------------------------------------

// Where a block's results go: one pointer per field, null for a field not asked for.
struct Outputs {
  void* column[kFieldCount];
};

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

/*
 * Rows begin .. end - 1 of the input into the output rows first + begin ... Each value is the
 * field of the record that Characterise fills for that row, bit for bit. The default results
 * then mark what the engine leaves undefined as NaN, by the field's rule and the row's code;
 * raw results keep the record. A NaN input component is a missing value: its own code and
 * ok 0 in both; raw results still carry the engine's record for it. With a sensor, the X, Y, Z
 * came from its bands: alpha is the sensor's corrected hue angle and fu its class.
 */
template <typename Element>
void CharacteriseRange(const Input<Element>& in, const Outputs& out, py::ssize_t first,
                       py::ssize_t begin, py::ssize_t end, bool raw,
                       const xyzwsv::SensorTable* sensor) {
  Characterisation rec;
  for (py::ssize_t r = begin; r < end; ++r) {
    const double X = in.At(r, 0);
    const double Y = in.At(r, 1);
    const double Z = in.At(r, 2);
    const bool missing = std::isnan(X) || std::isnan(Y) || std::isnan(Z);
    if (raw || !missing) {  // a missing value needs the engine only for the raw record
      if (sensor == nullptr) {
        xyzwsv::Characterise(X, Y, Z, rec);
      } else {
        xyzwsv::CharacteriseSensorColour(*sensor, X, Y, Z, rec);
      }
    }
    const Outcome outcome = missing ? Outcome::kMissingValue : rec.outcome;
    const bool ok = !missing && rec.ok != 0;
    const bool valid = raw || !missing;  // rec holds this row's record
    const bool hasHue = ok && xyzwsv::HasHue(rec);
    const py::ssize_t i = first + r;
    const RowState state{ok, valid, hasHue, raw, outcome};
    WriteRow(rec, state, out, i, std::make_index_sequence<kFieldCount>{});
  }
}

// Most threads one call starts, and fewest rows worth a thread of their own.
constexpr int kMaxThreads = 256;
constexpr py::ssize_t kMinRowsPerThread = 4096;
// A spectrum costs about as much as a hundred colours (its interpolation onto 471 grid points
// and three sums over them), so fewer of them are worth a thread.
constexpr py::ssize_t kMinSpectraPerThread = 32;

struct ThreadReport {
  int planned;
  int started;
};

/*
 * Runs work(begin, end) over 0 .. rows - 1 in up to `threads` contiguous parts, one per
 * thread, the calling thread taking the first. A thread that cannot be started (the system's
 * limit on threads or memory) is no failure: its part runs on the calling thread. Every row is
 * computed by itself, so the results do not depend on the split.
 */
template <typename Work>
ThreadReport RunInParts(py::ssize_t rows, int threads, const Work& work,
                        py::ssize_t minRowsPerThread = kMinRowsPerThread) {
  const py::ssize_t byRows = std::max<py::ssize_t>(1, rows / minRowsPerThread);
  const int parts = static_cast<int>(std::min<py::ssize_t>({threads, kMaxThreads, byRows}));
  auto begin = [&](int part) {
    return rows / parts * part + std::min<py::ssize_t>(part, rows % parts);
  };
  std::vector<std::thread> started;
  started.reserve(static_cast<std::size_t>(parts) - 1);
  int part = 1;
  for (; part < parts; ++part) {
    try {
      started.emplace_back(work, begin(part), begin(part + 1));
    } catch (const std::system_error&) {
      break;
    }
  }
  const int startedThreads = static_cast<int>(started.size()) + 1;
  work(begin(0), begin(1));
  for (; part < parts; ++part) work(begin(part), begin(part + 1));
  for (std::thread& t : started) t.join();
  return {parts, startedThreads};
}

template <typename Element>
ThreadReport RunRows(const py::array& xyz, const Outputs& out, py::ssize_t first, int threads,
                     bool raw, const xyzwsv::SensorTable* sensor) {
  const Input<Element> in{static_cast<const char*>(xyz.data()), xyz.strides(0), xyz.strides(1)};
  ThreadReport report{};
  {
    py::gil_scoped_release release;
    // A row allocates nothing, so nothing can escape a thread.
    report = RunInParts(xyz.shape(0), threads, [&](py::ssize_t begin, py::ssize_t end) {
      CharacteriseRange(in, out, first, begin, end, raw, sensor);
    });
  }
  return report;
}

/*
 * Characterises the rows of xyz (float64 or float32, shape (m, 3), any strides) into rows
 * first .. first + m - 1 of the result columns: a sequence of one entry per field (in the order
 * of fields()), each a one-dimensional contiguous writable array of the field's dtype (bool,
 * float64, uint8 codes and classes) or None for a field not wanted; sensorName None or the
 * sensor whose bands gave the X, Y, Z. Returns (parts planned, threads that
 * ran); fewer threads than parts means the system refused some.
 */
py::tuple CharacteriseRows(const py::array& xyz, py::ssize_t first, const py::sequence& columns,
                           int threads, bool raw, const py::object& sensorName) {
  const xyzwsv::SensorTable* sensor = SensorOrNull(sensorName);
  const bool isDouble = xyz.dtype().equal(py::dtype::of<double>());
  if (!isDouble && !xyz.dtype().equal(py::dtype::of<float>()))
    throw py::type_error("xyz: expected dtype float64 or float32");
  if (xyz.ndim() != 2 || xyz.shape(1) != 3) throw py::value_error("xyz: expected shape (m, 3)");
  if (static_cast<std::size_t>(py::len(columns)) != kFieldCount)
    throw py::value_error("columns: expected one entry per field");
  if (threads < 1) throw py::value_error("threads: expected at least 1");
  const py::ssize_t rows = xyz.shape(0);

  Outputs out{};
  for (std::size_t f = 0; f < kFieldCount; ++f) {
    py::object column = columns[f];
    if (column.is_none()) continue;
    if (!py::isinstance<py::array>(column))
      throw py::type_error(std::string(FieldAt(f).key) + ": expected a NumPy array or None");
    const py::dtype dtype = FieldAt(f).kind == FieldKind::kReal   ? py::dtype::of<double>()
                            : FieldAt(f).kind == FieldKind::kFlag ? py::dtype::of<bool>()
                                                                  : py::dtype::of<std::uint8_t>();
    out.column[f] = WritableColumn(column.cast<py::array>(), dtype, first, rows, FieldAt(f).key);
  }
  const ThreadReport report = isDouble ? RunRows<double>(xyz, out, first, threads, raw, sensor)
                                       : RunRows<float>(xyz, out, first, threads, raw, sensor);
  return py::make_tuple(report.planned, report.started);
}

// ---- the sensor route ----------------------------------------------------------------------

template <typename Element>
void SensorXyzRange(const Input<Element>& in, const xyzwsv::SensorTable& sensor, double* xyz,
                    py::ssize_t begin, py::ssize_t end) {
  double bands[xyzwsv::kMaxSensorBands];
  for (py::ssize_t r = begin; r < end; ++r) {
    for (int b = 0; b < sensor.bandCount; ++b) bands[b] = in.At(r, b);
    xyzwsv::SensorXyz(sensor, bands, xyz + 3 * r);
  }
}

/*
 * X, Y, Z of the rows of rrs (shape (m, bands of the sensor), float64 or float32, any strides)
 * into out (flat, 3 m, float64), by the sensor's band weights (sensor_route.h), the same sums
 * in the same order as xyzwsv-cli batch --sensor. A NaN reflectance gives NaN sums.
 */
void SensorXyzRows(const py::array& rrs, const py::str& sensorName, const py::array& out,
                   int threads) {
  const xyzwsv::SensorTable* sensor = SensorOrNull(sensorName);
  const bool isDouble = CheckRowsOf(rrs, sensor->bandCount, "rrs");
  if (threads < 1) throw py::value_error("threads: expected at least 1");
  const py::ssize_t rows = rrs.shape(0);
  double* xyz =
      static_cast<double*>(WritableColumn(out, py::dtype::of<double>(), 0, 3 * rows, "out"));
  const char* base = static_cast<const char*>(rrs.data());
  const Input<double> doubles{base, rrs.strides(0), rrs.strides(1)};
  const Input<float> floats{base, rrs.strides(0), rrs.strides(1)};
  py::gil_scoped_release release;
  RunInParts(rows, threads, [&](py::ssize_t begin, py::ssize_t end) {
    if (isDouble) {
      SensorXyzRange(doubles, *sensor, xyz, begin, end);
    } else {
      SensorXyzRange(floats, *sensor, xyz, begin, end);
    }
  });
}

py::list Sensors() {
  py::list list;
  for (int i = 0; i < xyzwsv::kSensorTableCount; ++i) {
    const xyzwsv::SensorTable& sensor = xyzwsv::kSensorTables[i];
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

// What the spectra of one part of the rows gave besides their X, Y, Z.
struct SpectrumTally {
  py::ssize_t percentLike = 0;     // factors whose values are mostly above 1.5
  py::ssize_t noLuminance = 0;     // light sources with sum S ybar <= 0
  py::ssize_t firstInfinite = -1;  // first row with an infinite value
  py::ssize_t infiniteSample = -1;
};

template <typename Element>
void SpectrumXyzRange(const Input<Element>& in, const xyzwsv::SpectrumSampling& sampling,
                      xyzwsv::SpectrumKind kind, double* xyz, py::ssize_t begin, py::ssize_t end,
                      SpectrumTally& tally) {
  const py::ssize_t n = static_cast<py::ssize_t>(sampling.count);
  std::vector<double> values(sampling.count);
  xyzwsv::SpectrumXyz result;
  for (py::ssize_t r = begin; r < end; ++r) {
    for (py::ssize_t k = 0; k < n; ++k) values[k] = in.At(r, static_cast<int>(k));
    xyzwsv::SpectrumToXyz(sampling, values.data(), kind, result);
    if (result.error == xyzwsv::SpectrumError::kValueNotFinite && tally.firstInfinite < 0) {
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
    xyz[3 * r] = result.X;  // NaN when the spectrum could not be used
    xyz[3 * r + 1] = result.Y;
    xyz[3 * r + 2] = result.Z;
  }
}

/*
 * X, Y, Z of the rows of values (shape (m, n), float64 or float32, any strides), each a
 * spectrum sampled at the n wavelengths nm, into out (flat, 3 m, float64): the function that
 * xyzwsv-cli spectrum calls, with the wavelengths prepared once for all rows. Wavelengths that
 * cannot be used are a ValueError. Returns (parts, threads that ran, rows that look like
 * percent, light sources without luminance, first row with an infinite value or -1, its
 * sample).
 */
py::tuple SpectrumXyzRows(const py::array_t<double, py::array::c_style>& nm,
                          const py::array& values, bool emission, const py::array& out,
                          int threads) {
  if (nm.ndim() != 1) throw py::value_error("wavelengths: expected one dimension");
  if (threads < 1) throw py::value_error("threads: expected at least 1");
  xyzwsv::SpectrumSampling sampling;
  if (!xyzwsv::PrepareSpectrumSampling(nm.data(), static_cast<std::size_t>(nm.size()), sampling))
    throw py::value_error(SamplingErrorText(sampling, nm.data()));
  const bool isDouble = CheckRowsOf(values, nm.size(), "values");
  const py::ssize_t rows = values.shape(0);
  double* xyz =
      static_cast<double*>(WritableColumn(out, py::dtype::of<double>(), 0, 3 * rows, "out"));
  const char* base = static_cast<const char*>(values.data());
  const Input<double> doubles{base, values.strides(0), values.strides(1)};
  const Input<float> floats{base, values.strides(0), values.strides(1)};
  const xyzwsv::SpectrumKind kind =
      emission ? xyzwsv::SpectrumKind::kEmission : xyzwsv::SpectrumKind::kReflectance;
  std::vector<SpectrumTally> tallies(kMaxThreads);
  std::atomic<int> nextPart{0};
  std::atomic<bool> outOfMemory{false};
  ThreadReport report{};
  {
    py::gil_scoped_release release;
    report = RunInParts(
        rows, threads,
        [&](py::ssize_t begin, py::ssize_t end) {
          SpectrumTally& tally = tallies[static_cast<std::size_t>(nextPart++)];
          try {
            if (isDouble) {
              SpectrumXyzRange(doubles, sampling, kind, xyz, begin, end, tally);
            } else {
              SpectrumXyzRange(floats, sampling, kind, xyz, begin, end, tally);
            }
          } catch (const std::bad_alloc&) {
            outOfMemory = true;
          }
        },
        kMinSpectraPerThread);
  }
  if (outOfMemory) throw std::bad_alloc();
  SpectrumTally total;
  for (const SpectrumTally& t : tallies) {
    total.percentLike += t.percentLike;
    total.noLuminance += t.noLuminance;
    if (t.firstInfinite >= 0 &&
        (total.firstInfinite < 0 || t.firstInfinite < total.firstInfinite)) {
      total.firstInfinite = t.firstInfinite;
      total.infiniteSample = t.infiniteSample;
    }
  }
  return py::make_tuple(report.planned, report.started, total.percentLike, total.noLuminance,
                        total.firstInfinite, total.infiniteSample);
}

py::list Messages() {
  py::list list;
  for (const xyzwsv::OutcomeEntry& m : xyzwsv::kOutcomes) {
    list.append(py::make_tuple(m.name, m.text, m.code != Outcome::kAchromatic));
  }
  return list;
}

py::list Fields() {
  py::list list;
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    const ResultField& f = FieldAt(i);
    const char* kind = f.kind == FieldKind::kReal    ? "real"
                       : f.kind == FieldKind::kFlag  ? "flag"
                       : f.kind == FieldKind::kWhole ? "class"
                                                     : "message";
    list.append(py::make_tuple(f.key, kind, f.column, f.units, f.longName));
  }
  return list;
}

std::vector<std::string> Report(const std::string& x, const std::string& y, const std::string& z) {
  xyzwsv::CollectedLines lines;
  xyzwsv::OutputList output = xyzwsv::CollectInto(lines);
  xyzwsv::ShowCharacterisation(output, x, y, z);
  return lines.lines;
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
  double* xy = static_cast<double*>(WritableColumn(out, py::dtype::of<double>(), 0, 2 * n, "out"));
  const double* in = lambda.data();
  py::gil_scoped_release release;
  for (py::ssize_t i = 0; i < n; ++i) {
    double x = 0;
    double y = 0;
    if (!xyzwsv::WavelengthChromaticity(in[i], x, y)) {
      x = std::numeric_limits<double>::quiet_NaN();
      y = x;
    }
    xy[2 * i] = x;
    xy[2 * i + 1] = y;
  }
}

// yV of each wavelength into out (flat, n); NaN where the engine gives -1 (no such hue).
void FullColourLuminances(const py::array_t<double, py::array::c_style>& lambda,
                          const py::array& out) {
  const py::ssize_t n = lambda.size();
  double* yV = static_cast<double*>(WritableColumn(out, py::dtype::of<double>(), 0, n, "out"));
  const double* in = lambda.data();
  py::gil_scoped_release release;
  for (py::ssize_t i = 0; i < n; ++i) {
    const double value = xyzwsv::FullColourLuminanceAt(in[i]);
    yV[i] = value < 0 ? std::numeric_limits<double>::quiet_NaN() : value;
  }
}

}  // namespace

PYBIND11_MODULE(_engine, m) {
  m.doc() = "Compiled core of xyzwsv; use the functions of the xyzwsv package.";
  // The locus arrays are filled once, before any lookup, as at the program's start.
  xyzwsv::LoadSpectralLocus();

  m.def("characterise_rows", &CharacteriseRows, py::arg("xyz"), py::arg("first"),
        py::arg("columns"), py::arg("threads"), py::arg("raw"), py::arg("sensor") = py::none());
  m.def("sensors", &Sensors);
  m.def("sensor_xyz_rows", &SensorXyzRows, py::arg("rrs"), py::arg("sensor"), py::arg("out"),
        py::arg("threads"));
  m.def("spectrum_xyz_rows", &SpectrumXyzRows, py::arg("wavelengths"), py::arg("values"),
        py::arg("emission"), py::arg("out"), py::arg("threads"));
  m.def("messages", &Messages);
  m.def("fields", &Fields);
  m.def("report", &Report, py::arg("x"), py::arg("y"), py::arg("z"));
  m.def("reference_tests", &ReferenceTests);
  m.def("wavelength_chromaticities", &WavelengthChromaticities, py::arg("lam"), py::arg("out"));
  m.def("full_colour_luminances", &FullColourLuminances, py::arg("lam"), py::arg("out"));
}
