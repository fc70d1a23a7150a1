// The event angles of a layer against the average itself: between two
// consecutive events, and from 0 to the first, it is analytic, its
// Chebyshev coefficients falling geometrically to the rounding; over a
// stretch that holds one of them, they stall where its power shows.
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "gtest/gtest.h"
#include "integrals/curve/layer_segments.h"
#include "integrals/layer_angle.h"
#include "integrals/rules/chebyshev.h"

namespace integrals {
namespace {

// The largest of the last four Chebyshev coefficients of the layer's
// average over the segment, at degree 32, relative to the first: the
// averages to 1e-12 leave them a few 1e-13 where they have fallen to that.
double tail(const Stack& s, std::size_t k, PsiSegment g) {
  constexpr int kDegree = 32;
  std::vector<double> values;
  for (const double t : lobatto_points(kDegree)) {
    const Angle a = segment_angle(g, t);
    values.push_back(layer_average(s, k, a, 1e-12, angle_degrees(a)).value);
  }
  const std::vector<double> c = chebyshev_coefficients(values);
  double last = 0.0;
  for (std::size_t i = c.size() - 4; i < c.size(); ++i) {
    last = std::fmax(last, std::fabs(c[i]));
  }
  return last / std::fabs(c[0]);
}

TEST(LayerEvents, AverageIsAnalyticBetweenEventsAndNotAcrossOne) {
  const struct {
    StackRequest request;
    std::size_t k;
  } rows[] = {
      // A wall round a sample round a hollow core, a beam narrower than
      // the wall: the wall's events from its circles and the band's edges.
      {{{{0.5, 0.0, 0.0}, {1.0, 0.8, 1.0}, {1.1, 0.3, 0.3}},
        Beam{1.5, 0.0},
        0.0},
       2},
      // A disc the band cuts off centre.
      {{{{1.0, 1.5, 0.7}}, Beam{1.0, 0.3}, 0.0}, 0},
      // The ring of two layers, in every line's path.
      {{{{0.6, 1.0, 1.0}, {1.0, 0.5, 0.5}}, std::nullopt, 0.0}, 1},
  };
  for (const auto& [request, k] : rows) {
    SCOPED_TRACE(k);
    const Stack s = stack_at(request, 90.0);
    const std::vector<double> events = layer_events(s, k);
    ASSERT_GE(events.size(), 3u);
    // The events around the middle one, and the middles of the segments
    // either side of it.
    const std::size_t i = events.size() / 2;
    const double before = (events[i - 1] + events[i]) / 2;
    const double after = (events[i] + events[i + 1]) / 2;
    EXPECT_LT(tail(s, k, {events[i - 1], events[i], true, true}), 1e-11);
    EXPECT_LT(tail(s, k, {events[i], events[i + 1], true, true}), 1e-11);
    EXPECT_GT(tail(s, k, {before, after, true, true}), 1e-9);
    // 0 is no event: x stays linear there.
    EXPECT_LT(tail(s, k, {0.0, events[0], false, true}), 1e-11);
  }
}

}  // namespace
}  // namespace integrals
