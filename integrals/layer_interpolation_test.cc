#include "integrals/layer_interpolation.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "integrals/layer_angle.h"
#include "integrals/testing/agreement.h"

namespace integrals {
namespace {

using reference::within_errors;

std::vector<double> curve(double from, double to, double step) {
  std::vector<double> out;
  for (double a = from; a <= to; a += step) out.push_back(a);
  return out;
}

struct Curve {
  const char* name;
  StackRequest request;
  std::vector<double> angles;
};

// Curves dense enough for interpolants: the analytic average of a disc the
// band holds whole, a ring's between its events, both ways of turning
// where the band lies off centre (the angles past 180 and below 0 mirror
// it), an elevation with coefficients that differ in and out.
std::vector<Curve> curves() {
  std::vector<Curve> out;
  const auto add = [&](const char* name, std::vector<Layer> layers,
                       std::optional<Beam> beam, double elevation,
                       std::vector<double> angles) {
    StackRequest r;
    r.layers = std::move(layers);
    r.beam = beam;
    r.elevation_deg = elevation;
    out.push_back({name, r, std::move(angles)});
  };
  add("hollow core, sample, wall; narrow beam",
      {{0.5, 0.0, 0.0}, {1.0, 0.8, 1.0}, {1.1, 0.3, 0.3}}, Beam{1.5, 0.0}, 0.0,
      curve(10, 138, 1));
  add("sample in a thin container", {{1.0, 2.0, 2.0}, {1.1, 0.5, 0.5}},
      std::nullopt, 0.0, curve(0, 180, 0.5));
  add("off-centre beam, both ways", {{0.4, 1.0, 3.0}, {1.0, 0.2, 0.2}},
      Beam{1.2, 0.3}, 0.0, curve(-90, 270, 1));
  add("elevation", {{0.8, 3.0, 2.0}, {1.0, 0.4, 0.4}}, std::nullopt, 30.0,
      curve(0, 180, 1));
  // The hollow core's average changes on a second, slower scale from the
  // thin shell round it, hidden under the first at degree 12.
  add("hollow core in a thin shell",
      {{0.16346, 0.0, 0.0},
       {0.16407, 0.2309, 0.2309},
       {0.51489, 4.986, 4.986},
       {0.90615, 0.0, 0.0},
       {0.95018, 0.0, 1.541}},
      std::nullopt, 0.0, curve(0, 160, 0.5));
  return out;
}

// Each average an interpolant gives against the angle's own evaluation to
// a far finer tolerance, within both their error estimates, and within
// rtol; and the interpolants take part of each curve.
TEST(LayerInterpolation, AgreesWithTheAnglesOneByOne) {
  for (const Curve& c : curves()) {
    for (double rtol : {1e-6, 1e-9}) {
      SCOPED_TRACE(testing::Message() << c.name << " rtol " << rtol);
      const auto known = interpolate_layers(c.request, c.angles, rtol, 2);
      std::size_t taken = 0;
      for (std::size_t i = 0; i < c.angles.size(); ++i) {
        for (std::size_t k = 0; k < c.request.layers.size(); ++k) {
          if (!known[i][k]) continue;
          ++taken;
          const Estimate& e = *known[i][k];
          EXPECT_LE(e.relative_error(), rtol);
          // One angle in five: the finer evaluation costs.
          if (i % 5 != 0) continue;
          SCOPED_TRACE(testing::Message() << c.angles[i] << " layer " << k);
          const Estimate fine =
              layer_average_at(c.request, k, c.angles[i], 1e-12);
          EXPECT_TRUE(within_errors(e.value, e.relative_error(), fine.value,
                                    fine.relative_error()));
        }
      }
      EXPECT_GT(taken, c.angles.size() / 2);
    }
  }
}

TEST(LayerInterpolation, DoesNotDependOnTheThreads) {
  for (const Curve& c : curves()) {
    SCOPED_TRACE(c.name);
    const auto one = interpolate_layers(c.request, c.angles, 1e-9, 1);
    const auto three = interpolate_layers(c.request, c.angles, 1e-9, 3);
    for (std::size_t i = 0; i < c.angles.size(); ++i) {
      for (std::size_t k = 0; k < c.request.layers.size(); ++k) {
        ASSERT_EQ(one[i][k].has_value(), three[i][k].has_value());
        if (!one[i][k]) continue;
        EXPECT_EQ(one[i][k]->value, three[i][k]->value);
        EXPECT_EQ(one[i][k]->error, three[i][k]->error);
      }
    }
  }
}

}  // namespace
}  // namespace integrals
