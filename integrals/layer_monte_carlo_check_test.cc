// The averages of stacks against Monte Carlo estimates with a fixed seed
// (monte_carlo.h): points drawn uniformly among those the beam reaches in
// each layer, both lines of each path traced in three dimensions through
// the infinite cylinders, their lengths in each shell cut exactly.
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
#include <vector>

#include "gtest/gtest.h"
#include "integrals/argument_checks.h"
#include "integrals/layer_averages.h"
#include "integrals/testing/monte_carlo.h"

namespace integrals::reference {
namespace {

// A ray along the axis of a cylinder's section, and one that climbs: the
// lengths by hand.
TEST(TracedRays, CutTheCylindersExactly) {
  // From (0.5, 0, 0) back along -x: 1.5 inside the unit cylinder.
  EXPECT_DOUBLE_EQ(ray_in_cylinder({0.5, 0.0, 0.0}, {-1.0, 0.0, 0.0}, 1.0),
                   1.5);
  // From the axis at 60 degrees above the plane: the radius 1 is reached
  // after 1 / cos 60 = 2.
  const double c = std::cos(std::numbers::pi / 3);
  const double s = std::sin(std::numbers::pi / 3);
  EXPECT_NEAR(ray_in_cylinder({0.0, 0.0, 0.0}, {c, 0.0, s}, 1.0), 2.0, 1e-15);
  // From (0.6, 0, 0) along +y climbing at 60 degrees: 0.8 in the plane,
  // 1.6 along the ray.
  EXPECT_NEAR(ray_in_cylinder({0.6, 0.0, 0.0}, {0.0, c, s}, 1.0), 1.6, 1e-15);
  // Outside the cylinder, heading away.
  EXPECT_EQ(ray_in_cylinder({1.5, 0.0, 0.0}, {c, 0.0, s}, 1.0), 0.0);
}

struct Case {
  const char* name;
  StackRequest r;
};

TEST(StackMonteCarlo, AgreesWithinFourStandardErrors) {
  const Case cases[] = {
      {"three layers, in and out apart",
       {{{0.4, 1.5, 0.3}, {0.9, 0.2, 1.1}, {1.2, 0.7, 0.0}},
        std::nullopt,
        0.0}},
      {"narrow beam off the centre",
       {{{0.4, 1.5, 0.3}, {0.9, 0.2, 1.1}, {1.2, 0.7, 0.0}},
        Beam{0.2, 0.55},
        0.0}},
      {"elevation 40 degrees, beam",
       {{{0.5, 0.0, 0.0}, {1.0, 0.8, 1.0}, {1.1, 0.3, 0.3}},
        Beam{1.5, -0.1},
        40.0}},
  };
  const std::vector<double> angles = {0.0, 55.0, 120.0, 180.0, 250.0};
  constexpr int kSamples = 100000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rows = layer_averages(c.r, angles, kDefaultRtol);
    const auto mc = traced_means(c.r, angles, kSamples, 20261213);
    for (std::size_t i = 0; i < angles.size(); ++i) {
      SCOPED_TRACE(angles[i]);
      for (std::size_t k = 0; k < c.r.layers.size(); ++k) {
        if (mc[i][k].sum == 0.0) {
          EXPECT_TRUE(std::isnan(rows[i].average[k])) << "layer " << k + 1;
          continue;  // missed by the beam
        }
        const double m = mc[i][k].value(kSamples);
        const double se = mc[i][k].standard_error(kSamples);
        EXPECT_LE(std::fabs(rows[i].average[k] - m), 4.0 * se)
            << "layer " << k + 1 << ": " << rows[i].average[k]
            << ", Monte Carlo " << m << " +- " << se;
      }
    }
  }
}

}  // namespace
}  // namespace integrals::reference
