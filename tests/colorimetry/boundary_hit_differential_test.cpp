// The fast boundary search against the plain scan, bit for bit: the result, and every byte of
// the hit record (a failed search must leave it untouched in both).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "colorimetry/boundary_hit.h"
#include "colorimetry/boundary_hit_plain.h"
#include "colorimetry/boundary_segments.h"
#include "colorimetry/spectral_locus.h"
#include "colorimetry/white_point.h"
#include "tests/support/boundary_directions.h"

namespace xyzwsv {
namespace {

using testing_support::BothWaysAgree;
using testing_support::Direction;
using testing_support::Nudge;
using testing_support::SearchesAgree;
using testing_support::SpecialComponents;
using testing_support::TowardSegmentPoint;

// Runs both searches on every direction and on its opposite, one at a time and both ways at
// once as FullColourLuminance does, and reports the first few disagreements with the exact
// bits of both results.
void ExpectIdenticalSearches(const std::vector<Direction>& directions, const char* family) {
  int mismatches = 0;
  for (const Direction& d : directions) {
    for (const double sign : {1.0, -1.0}) {
      const double a = sign * d.a;
      const double b = sign * d.b;
      std::string difference;
      if (SearchesAgree(a, b, difference)) continue;
      if (++mismatches <= 5) ADD_FAILURE() << family << ": " << difference;
    }
    std::string difference;
    if (!BothWaysAgree(d.a, d.b, difference) && ++mismatches <= 5) {
      ADD_FAILURE() << family << ": " << difference;
    }
  }
  EXPECT_EQ(mismatches, 0) << family << ": " << directions.size() << " directions";
}

TEST(BoundaryHitDifferential, RandomDirectionsOfEveryLength) {
  std::mt19937_64 random(20261216);
  std::uniform_real_distribution<double> angle(-std::numbers::pi, std::numbers::pi);
  std::uniform_real_distribution<double> exponent(-14, 3);
  std::vector<Direction> directions;
  for (int k = 0; k < 500000; ++k) {
    const double phi = angle(random);
    const double length = std::pow(10.0, exponent(random));
    directions.push_back({length * std::cos(phi), length * std::sin(phi)});
  }
  ExpectIdenticalSearches(directions, "random");
}

// Points along every segment, including just beyond both ends (t tolerance of 1e-12), so the
// rays cross the segment ends, the vertices and the lines of neighbouring segments.
TEST(BoundaryHitDifferential, RaysAlongEverySegmentAndBeyondItsEnds) {
  std::mt19937_64 random(401);
  std::uniform_real_distribution<double> inside(0, 1);
  std::uniform_real_distribution<double> nearEnd(-3e-12, 3e-12);
  std::vector<Direction> directions;
  for (int i = 0; i < kBoundarySegmentCount; ++i) {
    for (int k = 0; k < 400; ++k) directions.push_back(TowardSegmentPoint(i, inside(random)));
    for (int k = 0; k < 200; ++k) {
      directions.push_back(TowardSegmentPoint(i, nearEnd(random)));
      directions.push_back(TowardSegmentPoint(i, 1 + nearEnd(random)));
    }
  }
  ExpectIdenticalSearches(directions, "along segments");
}

// Rays through every table vertex, each component nudged by up to 4 ulps either way, at
// the natural length and scaled to the tiny and huge lengths the search must survive.
TEST(BoundaryHitDifferential, RaysThroughEveryVertexNudgedAndScaled) {
  std::vector<Direction> directions;
  for (const double scale : {1.0, 1e-11, 1e-12 / 0.3, 1e150, 3e153}) {
    for (int i = 0; i < kLocusPointCount; ++i) {
      const double a = (LocusX[i] - kWhiteE) * scale;
      const double b = (LocusY[i] - kWhiteE) * scale;
      for (int da = -4; da <= 4; ++da) {
        for (int db = -4; db <= 4; ++db) directions.push_back({Nudge(a, da), Nudge(b, db)});
      }
    }
  }
  ExpectIdenticalSearches(directions, "vertices");
}

// The red end: 699..780 nm is a bundle of tiny, partly zero-length segments on x + y = 1
// that meets the purple line's 780 nm end at practically one point, and the 380 nm end of the
// purple line meets segment 0. Rays sweep finely across both corners.
TEST(BoundaryHitDifferential, RedEndBundleAndBothEndsOfThePurpleLine) {
  std::vector<Direction> directions;
  for (int i = 699 - kLocusFirstNm; i < kBoundarySegmentCount - 1; ++i) {
    for (int k = 0; k <= 1000; ++k) directions.push_back(TowardSegmentPoint(i, k / 1000.0));
  }
  const int purple = kBoundarySegmentCount - 1;
  for (int k = -20000; k <= 20000; ++k) {
    const double t = k * 1e-13;
    directions.push_back(TowardSegmentPoint(purple, t));
    directions.push_back(TowardSegmentPoint(purple, 1 + t));
    directions.push_back(TowardSegmentPoint(0, t));
    directions.push_back(TowardSegmentPoint(kBoundarySegmentCount - 2, 1 + t));
  }
  for (const int nm : {380, 699, 700, 780}) {
    const double a = LocusX[nm - kLocusFirstNm] - kWhiteE;
    const double b = LocusY[nm - kLocusFirstNm] - kWhiteE;
    for (int da = -64; da <= 64; ++da) {
      for (int db = -64; db <= 64; ++db) directions.push_back({Nudge(a, da), Nudge(b, db)});
    }
  }
  ExpectIdenticalSearches(directions, "red end and purple line");
}

// Direction whose pseudo-angle is p (0 <= p < 4): a quarter turn per unit, (1 - f, f) in
// the first quadrant, turned by whole quarters.
Direction AtPseudoAngle(double p) {
  const int quarter = static_cast<int>(p);
  const double f = p - quarter;
  Direction d{1 - f, f};
  for (int k = 0; k < quarter; ++k) d = {-d.b, d.a};
  return d;
}

// The angle index's own edges: rays whose pseudo-angle lies on and a few ulps around every
// break between its cells and every start of its coarse steps, with the components nudged
// too, so that a ray falling into the neighbouring cell by rounding would show.
TEST(BoundaryHitDifferential, RaysAtTheEdgesOfTheAngleIndexCells) {
  const BoundaryAngleIndex& index = BoundarySegmentTable.index;
  ASSERT_TRUE(index.usable);
  std::vector<double> edges(index.breaks, index.breaks + index.breakCount);
  for (int k = 0; k < kAngleSteps; ++k) edges.push_back(k / (kAngleSteps / 4.0));
  std::vector<Direction> directions;
  for (const double edge : edges) {
    for (int ulps = -3; ulps <= 3; ++ulps) {
      const double p = Nudge(edge, ulps);
      if (p < 0 || p >= 4) continue;
      const Direction d = AtPseudoAngle(p);
      for (int da = -2; da <= 2; ++da) {
        for (int db = -2; db <= 2; ++db) directions.push_back({Nudge(d.a, da), Nudge(d.b, db)});
      }
    }
  }
  ExpectIdenticalSearches(directions, "edges of the angle index");
}

// The index rests on facts of the table (its points in 0 < x, y < 0.84, none at E, no
// segment with |dx| + |dy| of 1 or more); a table that breaks one gets no index, and the
// search, testing every segment, still agrees with the plain scan on it. The real table is
// loaded again afterwards.
TEST(BoundaryHitDifferential, ATableThatBreaksThePremisesOfTheIndexIsScannedPlainly) {
  const struct {
    const char* what;
    int index;
    double x, y;
  } breaks[] = {
      {"a point beyond x = 0.84", 200, 0.9, 0.05},
      {"a point below y = 0", 20, 0.17, -0.01},
      {"a point that is not a number", 10, 0.17, std::numeric_limits<double>::quiet_NaN()},
      {"a point at E", 300, kWhiteE, kWhiteE},
      {"a segment with |dx| + |dy| above 1", 1, 0.83, 0.83},
  };
  std::mt19937_64 random(20);
  std::uniform_real_distribution<double> component(-1, 1);
  std::vector<Direction> directions;
  for (int i = 0; i < 2000; ++i) directions.push_back({component(random), component(random)});
  for (const auto& b : breaks) {
    SCOPED_TRACE(b.what);
    LoadSpectralLocus();
    LocusX[b.index] = b.x;
    LocusY[b.index] = b.y;
    PrecomputeBoundarySegments();
    EXPECT_FALSE(BoundarySegmentTable.index.usable);
    ExpectIdenticalSearches(directions, b.what);
  }
  LoadSpectralLocus();
  EXPECT_TRUE(BoundarySegmentTable.index.usable);
}

// Lengths at the edges of the double range and values that are not numbers: the search
// must agree on which fail (short, underflowing, overflowing, NaN) and on the rest.
TEST(BoundaryHitDifferential, ExtremeAndSpecialComponents) {
  const std::vector<double> special = SpecialComponents();
  std::vector<Direction> directions;
  for (const double a : special) {
    for (const double b : special) {
      for (const double sa : {1.0, -1.0}) {
        for (const double sb : {1.0, -1.0}) directions.push_back({sa * a, sb * b});
      }
    }
  }
  ExpectIdenticalSearches(directions, "extreme and special");
}

}  // namespace
}  // namespace xyzwsv
