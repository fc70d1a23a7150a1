// The two-layer averages interpolated from the stacks' layers where the
// two-layer rules' interpolants give up, a thin ring: against each angle on
// its own from transmission(), to a far finer tolerance.
#include "integrals/two_layer_stacks.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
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

}  // namespace
}  // namespace integrals
