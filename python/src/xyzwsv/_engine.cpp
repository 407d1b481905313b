// The compiled core of the Python package: the project's own characterisation, reports and
// locus lookups on NumPy buffers. The Python layer (__init__.py) checks shapes and types,
// allocates the result arrays and hands them here block by block; this file only loops.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "colorimetry/characterisation.h"
#include "colorimetry/full_colour_luminance.h"
#include "colorimetry/spectral_locus.h"
#include "reports/characterisation_report.h"
#include "reports/output_list.h"
#include "reports/reference_tests.h"

namespace py = pybind11;

namespace {

// Every text Characterise can leave in its message, in code order. The Python layer turns
// the codes into an object array of these few str objects, so a million rows share them.
const char* const kMessages[] = {
    "",
    xyzwsv::kMessageInvalidInput,
    xyzwsv::kMessageZeroY,
    xyzwsv::kMessageNoIntersection,
    xyzwsv::kMessageAchromatic,
    xyzwsv::kMessageOutsideObjectColours,
    xyzwsv::kMessageNotComputable,
};
constexpr std::uint8_t kMessageCount = sizeof kMessages / sizeof kMessages[0];

std::uint8_t MessageCode(const std::string& message) {
  for (std::uint8_t code = 0; code < kMessageCount; ++code) {
    if (message == kMessages[code]) return code;
  }
  return kMessageCount;  // not a known text: reported after the loop
}

// The order of the result arrays that characterise_rows fills: the float64 columns (kX to
// kPc), the two bool columns, then the uint8 message codes.
enum Column : std::size_t {
  kX,
  kY,
  kLambda,
  kEdgeX,
  kEdgeY,
  kYS,
  kYV,
  kW,
  kS,
  kV,
  kPe,
  kPc,
  kOk,
  kPurple,
  kMessage,
  kColumnCount
};

void* WritableColumn(const py::array& column, const py::dtype& dtype, py::ssize_t rows,
                     const char* what) {
  if (!column.dtype().equal(dtype))
    throw std::invalid_argument(std::string(what) + ": wrong dtype");
  if (column.ndim() != 1 || column.shape(0) < rows)
    throw std::invalid_argument(std::string(what) + ": too short");
  if (!(column.flags() & py::array::c_style) || !column.writeable())
    throw std::invalid_argument(std::string(what) + ": not a writable contiguous array");
  return const_cast<void*>(column.data());
}

/*
 * Characterises the rows of xyz (float64, shape (m, 3), any strides) into the result
 * columns at positions start .. start + m - 1. Each element is exactly the field of the
 * Characterisation record that Characterise fills for that row: the same function, the
 * same floating-point flags, no conversion in between.
 */
void CharacteriseRows(const py::array& xyz, py::ssize_t start, const py::tuple& columns) {
  if (!xyz.dtype().equal(py::dtype::of<double>()) || xyz.ndim() != 2 || xyz.shape(1) != 3)
    throw std::invalid_argument("xyz must be a float64 array of shape (m, 3)");
  if (columns.size() != kColumnCount) throw std::invalid_argument("wrong number of result columns");
  const py::ssize_t rows = xyz.shape(0);
  if (start < 0) throw std::invalid_argument("negative start");
  const py::ssize_t end = start + rows;

  double* real[kOk];
  for (std::size_t c = 0; c < kOk; ++c) {
    real[c] = static_cast<double*>(
        WritableColumn(columns[c].cast<py::array>(), py::dtype::of<double>(), end, "column"));
  }
  bool* ok = static_cast<bool*>(
      WritableColumn(columns[kOk].cast<py::array>(), py::dtype::of<bool>(), end, "ok"));
  bool* purple = static_cast<bool*>(
      WritableColumn(columns[kPurple].cast<py::array>(), py::dtype::of<bool>(), end, "purple"));
  std::uint8_t* message = static_cast<std::uint8_t*>(WritableColumn(
      columns[kMessage].cast<py::array>(), py::dtype::of<std::uint8_t>(), end, "message"));

  const char* base = static_cast<const char*>(xyz.data());
  const py::ssize_t rowStride = xyz.strides(0);
  const py::ssize_t componentStride = xyz.strides(1);
  bool unknownMessage = false;
  {
    py::gil_scoped_release release;
    xyzwsv::Characterisation rec;
    for (py::ssize_t r = 0; r < rows; ++r) {
      const char* row = base + r * rowStride;
      double X, Y, Z;
      std::memcpy(&X, row, sizeof X);
      std::memcpy(&Y, row + componentStride, sizeof Y);
      std::memcpy(&Z, row + 2 * componentStride, sizeof Z);
      xyzwsv::Characterise(X, Y, Z, rec);
      const py::ssize_t i = start + r;
      real[kX][i] = rec.x;
      real[kY][i] = rec.y;
      real[kLambda][i] = rec.lambda;
      real[kEdgeX][i] = rec.edgeX;
      real[kEdgeY][i] = rec.edgeY;
      real[kYS][i] = rec.yS;
      real[kYV][i] = rec.yV;
      real[kW][i] = rec.W;
      real[kS][i] = rec.S;
      real[kV][i] = rec.V;
      real[kPe][i] = rec.pe;
      real[kPc][i] = rec.pc;
      ok[i] = rec.ok != 0;
      purple[i] = rec.purple != 0;
      message[i] = MessageCode(rec.message);
      if (message[i] == kMessageCount) unknownMessage = true;
    }
  }
  if (unknownMessage) throw std::logic_error("Characterise left a message without a code");
}

std::vector<std::string> Messages() {
  return std::vector<std::string>(std::begin(kMessages), std::end(kMessages));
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
  double* xy = static_cast<double*>(WritableColumn(out, py::dtype::of<double>(), 2 * n, "out"));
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
  double* yV = static_cast<double*>(WritableColumn(out, py::dtype::of<double>(), n, "out"));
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

  m.def("characterise_rows", &CharacteriseRows, py::arg("xyz"), py::arg("start"),
        py::arg("columns"));
  m.def("messages", &Messages);
  m.def("report", &Report, py::arg("x"), py::arg("y"), py::arg("z"));
  m.def("reference_tests", &ReferenceTests);
  m.def("wavelength_chromaticities", &WavelengthChromaticities, py::arg("lam"), py::arg("out"));
  m.def("full_colour_luminances", &FullColourLuminances, py::arg("lam"), py::arg("out"));
}
