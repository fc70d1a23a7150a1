// The two-layer averages interpolated from the stacks' layers where the
// two-layer rules' interpolants give up, a thin ring: against each angle on
// its own from transmission(), to a far finer tolerance.
#include "integrals/two_layer_stacks.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "integrals/layer_angle.h"
#include "integrals/transmission.h"

namespace integrals {
namespace {

TEST(TwoLayerStacks, InterpolantsCarryAThinRingsCurve) {
  constexpr double kRtol = 1e-9;
  const struct {
    Geometry g;
    double step;
  } rows[] = {{{1, 1.001, 5, 0.1}, 0.25}, {{1, 1.01, 0.5, 2}, 0.25}};
  std::mt19937 rng(5);
  for (const auto& [g, step] : rows) {
    SCOPED_TRACE(testing::Message()
                 << "R2 " << g.r2 << " STS " << g.sts << " STC " << g.stc);
    std::vector<double> deg;
    std::vector<Angle> angles;
    for (double a = 0.0; a <= 180.0; a += step) {
      deg.push_back(a);
      angles.push_back(reduced_angle(a));
    }
    std::vector<std::optional<Averages>> out(angles.size());
    interpolate_from_stacks(g, angles, kRtol, 2, out);
    std::vector<std::size_t> reached;
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (out[i]) reached.push_back(i);
    }
    // The long segment between the events at both ends of the range holds
    // most of the angles.
    ASSERT_GT(reached.size(), angles.size() / 2);
    for (int n = 0; n < 8; ++n) {
      const std::size_t i = reached[rng() % reached.size()];
      SCOPED_TRACE(deg[i]);
      const Averages a =
          transmission(g, std::vector<double>{deg[i]}, 1e-12, 1)[0];
      const Averages& b = *out[i];
      EXPECT_LE(b.error, kRtol);
      for (auto [x, y] : {std::pair{a.inner_both, b.inner_both},
                          {a.inner_only, b.inner_only},
                          {a.ring_both, b.ring_both},
                          {a.ring_only, b.ring_only},
                          {a.kovren, b.kovren}}) {
        EXPECT_NEAR(y, x, (b.error + a.error + 1e-14) * std::fabs(x));
      }
    }
  }
}

// The inner averages come from the two-layer disc rule where it reaches:
// against the stack's inner layer by its own rule along the lines, at both
// ends of the range too, where the stacks' series give way.
TEST(TwoLayerStacks, InnerAveragesAgreeWithTheStacksInnerLayer) {
  constexpr double kRtol = 1e-9;
  const Geometry rows[] = {{1, 1.001, 5, 0.1}, {1, 1.01, 0.5, 2}};
  for (const Geometry& g : rows) {
    for (double deg : {0.0, 0.5, 60.0, 179.5, 180.0}) {
      SCOPED_TRACE(testing::Message() << "R2 " << g.r2 << " STS " << g.sts
                                      << " STC " << g.stc << " at " << deg);
      const std::array<Estimate, 4> e = stack_averages(g, deg, kRtol);
      for (std::size_t k = 0; k < 2; ++k) {
        const double stc = k == 0 ? g.stc : 0.0;
        StackRequest r;
        r.layers = {{g.r1, g.sts, g.sts}, {g.r2, stc, stc}};
        const Estimate ref = layer_average_at(r, 0, deg, 1e-11);
        EXPECT_TRUE(e[k].within(kRtol));
        EXPECT_NEAR(e[k].value, ref.value, e[k].error + ref.error);
      }
    }
  }
}

}  // namespace
}  // namespace integrals
