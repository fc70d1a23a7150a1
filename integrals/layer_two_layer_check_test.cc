// The two-layer averages of transmission() from the averages of a stack:
// the disc and the ring are a stack of two layers, and switching a medium
// off is giving its layer the coefficient 0.
#include <cstddef>
#include <vector>

#include "gtest/gtest.h"
#include "integrals/argument_checks.h"
#include "integrals/layer_averages.h"
#include "integrals/testing/agreement.h"
#include "integrals/transmission.h"

namespace integrals::reference {
namespace {

// A disc of radius r1 inside a ring out to r2, each with one coefficient for both lines, no beam
// and no elevation.
StackRequest two_layers(double r1, double mu1, double r2, double mu2) {
  return {{{r1, mu1, mu1}, {r2, mu2, mu2}}, std::nullopt, 0.0};
}

TEST(TwoLayerStack, GivesTheFourAveragesOfTransmission) {
  // Angles past 180 and below 0 take both sides through their reduction to one turn.
  const std::vector<double> angles = {0.0,   12.5,  37.0,  90.0,
                                      151.0, 180.0, 233.0, -45.0};
  // The fields are r1, r2, STS, STC: a thin ring at 1.05, a strong ring at 3.0, and an STS of 0
  // that leaves disc_only with no attenuation at all.
  const Geometry geometries[] = {
      {1.0, 2.0, 0.5, 0.1}, {0.3, 2.0, 1.0, 0.4}, {1.0, 1.05, 2.0, 0.5},
      {1.0, 1.5, 5.0, 0.3}, {2.0, 2.5, 0.1, 3.0}, {0.5, 0.9, 0.0, 1.2},
  };
  for (const Geometry& g : geometries) {
    SCOPED_TRACE(testing::Message() << "R1 " << g.r1 << " R2 " << g.r2
                                    << " STS " << g.sts << " STC " << g.stc);
    const std::vector<Averages> old = transmission(g, angles);
    const double rtol = kDefaultRtol;
    const auto both =
        layer_averages(two_layers(g.r1, g.sts, g.r2, g.stc), angles, rtol);
    // Setting the ring's coefficient to 0 gives inner_only; setting the disc's to 0 below gives
    // ring_only.
    const auto disc_only =
        layer_averages(two_layers(g.r1, g.sts, g.r2, 0.0), angles, rtol);
    const auto ring_only =
        layer_averages(two_layers(g.r1, 0.0, g.r2, g.stc), angles, rtol);
    for (std::size_t i = 0; i < angles.size(); ++i) {
      SCOPED_TRACE(angles[i]);
      const double e = old[i].error;
      // Layer 0 is the disc and layer 1 the ring; each stack's other layer has no counterpart here
      // and is not checked.
      EXPECT_TRUE(within_errors(both[i].average[0], both[i].error,
                                old[i].inner_both, e));
      EXPECT_TRUE(within_errors(both[i].average[1], both[i].error,
                                old[i].ring_both, e));
      EXPECT_TRUE(within_errors(disc_only[i].average[0], disc_only[i].error,
                                old[i].inner_only, e));
      EXPECT_TRUE(within_errors(ring_only[i].average[1], ring_only[i].error,
                                old[i].ring_only, e));
    }
  }
}

}  // namespace
}  // namespace integrals::reference
