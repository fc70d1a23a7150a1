#include "integrals/curve/psi_segments.h"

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

// Which ends may carry a power of the distance: pi, pi/2 - w1 and pi - 2 w1
// from above, pi/2 + w1 from below; 0 and 2 w1 from neither side.
TEST(PsiSegments, SmoothTheEndsWhereAPowerMayAppear) {
  const struct {
    double r2;
    std::vector<std::pair<bool, bool>> ends;
  } rows[] = {
      // 60 = 2 w1 = 90 - w1, 120 = 180 - 2 w1 = 90 + w1.
      {2.0, {{false, false}, {true, true}, {true, true}}},
      // 2 w1 = 38.9, 70.5, 109.5, 141.1.
      {3.0,
       {{false, false},
        {false, false},
        {true, true},
        {false, false},
        {true, true}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.r2);
    const auto segments = psi_segments({1.0, row.r2, 1.0, 1.0});
    ASSERT_EQ(segments.size(), row.ends.size());
    for (std::size_t i = 0; i < segments.size(); ++i) {
      EXPECT_EQ(segments[i].smooth_a, row.ends[i].first) << i;
      EXPECT_EQ(segments[i].smooth_b, row.ends[i].second) << i;
    }
  }
}

// Each of the four maps: the coordinate inverts the angle, psi is quadratic
// in t at a smoothed end and linear at the other, and pi - psi near pi comes
// from the distance to pi, not from psi.
TEST(PsiSegments, CoordinateInvertsTheAngleWithTheEndsItSmooths) {
  for (bool smooth_a : {false, true}) {
    for (bool smooth_b : {false, true}) {
      const PsiSegment s{kPi / 3, kPi, smooth_a, smooth_b};
      SCOPED_TRACE(testing::Message() << smooth_a << smooth_b);
      for (double t : {-1.0, -0.999, -0.5, 0.0, 0.3, 0.9999, 1.0}) {
        const Angle x = segment_angle(s, t);
        EXPECT_NEAR(x.psi + x.rest, kPi, 1e-15);
        EXPECT_NEAR(segment_coordinate(s, x), t, 1e-9);
      }
      const double width = s.b - s.a, h = 1e-4;
      // Quadratic: (pi h / 4)^2 / 2 for 1 - cos, (pi h / 4)^2 for sin^2;
      // linear: pi h / 4 for sin, h / 2 for (1 + t) / 2.
      const bool both = smooth_a && smooth_b;
      const double quadratic = std::pow(kPi * h / 4, 2) / (both ? 1.0 : 2.0);
      const double linear = smooth_a || smooth_b ? kPi * h / 4 : h / 2;
      const double from_a = (segment_angle(s, -1 + h).psi - s.a) / width;
      const double from_b = segment_angle(s, 1 - h).rest / width;
      const double expect_a = smooth_a ? quadratic : linear;
      const double expect_b = smooth_b ? quadratic : linear;
      EXPECT_NEAR(from_a, expect_a, 1e-6 * expect_a);
      EXPECT_NEAR(from_b, expect_b, 1e-6 * expect_b);
    }
  }
}

}  // namespace
}  // namespace integrals
