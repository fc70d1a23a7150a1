// Averages that reduce to integrals along lines, against the tests' own
// evaluation of those (stack_lines.h): straight through and turned back,
// where along each incoming line the transmission is exponential in the
// position; and a very narrow beam, whose average tends to the average
// along its one line.
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "gtest/gtest.h"
#include "integrals/argument_checks.h"
#include "integrals/layer_averages.h"
#include "integrals/testing/agreement.h"
#include "integrals/testing/stack_lines.h"

namespace integrals::reference {
namespace {

struct Case {
  const char* name;
  StackRequest r;
};

// The line forms themselves, where they are known in closed form: without
// attenuation every average is 1, and straight through a bare disc with one
// coefficient is the tests' older one-dimensional form.
TEST(LineForms, ReduceToTheKnownBareDiscForms) {
  for (double tau : {0.0, 0.5, 20.0, 1e4}) {
    SCOPED_TRACE(tau);
    const StackRequest disc{{{1.0, tau, tau}}, std::nullopt, 0.0};
    const double ref0 = tau == 0.0 ? 1.0 : straight_through(tau);
    const double ref180 = tau == 0.0 ? 1.0 : turned_back(tau);
    EXPECT_LE(relative(straight_line_average(disc, 0, false), ref0), 1e-12);
    EXPECT_LE(relative(straight_line_average(disc, 0, true), ref180), 1e-12);
  }
  const StackRequest clear{
      {{0.3, 0.0, 0.0}, {0.7, 0.0, 0.0}, {1.0, 0.0, 0.0}}, Beam{0.5, 0.6}, 0};
  for (std::size_t k = 0; k < 3; ++k) {
    if (k == 0) continue;  // the band misses the core
    EXPECT_NEAR(straight_line_average(clear, k, false), 1.0, 1e-13);
    EXPECT_NEAR(line_average(clear, k, 0.6, 70.0), 1.0, 1e-13);
  }
  // The areas of layers: whole annuli, and the half of each that a band
  // from the centre outwards holds.
  StackRequest rings{{{0.4, 0, 0}, {0.400001, 0, 0}, {1.0, 0, 0}}, {}, 0};
  double annulus[3];
  for (std::size_t k = 0; k < 3; ++k) {
    const double ro = rings.layers[k].radius, ri = inner_radius(rings, k);
    annulus[k] = kPi * (ro - ri) * (ro + ri);
  }
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_LE(relative(layer_area_in_band(rings, k), annulus[k]), 1e-13);
  }
  rings.beam = Beam{2.0, 1.0};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_LE(relative(layer_area_in_band(rings, k), annulus[k] / 2), 1e-13);
  }
}

TEST(LineForms, StraightThroughAndTurnedBackMatchTheEngine) {
  const Case cases[] = {
      {"bare disc", {{{1.0, 0.5, 0.5}}, std::nullopt, 0.0}},
      {"bare disc, in and out apart", {{{1.0, 0.3, 1.7}}, std::nullopt, 0.0}},
      {"bare disc, elevation", {{{2.0, 1.0, 0.1}}, std::nullopt, 50.0}},
      {"bare disc, off-centre beam", {{{1.0, 0.7, 0.4}}, Beam{0.8, 0.5}, 0.0}},
      {"strong bare disc", {{{1.0, 50.0, 5.0}}, std::nullopt, 0.0}},
      {"hollow core, wall, beam",
       {{{0.5, 0.0, 0.0}, {1.0, 0.8, 1.0}, {1.1, 0.3, 0.3}},
        Beam{1.5, 0.0},
        0.0}},
      {"four layers, beam across the middle, elevation below",
       {{{0.3, 2.0, 1.0}, {0.6, 0.1, 0.5}, {0.65, 4.0, 4.0}, {1.0, 0.2, 0.3}},
        Beam{0.9, -0.4},
        -30.0}},
  };
  // Each form at its angle and at its images in other turns.
  const std::vector<double> angles = {0.0, 360.0, 180.0, -180.0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rows = layer_averages(c.r, angles, kDefaultRtol);
    for (std::size_t i = 0; i < angles.size(); ++i) {
      SCOPED_TRACE(angles[i]);
      const bool back = std::fabs(std::fmod(angles[i], 360.0)) == 180.0;
      for (std::size_t k = 0; k < c.r.layers.size(); ++k) {
        SCOPED_TRACE(k);
        const double ref = straight_line_average(c.r, k, back);
        EXPECT_TRUE(
            within_errors(rows[i].average[k], rows[i].error, ref, 1e-13));
      }
    }
  }
}

// A band as wide as the outer circle, or wider, holds every line.
TEST(Beam, HoldingEveryLineIsNoBeam) {
  const std::vector<double> angles = {0.0, 40.0, 90.0, 170.0, 200.0};
  StackRequest r{
      {{0.4, 1.0, 0.5}, {1.0, 0.3, 0.8}, {1.5, 0.6, 0.6}}, std::nullopt, 20.0};
  const auto free = layer_averages(r, angles, kDefaultRtol);
  for (Beam b : {Beam{3.0, 0.0}, Beam{4.0, 0.4}}) {
    SCOPED_TRACE(testing::Message() << b.width << ":" << b.centre);
    r.beam = b;
    const auto held = layer_averages(r, angles, kDefaultRtol);
    for (std::size_t i = 0; i < angles.size(); ++i) {
      for (std::size_t k = 0; k < r.layers.size(); ++k) {
        EXPECT_TRUE(within_errors(held[i].average[k], held[i].error,
                                  free[i].average[k], free[i].error));
      }
    }
  }
}

// A band of width W about the line u = c: the integral along each line
// f(u) and the layer's length l(u) on it are smooth near c, so the mean over
// the band is f(c) / l(c) + O(W^2), whichever side of the centre c lies. The
// sign of c says on which side the path turns to (u > 0 for psi in
// (0, 180)): a line off the centre checks it. No band here straddles a
// circle. With radii near 1 the W^2 term stays below W^2 / 2 here; the
// bound 2 W^2 is far below the difference between the line at c and at -c.
TEST(Beam, VeryNarrowTendsToTheAverageAlongItsLine) {
  const StackRequest stack{
      {{0.5, 0.0, 0.0}, {1.0, 0.8, 1.2}, {1.1, 0.3, 0.5}}, std::nullopt, 0.0};
  // Not 30 or 150 degrees: there, on the line through the centre, the
  // outgoing line is tangent to the core where p crosses the outer circle
  // (R_1 / sin psi = R_2), a kink of f at u = 0.
  const std::vector<double> angles = {0.0, 40.0, 90.0, 125.0, 180.0, 250.0};
  for (double centre : {0.0, 0.3, -0.7}) {
    for (double width : {1e-2, 1e-3}) {
      SCOPED_TRACE(testing::Message() << "beam " << width << ":" << centre);
      StackRequest r = stack;
      r.beam = Beam{width, centre};
      const auto rows = layer_averages(r, angles, kDefaultRtol);
      for (std::size_t i = 0; i < angles.size(); ++i) {
        SCOPED_TRACE(angles[i]);
        for (std::size_t k = 0; k < r.layers.size(); ++k) {
          SCOPED_TRACE(k);
          if (std::fabs(centre) >= r.layers[k].radius) {
            EXPECT_TRUE(std::isnan(rows[i].average[k]));  // missed
            continue;
          }
          const double along = line_average(stack, k, centre, angles[i]);
          EXPECT_LE(relative(rows[i].average[k], along), 2.0 * width * width)
              << rows[i].average[k] << " vs " << along;
        }
      }
    }
  }
}

}  // namespace
}  // namespace integrals::reference
