#include "integrals/routes/path_lengths.h"

#include <cmath>
#include <numbers>

#include "gtest/gtest.h"

namespace integrals {
namespace {

// The length of the ray inside the disc by brute force: the midpoint rule
// on the indicator of the disc along the ray, far past the disc.
double sampled_length(Point p, Point d, double radius) {
  const int n = 2000000;
  const double reach = std::hypot(p.x, p.y) + radius;
  const double h = reach / n;
  int inside = 0;
  for (int i = 0; i < n; ++i) {
    const double t = (i + 0.5) * h;
    const double x = p.x + t * d.x, y = p.y + t * d.y;
    inside += x * x + y * y < radius * radius;
  }
  return inside * h;
}

TEST(RayLengthInDisc, AgreesWithSamplingAlongTheRay) {
  const struct {
    Point p;
    double direction;  // radians
    double radius;
  } rows[] = {
      {{0.0, 0.0}, 0.3, 1.0},     // from the centre: the radius
      {{0.5, 0.2}, 0.0, 1.0},     // inside, outward
      {{0.5, 0.2}, 3.0, 1.0},     // inside, across the centre
      {{-2.0, 0.5}, 0.0, 1.0},    // outside, the disc ahead
      {{2.0, 0.5}, 0.0, 1.0},     // outside, the disc behind
      {{-2.0, 0.999}, 0.0, 1.0},  // nearly tangent
      {{-2.0, 1.001}, 0.0, 1.0},  // just missing
      {{0.0, -1.5}, 1.2, 2.0},    // inside a larger disc
      {{0.99, 0.0}, 0.1, 1.0},    // near the circle, outward
      {{0.99, 0.0}, 3.0, 1.0},    // near the circle, inward
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << row.p.x << "," << row.p.y << " dir " << row.direction);
    const Point d{std::cos(row.direction), std::sin(row.direction)};
    EXPECT_NEAR(ray_length_in_disc(row.p, d, row.radius),
                sampled_length(row.p, d, row.radius), 1e-5);
  }
}

TEST(RayLengthInDisc, IsExactWhereTheGeometryIsSimple) {
  // From the centre: the radius. Through the centre from outside: the
  // diameter. Tangent: nothing.
  EXPECT_DOUBLE_EQ(ray_length_in_disc({0, 0}, {0.6, 0.8}, 1.5), 1.5);
  EXPECT_DOUBLE_EQ(ray_length_in_disc({-3, 0}, {1, 0}, 1.5), 3.0);
  EXPECT_EQ(ray_length_in_disc({-3, 1.5}, {1, 0}, 1.5), 0.0);
  // A point on the circle facing out keeps no length, even in rounding.
  EXPECT_EQ(ray_length_in_disc({0.6, 0.8}, {0.6, 0.8}, 1.0), 0.0);
}

TEST(PathLengths, SplitsBothLinesBetweenTheDiscAndTheRing) {
  // p at the centre: each line crosses r1, then the ring out to r2.
  const Point b{std::cos(1.0), std::sin(1.0)};
  PathLengths at_centre = path_lengths({0, 0}, b, 1.0, 2.0);
  EXPECT_DOUBLE_EQ(at_centre.inner, 2.0);
  EXPECT_DOUBLE_EQ(at_centre.ring, 2.0);
  // p in the ring at (1.5, 0), turned back (psi = pi): both lines are the
  // same chord through the centre, the inner part twice.
  PathLengths back = path_lengths({1.5, 0}, {-1, 0}, 1.0, 2.0);
  EXPECT_DOUBLE_EQ(back.inner, 4.0);
  EXPECT_DOUBLE_EQ(back.ring, 2 * (0.5 + 1.0));
  // Straight on (psi = 0) from the same p: the inner disc lies behind on
  // the incoming line only.
  PathLengths on = path_lengths({1.5, 0}, {1, 0}, 1.0, 2.0);
  EXPECT_DOUBLE_EQ(on.inner, 2.0);
  EXPECT_DOUBLE_EQ(on.ring, 2.0);
}

}  // namespace
}  // namespace integrals
