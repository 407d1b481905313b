// Characterise on arbitrary doubles X, Y, Z, and the boundary search on arbitrary directions
// against the plain scan.
//
// Characterise must never throw and must end in exactly one row of its outcome table: the
// result equals ok, the message is one of the five texts (or empty), the fields that the
// outcome does not set are 0, and yV = -1 only after the no-intersection failure.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "colorimetry/characterisation.h"
#include "colorimetry/forel_ule.h"
#include "colorimetry/spectral_locus.h"
#include "colorimetry/white_point.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/boundary_directions.h"

namespace {

using xyzwsv::Characterisation;

bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void CheckSameSearch(double a, double b) {
  std::string difference;
  FUZZ_CHECK(xyzwsv::testing_support::SearchesAgree(a, b, difference), "%s", difference.c_str());
}

// Every field that the outcome leaves alone is 0 (the hue angle NaN).
void CheckUnset(const Characterisation& r, bool chromaticSet, bool xyYSet, bool yVSet) {
  if (!xyYSet) FUZZ_CHECK(r.x == 0 && r.y == 0 && r.Y == 0, "x %a y %a Y %a", r.x, r.y, r.Y);
  if (!chromaticSet) {
    FUZZ_CHECK(r.lambda == 0 && r.purple == 0 && r.edgeX == 0 && r.edgeY == 0 && r.yS == 0,
               "lambda %a purple %lld edge %a %a yS %a", r.lambda, static_cast<long long>(r.purple),
               r.edgeX, r.edgeY, r.yS);
    FUZZ_CHECK(std::isnan(r.alpha) && r.fu == 0, "alpha %a fu %lld without a hue", r.alpha,
               static_cast<long long>(r.fu));
  }
  if (!yVSet) FUZZ_CHECK(r.yV == 0, "yV %a", r.yV);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xyzwsv::LoadSpectralLocus();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  double v[3] = {0, 0, 0};
  if (size < sizeof v) return 0;
  std::memcpy(v, data, sizeof v);
  const double X = v[0], Y = v[1], Z = v[2];

  // The same record twice in a row: nothing of the first call may survive the second.
  Characterisation rec;
  xyzwsv::Characterise(Z, X, Y, rec);
  const bool result = xyzwsv::Characterise(X, Y, Z, rec);

  FUZZ_CHECK(rec.ok == (result ? 1 : 0), "ok %lld, result %d", static_cast<long long>(rec.ok),
             result);
  using xyzwsv::Outcome;
  const Outcome m = rec.outcome;
  FUZZ_CHECK(rec.message == xyzwsv::OutcomeText(m), "message \"%.*s\" of another outcome",
             static_cast<int>(rec.message.size()), rec.message.data());
  if (m == Outcome::kInvalidInput) {
    FUZZ_CHECK(!result, "invalid input reported as a result");
    CheckUnset(rec, false, false, false);
    FUZZ_CHECK(rec.W == 0 && rec.S == 0 && rec.V == 0, "W %a S %a V %a", rec.W, rec.S, rec.V);
  } else if (m == Outcome::kZeroY) {
    FUZZ_CHECK(!result, "yF = 0 reported as a result");
    CheckUnset(rec, false, true, false);
    FUZZ_CHECK(rec.W == 0 && rec.S == 0 && rec.V == 0, "W %a S %a V %a", rec.W, rec.S, rec.V);
  } else if (m == Outcome::kNoIntersection) {
    FUZZ_CHECK(!result, "no intersection reported as a result");
    FUZZ_CHECK(rec.yV == -1, "yV %a after a failed search", rec.yV);
    CheckUnset(rec, false, true, true);
    FUZZ_CHECK(rec.W == 0 && rec.S == 0 && rec.V == 0, "W %a S %a V %a", rec.W, rec.S, rec.V);
  } else if (m == Outcome::kAchromatic) {
    FUZZ_CHECK(result, "achromatic colour without a result");
    CheckUnset(rec, false, true, false);
    FUZZ_CHECK(rec.V == 0, "V %a", rec.V);
  } else if (m == Outcome::kNotComputable) {
    // Extreme magnitudes overflow on the way: such a record is no result, and holds at least
    // one number that is not finite; it has no hue angle and no class.
    FUZZ_CHECK(!result, "a record with numbers that are not finite reported as a result");
    bool allFinite = true;
    for (const double value :
         {rec.x, rec.y, rec.lambda, rec.edgeX, rec.edgeY, rec.oppositeX, rec.oppositeY,
          rec.oppositeLambda, rec.yS, rec.yV, rec.W, rec.S, rec.V, rec.pe, rec.pc}) {
      allFinite = allFinite && std::isfinite(value);
    }
    FUZZ_CHECK(!allFinite, "not computable, yet every number is finite");
    FUZZ_CHECK(std::isnan(rec.alpha) && rec.fu == 0, "alpha %a fu %lld", rec.alpha,
               static_cast<long long>(rec.fu));
  } else {
    FUZZ_CHECK(m == Outcome::kNone || m == Outcome::kOutsideObjectColours, "outcome %d",
               static_cast<int>(m));
    FUZZ_CHECK(result, "chromatic colour without a result");
    FUZZ_CHECK(rec.yV > 0 && rec.yV <= 100, "yV %a", rec.yV);
    FUZZ_CHECK(rec.purple == 0 || rec.purple == 1, "purple %lld",
               static_cast<long long>(rec.purple));
    FUZZ_CHECK(rec.alpha >= 0 && rec.alpha < 360 && rec.fu == xyzwsv::ForelUleClass(rec.alpha),
               "alpha %a fu %lld", rec.alpha, static_cast<long long>(rec.fu));
    const bool outside = rec.W < -0.0005 || rec.S < -0.0005;
    FUZZ_CHECK(outside == (m == Outcome::kOutsideObjectColours), "W %a S %a with outcome %d", rec.W,
               rec.S, static_cast<int>(m));
  }
  if (m != Outcome::kInvalidInput) {
    FUZZ_CHECK(SameBits(rec.Y, Y), "Y %a for input %a", rec.Y, Y);
  }

  // The raw components as a direction, and the hue direction Characterise searches along.
  CheckSameSearch(X, Y);
  CheckSameSearch(Y, Z);
  if (!std::isnan(rec.x) && !std::isnan(rec.y)) {
    CheckSameSearch(rec.x - xyzwsv::kWhiteE, rec.y - xyzwsv::kWhiteE);
  }
  return 0;
}
