// The batch characterisation written the plain way, as the yardstick of
// bench/batch_versus_plain.sh: every step as the colour science states it, with no index, no shared
// work and no custom number text. For each line "X;Y;Z" (or "X,Y,Z"; decimal commas in semicolon
// rows; a first line without digits is a header) it writes the row of xyzwsv-cli batch:
// X,Y,Z,ok,x,y,lambda,purple,edgeX,edgeY,yS,yV,W,S,V,pe,pc,alpha,fu,message, numbers in their
// shortest text. The hue angle alone comes from the engine (xyzwsv::HueAngleDegrees): a library
// atan2 differs from it in the last bits; its Forel-Ule class is looked up plainly here.
// It reads well-formed files only (no quoting, no malformed-line messages).
//
// Usage: xyzwsv-plain-batch FILE > rows.csv
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "colorimetry/forel_ule.h"
#include "colorimetry/forel_ule_tables.h"
#include "colorimetry/spectral_locus.h"

namespace {

constexpr double kE = 0.3333333333333333;  // the white point E, x = y = 1/3

double LocusXPlain[401];
double LocusYPlain[401];

struct Hit {
  double wavelength = 0, x = 0, y = 0, distance = 0;
  std::int64_t onPurpleLine = 0;
};

// The ray from E in direction (a, b) against all 401 segments of the closed boundary, the
// nearest qualifying one kept (a strictly smaller distance replaces it).
bool FindBoundaryHit(double a, double b, Hit& hit) {
  const double len = std::sqrt(a * a + b * b);
  if (len < 1e-12) return false;
  a = a / len;
  b = b / len;
  double best = 1e30;
  bool found = false;
  for (int i = 0; i <= 400; ++i) {
    const int n = i <= 399 ? i + 1 : 0;
    const double dx = LocusXPlain[n] - LocusXPlain[i];
    const double dy = LocusYPlain[n] - LocusYPlain[i];
    const double den = a * dy - b * dx;
    if (!(std::fabs(den) > 1e-15)) continue;
    const double ex = LocusXPlain[i] - kE;
    const double ey = LocusYPlain[i] - kE;
    const double r = (dy * ex - dx * ey) / den;
    if (!(r > 0)) continue;
    const double t = (ex * b - ey * a) / den;
    if (t < -1e-12 || t > 1.000000000001) continue;
    if (!(r < best)) continue;
    hit.distance = r;
    hit.x = dx * t + LocusXPlain[i];
    hit.y = dy * t + LocusYPlain[i];
    if (i <= 399) {
      hit.wavelength = (i + t) + 380;
      hit.onPurpleLine = 0;
    } else {
      hit.wavelength = 0;
      hit.onPurpleLine = 1;
    }
    best = r;
    found = true;
  }
  return found;
}

double FullColourLuminance(double a, double b, Hit* hit1, Hit* hit2) {
  Hit h1{};
  if (!FindBoundaryHit(a, b, h1)) return -1;
  Hit h2{};
  if (!FindBoundaryHit(-a, -b, h2)) return -1;
  const double c = (h1.distance * h2.y) / (h2.distance * h1.y);
  if (hit1 != nullptr) *hit1 = h1;
  if (hit2 != nullptr) *hit2 = h2;
  return 100 / (c + 1);
}

struct Record {
  std::int64_t ok = 0;
  std::string message;
  double x = 0, y = 0, lambda = 0;
  std::int64_t purple = 0;
  double edgeX = 0, edgeY = 0, Y = 0, yS = 0, yV = 0, W = 0, S = 0, V = 0, pe = 0, pc = 0;
  double alpha = NAN;
  std::int64_t fu = 0;
};

// FU k for lower_k < alpha <= upper_k; FU21 below its lower limit; none above FU1's upper one.
std::int64_t ForelUleClassPlain(double alpha) {
  if (!(alpha <= xyzwsv::kForelUleScale[0].upperDeg)) return 0;
  std::int64_t fu = 21;
  for (int k = 1; k <= 21; ++k) {
    const xyzwsv::ForelUleScaleEntry& limits = xyzwsv::kForelUleScale[k - 1];
    if (limits.lowerDeg < alpha && alpha <= limits.upperDeg) fu = k;
  }
  return fu;
}

bool Characterise(double X, double Y, double Z, Record& rec) {
  rec = Record{};
  if (X < 0 || Y < 0 || Z < 0) {
    rec.message = "Ungültige Farbwerte (X,Y,Z >= 0, Summe > 0).";
    return false;
  }
  const double s = (X + Y) + Z;
  if (s <= 0) {
    rec.message = "Ungültige Farbwerte (X,Y,Z >= 0, Summe > 0).";
    return false;
  }
  const double x = X / s;
  const double y = Y / s;
  rec.x = x;
  rec.y = y;
  rec.Y = Y;
  const double ex = x - kE;
  const double ey = y - kE;
  const double h = std::sqrt(ex * ex + ey * ey);
  if (h < 1e-9) {
    rec.yS = 0;
    rec.yV = 0;
    rec.V = 0;
    rec.W = Y / 100;
    rec.S = 1 - rec.W;
    rec.message = "Unbunte Farbe: kein Farbton, V = 0.";
    rec.ok = 1;
    return true;
  }
  if (y <= 0) {
    rec.message = "yF = 0: Berechnung nicht möglich.";
    return false;
  }
  Hit hit1{};
  Hit hit2{};
  const double yV = FullColourLuminance(ex, ey, &hit1, &hit2);
  rec.yV = yV;
  if (yV <= 0) {
    rec.message = "Kein Schnittpunkt mit dem Spektralzug gefunden.";
    return false;
  }
  rec.purple = hit1.onPurpleLine;
  rec.lambda = hit1.onPurpleLine != 0 ? -hit2.wavelength : hit1.wavelength;
  rec.edgeX = hit1.x;
  rec.edgeY = hit1.y;
  // Excitation purity |F - E| / |R - E|, and colorimetric purity pe * y(R) / y(F).
  const double pe = h / hit1.distance;
  const double yS = pe * ((hit1.y / y) * Y);
  rec.yS = yS;
  rec.W = (Y - yS) / 100;
  rec.V = yS / yV;
  rec.S = 1 - (rec.W + rec.V);
  rec.pe = pe;
  rec.pc = pe * (hit1.y / y);
  rec.alpha = xyzwsv::HueAngleDegrees(ex, ey);
  rec.fu = ForelUleClassPlain(rec.alpha);
  if (rec.W < -0.0005 || rec.S < -0.0005) {
    rec.message = "Achtung: Farbe liegt außerhalb des Körperfarbenbereichs (W oder S < 0).";
  }
  rec.ok = 1;
  return true;
}

void AppendNumber(std::string& out, double v) {
  if (std::isnan(v)) {
    out += "nan";
    return;
  }
  char buffer[32];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

void AppendInteger(std::string& out, std::int64_t v) {
  char buffer[24];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

void AppendCsvField(std::string& out, const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

double ReadNumber(std::string field, bool decimalComma) {
  if (decimalComma) {
    for (char& c : field) {
      if (c == ',') c = '.';
    }
  }
  double value = 0;
  std::from_chars(field.data(), field.data() + field.size(), value);
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: xyzwsv-plain-batch FILE\n";
    return 2;
  }
  for (int i = 0; i <= 400; ++i) {
    LocusXPlain[i] = xyzwsv::SpectralLocus[2 * i];
    LocusYPlain[i] = xyzwsv::SpectralLocus[2 * i + 1];
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ios::sync_with_stdio(false);
  std::cout << "X,Y,Z,ok,x,y,lambda,purple,edgeX,edgeY,yS,yV,W,S,V,pe,pc,alpha,fu,message\n";
  std::string line;
  std::string row;
  Record rec;
  bool first = true;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first) {
      first = false;
      if (line.find_first_of("0123456789") == std::string::npos) continue;  // header
    }
    const bool semicolons = line.find(';') != std::string::npos;
    const char separator = semicolons ? ';' : ',';
    const std::size_t p1 = line.find(separator);
    const std::size_t p2 = line.find(separator, p1 + 1);
    const double X = ReadNumber(line.substr(0, p1), semicolons);
    const double Y = ReadNumber(line.substr(p1 + 1, p2 - p1 - 1), semicolons);
    const double Z = ReadNumber(line.substr(p2 + 1), semicolons);
    Characterise(X, Y, Z, rec);
    row.clear();
    for (double v : {X, Y, Z}) {
      AppendNumber(row, v);
      row += ',';
    }
    AppendInteger(row, rec.ok);
    for (double v : {rec.x, rec.y, rec.lambda}) {
      row += ',';
      AppendNumber(row, v);
    }
    row += ',';
    AppendInteger(row, rec.purple);
    for (double v :
         {rec.edgeX, rec.edgeY, rec.yS, rec.yV, rec.W, rec.S, rec.V, rec.pe, rec.pc, rec.alpha}) {
      row += ',';
      AppendNumber(row, v);
    }
    row += ',';
    AppendInteger(row, rec.fu);
    row += ',';
    AppendCsvField(row, rec.message);
    row += '\n';
    std::cout << row;
  }
  return 0;
}
