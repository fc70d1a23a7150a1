#include "integrals/curve/layer_segments.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "gtest/gtest.h"
#include "integrals/curve/psi_segments.h"

namespace integrals {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180;

Stack stack_of(const std::vector<double>& radius, Band band = {-1.0, 1.0}) {
  Stack s;
  s.radius = radius;
  s.mu_in.assign(radius.size(), 1.0);
  s.mu_out.assign(radius.size(), 1.0);
  s.band = band;
  return s;
}

// The angles with those a billionth of a radian apart taken as one.
std::vector<double> distinct(std::vector<double> angles) {
  std::sort(angles.begin(), angles.end());
  angles.erase(std::unique(angles.begin(), angles.end(),
                           [](double a, double b) { return b - a <= 1e-9; }),
               angles.end());
  return angles;
}

void expect_angles(std::vector<double> got, std::vector<double> want) {
  got = distinct(got);
  want = distinct(want);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i], want[i], 1e-12) << i;
  }
}

// The ring of two layers: the events at which the two-layer rules let the
// corrections carry a power (psi_segments.h), derived there on their own.
// 2 w1 is not among them: the averages are analytic there.
TEST(LayerSegments, TheRingOfTwoLayersHasTheTwoLayerEvents) {
  for (double r1 : {0.3, 0.5, std::sqrt(0.5), 0.9, 0.999}) {
    SCOPED_TRACE(r1);
    std::vector<double> want;
    for (const PsiSegment& s : psi_segments({r1, 1.0, 1.0, 1.0})) {
      if (s.smooth_a && s.a > 0.0) want.push_back(s.a);
      if (s.smooth_b && s.b < kPi) want.push_back(s.b);
    }
    expect_angles(layer_events(stack_of({r1, 1.0}), 1), want);
  }
}

TEST(LayerSegments, DiscsHaveEventsOnlyWhereTheBandCutsThem) {
  // Held whole: even, of period 2 pi and analytic, one segment over
  // [0, pi] with no end to smooth.
  for (const Stack& s : {stack_of({1.0}), stack_of({0.4, 0.7, 1.0}),
                         stack_of({0.4, 1.0}, {-0.5, 0.9})}) {
    EXPECT_TRUE(layer_events(s, 0).empty());
    const std::vector<PsiSegment> one = layer_segments(s, 0);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].a, 0.0);
    EXPECT_EQ(one[0].b, kPi);
    EXPECT_FALSE(one[0].smooth_a || one[0].smooth_b);
  }
  // A band of half the diameter meets the circle 30 degrees either side of
  // the line through the centre; the outgoing tangents pass through those
  // corners at 60 and 120 degrees.
  expect_angles(layer_events(stack_of({1.0}, {-0.5, 0.5}), 0),
                {60 * kDegree, 120 * kDegree});
}

// Each segment runs from one event to the next (those a billionth of a
// radian apart are one), both its ends smoothed but 0, which is no event.
TEST(LayerSegments, SegmentsRunBetweenEventsSmoothedAtBothEnds) {
  // The band cuts every circle.
  const Stack s = stack_of({0.5, 0.8, 1.0}, {-0.3, 0.7});
  for (std::size_t k = 0; k < s.layers(); ++k) {
    SCOPED_TRACE(k);
    const std::vector<double> events = distinct(layer_events(s, k));
    ASSERT_FALSE(events.empty());
    const std::vector<PsiSegment> segments = layer_segments(s, k);
    EXPECT_EQ(segments.front().a, 0.0);
    EXPECT_EQ(segments.back().b, kPi);
    std::size_t next = 0;  // the first event not yet passed
    for (std::size_t i = 0; i < segments.size(); ++i) {
      const PsiSegment& g = segments[i];
      EXPECT_EQ(g.smooth_a, i > 0);
      EXPECT_TRUE(g.smooth_b);
      EXPECT_LT(g.a, g.b);
      if (i > 0) {
        EXPECT_EQ(g.a, segments[i - 1].b);
      }
      if (i + 1 == segments.size()) break;
      ASSERT_LT(next, events.size());
      EXPECT_NEAR(g.b, events[next], 1e-9);
      ++next;
    }
    EXPECT_EQ(next, events.size());
  }
}

// A band edge on the line of a tangent to a circle inside the layer's
// outer one: at 0 the outgoing tangent runs along that edge, through the
// points where it crosses the outer circle, and 0 is an event.
TEST(LayerSegments, ZeroIsAnEventWhereABandEdgeLiesOnATangent) {
  const struct {
    double edge;
    bool event;
  } rows[] = {{-0.5, true}, {-0.5000001, false}, {-0.6, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.edge);
    const Stack s = stack_of({0.5, 1.0}, {row.edge, 0.7});
    EXPECT_EQ(layer_segments(s, 1).front().smooth_a, row.event);
    // The events in (0, pi) alone.
    for (const double psi : layer_events(s, 1)) EXPECT_GT(psi, 0.0);
  }
}

}  // namespace
}  // namespace integrals
