#include "integrals/psi_segments.h"

#include <cmath>
#include <numbers>

#include "gtest/gtest.h"

namespace integrals {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180;

TEST(PsiSegments, EndAtTheEventAngles) {
  const struct {
    double r2;
    std::vector<double> ends_deg;
  } rows[] = {
      // w1 = 90: every event at 0 or 180.
      {1.0, {0, 180}},
      // w1 = 30: 2 w1 = 90 - w1 and 180 - 2 w1 = 90 + w1, one segment each.
      {2.0, {0, 60, 120, 180}},
      // w1 = 45: 2 w1 = 90 + w1 ... all at 90, 45 and 135.
      {std::sqrt(2.0), {0, 45, 90, 135, 180}},
      // w1 = asin(0.1) = 5.739...
      {10.0,
       {0, 11.4783409546, 84.2608295227, 95.7391704773, 168.5216590454, 180}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.r2);
    const auto segments = psi_segments({1.0, row.r2, 1.0, 1.0});
    std::vector<double> ends;
    for (const PsiSegment& s : segments) {
      // Coincident events may leave a sliver of a few ulps.
      if (s.b - s.a > 1e-12) ends.push_back(s.a / kDegree);
      EXPECT_LT(s.a, s.b);
    }
    ends.push_back(segments.back().b / kDegree);
    ASSERT_EQ(ends.size(), row.ends_deg.size());
    for (std::size_t i = 0; i < ends.size(); ++i) {
      EXPECT_NEAR(ends[i], row.ends_deg[i], 1e-6);
    }
  }
}

TEST(PsiSegments, CoordinateInvertsTheAngleAndIsQuadraticAtTheEnds) {
  for (PsiSegment s : {PsiSegment{0.0, kPi / 3}, PsiSegment{kPi / 3, kPi}}) {
    SCOPED_TRACE(s.a);
    for (double t : {-1.0, -0.999, -0.5, 0.0, 0.3, 0.9999, 1.0}) {
      const Angle x = segment_angle(s, t);
      EXPECT_NEAR(x.psi + x.rest, kPi, 1e-15);
      EXPECT_NEAR(segment_coordinate(s, x), t, 1e-9);
    }
    // psi - a = (b - a) sin^2(pi (1 + t) / 4) ~ (b - a) (pi (1 + t) / 4)^2.
    const double h = 1e-4;
    EXPECT_NEAR(segment_angle(s, -1 + h).psi - s.a,
                (s.b - s.a) * std::pow(kPi * h / 4, 2),
                1e-6 * (s.b - s.a) * std::pow(kPi * h / 4, 2));
  }
  // pi - psi near pi from the distance to pi, not from psi.
  const Angle near_pi = segment_angle({kPi / 3, kPi}, 1.0 - 1e-6);
  EXPECT_NEAR(near_pi.rest, 2 * kPi / 3 * std::pow(kPi * 1e-6 / 4, 2),
              1e-8 * near_pi.rest);
}

}  // namespace
}  // namespace integrals
