#include <cmath>
#include <random>
#include <vector>

#include "gtest/gtest.h"
#include "integrals/curve/psi_interpolation.h"
#include "integrals/transmission.h"

namespace integrals {
namespace {

std::vector<double> curve(double from, double to, double step) {
  std::vector<double> out;
  for (double a = from; a <= to; a += step) out.push_back(a);
  return out;
}

// A curve dense enough for interpolants on every segment it covers, against
// each angle evaluated on its own (one angle never pays for an interpolant)
// to a far finer tolerance: thin and thick rings, clear and dark media, no
// ring; whole segments and parts of them, cut short of an event angle.
TEST(PsiInterpolation, CurvesAgreeWithAnglesOneByOne) {
  const struct {
    Geometry g;
    double from, to;
  } rows[] = {{{1, 2, 0.5, 0.1}, -3, 363},
              {{1, 1.05, 2, 3}, -3, 363},
              {{1, 10, 0.3, 0.05}, 10, 138},
              {{1, 2, 30, 0.2}, 10, 138},
              {{1, 1, 2, 0}, 5, 170},
              {{0.5, 0.7, 8, 1}, -3, 363},
              {{1, 2, 0.5, 0.1}, 63.5, 117.25},
              // A ring of a hundredth of r1 round a strong disc: the
              // corrections' panels graded toward the grazing lines, and
              // discs that fall by a factor 20 over the range.
              {{1, 1.01, 5, 0.1}, 0, 180},
              // Discs too steep near 0 for one interpolant over the range:
              // one per segment.
              {{1, 1.2, 50, 5}, 0, 180}};
  std::mt19937 rng(11);
  for (const auto& [g, from, to] : rows) {
    const std::vector<double> angles = curve(from, to, 0.75);
    for (double rtol : {1e-6, 1e-9, 1e-11}) {
      SCOPED_TRACE(testing::Message()
                   << "R2 " << g.r2 << " STS " << g.sts << " STC " << g.stc
                   << " from " << from << " rtol " << rtol);
      const std::vector<Averages> all = transmission(g, angles, rtol, 2);
      for (int k = 0; k < 6; ++k) {
        const std::size_t i = rng() % angles.size();
        const std::vector<double> one = {angles[i]};
        const Averages a = transmission(g, one, 1e-12, 1)[0];
        const Averages& b = all[i];
        SCOPED_TRACE(angles[i]);
        EXPECT_LE(b.error, rtol);
        for (auto [x, y] : {std::pair{a.inner_both, b.inner_both},
                            {a.inner_only, b.inner_only},
                            {a.ring_both, b.ring_both},
                            {a.ring_only, b.ring_only},
                            {a.kovret, b.kovret},
                            {a.kovren, b.kovren}}) {
          if (std::isnan(x) && std::isnan(y)) continue;
          EXPECT_NEAR(y, x, (rtol + 1e-12) * std::fabs(x));
        }
      }
    }
  }
}

TEST(PsiInterpolation, TakesEveryAngleOfADenseCurveOnAClearMedium) {
  const std::vector<double> deg = curve(0, 180, 0.5);
  std::vector<Angle> angles;
  angles.reserve(deg.size());
  for (double a : deg) angles.push_back(reduced_angle(a));
  std::vector<std::optional<Averages>> out(angles.size());
  interpolate_averages({1, 2, 0.5, 0.1}, angles, 1e-9, 2, ChordRules::kBoth,
                       out);
  for (std::size_t i = 0; i < out.size(); ++i) {
    SCOPED_TRACE(deg[i]);
    EXPECT_TRUE(out[i].has_value());
  }
}

TEST(PsiInterpolation, CurveDoesNotDependOnTheThreads) {
  const std::vector<double> angles = curve(10, 138, 1);
  const Geometry g{1, 2, 0.5, 0.1};
  const std::vector<Averages> one = transmission(g, angles, 1e-9, 1);
  for (unsigned threads : {2u, 3u, 7u}) {
    SCOPED_TRACE(threads);
    const std::vector<Averages> many = transmission(g, angles, 1e-9, threads);
    for (std::size_t i = 0; i < angles.size(); ++i) {
      EXPECT_EQ(many[i].inner_both, one[i].inner_both);
      EXPECT_EQ(many[i].ring_both, one[i].ring_both);
      EXPECT_EQ(many[i].ring_only, one[i].ring_only);
      EXPECT_EQ(many[i].error, one[i].error);
    }
  }
}

}  // namespace
}  // namespace integrals
