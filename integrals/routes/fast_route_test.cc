#include "integrals/routes/fast_route.h"

#include <cmath>
#include <span>
#include <vector>

#include "gtest/gtest.h"
#include "integrals/routes/polar_rule.h"

namespace integrals {
namespace {

// The fast route at `fast_rtol` against the plain polar rule at
// `plain_rtol`, an independent evaluation of the same integrals: different
// coordinates, rules, splits and formulas. Each value of the fast route must
// claim `claimed` or better and lie within its claim of the plain one.
void expect_routes_agree(std::span<const Geometry> geometries,
                         std::span<const double> angles, double fast_rtol,
                         double claimed, double plain_rtol) {
  for (const Geometry& g : geometries) {
    for (double deg : angles) {
      SCOPED_TRACE(testing::Message() << g.r1 << " " << g.r2 << " " << g.sts
                                      << " " << g.stc << " at " << deg);
      const Angle a = reduced_angle(deg);
      const RegionAverages fast = fast_averages(g, a, fast_rtol);
      const RegionAverages plain = polar_averages(g, a.psi, plain_rtol);
      const std::pair<Estimate, Estimate> pairs[] = {
          {fast.inner_both, plain.inner_both},
          {fast.inner_only, plain.inner_only},
          {fast.ring_both, plain.ring_both},
          {fast.ring_only, plain.ring_only}};
      for (const auto& [f, p] : pairs) {
        if (std::isnan(p.value)) continue;  // no ring
        ASSERT_TRUE(f.within(claimed)) << f.value << " +- " << f.error;
        ASSERT_TRUE(p.within(plain_rtol)) << p.value << " +- " << p.error;
        EXPECT_NEAR(f.value, p.value, f.error + p.error + 1e-13 * p.value);
      }
    }
  }
}

TEST(FastRoute, AgreesWithThePlainRoute) {
  const Geometry geometries[] = {
      {1, 2, 0.5, 0.1},   // the reference case
      {1, 1.5, 2, 0.3},   // a stronger inner disc
      {1, 3, 0.1, 1},     // a ring that attenuates more than the disc
      {1, 1.1, 5, 0},     // a thin ring, the ring transparent
      {0.5, 2, 0, 0.7},   // a transparent inner disc
      {2, 2.5, 20, 1.5},  // strong attenuation
  };
  // Degrees: the ends, near them, and the event angles of r2 = 2 r1
  // (60 and 120) with their neighbours.
  const double angles[] = {0,  1e-3, 1,   30,  59.9, 60,     60.1,
                           90, 119,  120, 150, 179,  179.99, 180};
  // Where the work limit stops the fast route short of 1e-11 it says so.
  expect_routes_agree(geometries, angles, 1e-11, 1e-9, 1e-12);
}

// Strong media concentrate the integrands in layers at the circles; an inner
// disc far clearer than the ring makes e_u alone overflow.
TEST(FastRoute, StrongMediaStayOnTheFastRouteAndAgree) {
  const Geometry geometries[] = {
      {1, 1, 2000, 0},    // the bare disc, layer 1/2000 thick
      {1, 2, 0.5, 1000},  // the ring's layer at the outer circle
      {1, 2, 0, 400},     // a clear inner disc in a dark ring: e^(2 * 400)
      {1, 2, 30, 0.2},    // a dark inner disc in a clear ring
  };
  const double angles[] = {0, 75, 180};
  expect_routes_agree(geometries, angles, 1e-10, 1e-10, 1e-10);
}

// Where its rules cannot resolve the integrand the fast route says so, and
// what it has is still right within what it claims.
TEST(FastRoute, GivesUpWhereItsRulesDoNotReach) {
  const Geometry geometries[] = {
      // The ring's integral is the difference of two discs 1e6 times larger.
      {1, 1 + 1e-6, 1, 1},
      // Layers at the tangents to the inner circle thinner than the chord
      // rule's finest nodes; its levels once agreed there by chance.
      {1, 2, 300, 0.2},
  };
  for (const Geometry& g : geometries) {
    SCOPED_TRACE(testing::Message() << g.r2 << " " << g.sts);
    const Angle a = reduced_angle(75);
    const RegionAverages fast = fast_averages(g, a, 1e-9);
    EXPECT_FALSE(fast.ring_both.within(1e-9));
    const RegionAverages plain = polar_averages(g, a.psi, 1e-11);
    ASSERT_TRUE(plain.ring_both.within(1e-11));
    EXPECT_NEAR(fast.ring_both.value, plain.ring_both.value,
                fast.ring_both.error + plain.ring_both.error);
  }
}

}  // namespace
}  // namespace integrals
