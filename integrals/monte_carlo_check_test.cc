// The four averages against a Monte Carlo estimate with a fixed seed: points
// drawn uniformly in the inner disc and in the ring, both lines of the path
// cut against both circles exactly.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "gtest/gtest.h"
#include "integrals/testing/monte_carlo.h"
#include "integrals/testing/reference_quadrature.h"
#include "integrals/transmission.h"

// Inside the references' namespace: the checks use them unqualified.
namespace integrals::reference {
namespace {

struct Estimate {
  Mean inner_both, inner_only, ring_both, ring_only;
};

// The incoming direction a = (1, 0): the line in runs from p back along -a;
// the line out runs along b = (cos psi, sin psi).
std::vector<Estimate> monte_carlo(const Geometry& g,
                                  const std::vector<double>& angles_deg,
                                  int samples) {
  std::mt19937_64 rng(20261212);
  std::vector<Estimate> est(angles_deg.size());
  std::vector<double> bx, by;
  for (double psi : angles_deg) {
    bx.push_back(std::cos(psi * kPi / 180.0));
    by.push_back(std::sin(psi * kPi / 180.0));
  }
  for (int region = 0; region < 2; ++region) {
    double r_lo2 = region == 0 ? 0.0 : g.r1 * g.r1;
    double r_hi2 = region == 0 ? g.r1 * g.r1 : g.r2 * g.r2;
    for (int s = 0; s < samples; ++s) {
      // Uniform in area: r^2 uniform between the radii squared.
      double r = std::sqrt(r_lo2 + uniform(rng) * (r_hi2 - r_lo2));
      double t = 2.0 * kPi * uniform(rng);
      double px = r * std::cos(t), py = r * std::sin(t);
      double in1 = ray_inside(px, py, -1.0, 0.0, g.r1);
      double in_all = ray_inside(px, py, -1.0, 0.0, g.r2);
      for (std::size_t i = 0; i < angles_deg.size(); ++i) {
        double l1 = in1 + ray_inside(px, py, bx[i], by[i], g.r1);
        double l2 = in_all + ray_inside(px, py, bx[i], by[i], g.r2) - l1;
        double both = std::exp(-g.sts * l1 - g.stc * l2);
        if (region == 0) {
          est[i].inner_both.add(both);
          est[i].inner_only.add(std::exp(-g.sts * l1));
        } else {
          est[i].ring_both.add(both);
          est[i].ring_only.add(std::exp(-g.stc * l2));
        }
      }
    }
  }
  return est;
}

// A point on the x axis: the chords are known by hand.
TEST(MonteCarloRays, CutTheCirclesExactly) {
  // From (0.5, 0) back along -x: 1.5 inside the unit circle, 1.5 inside
  // radius 2 up to x = -1 and on to -2: 2.5 in all.
  EXPECT_DOUBLE_EQ(ray_inside(0.5, 0.0, -1.0, 0.0, 1.0), 1.5);
  EXPECT_DOUBLE_EQ(ray_inside(0.5, 0.0, -1.0, 0.0, 2.0), 2.5);
  // From (1.5, 0) along -x the ray crosses the whole unit disc: 2.
  EXPECT_DOUBLE_EQ(ray_inside(1.5, 0.0, -1.0, 0.0, 1.0), 2.0);
  // From (1.5, 0) along +x it never meets the unit disc.
  EXPECT_EQ(ray_inside(1.5, 0.0, 1.0, 0.0, 1.0), 0.0);
  // Along +y from (0.6, 0): sqrt(1 - 0.36) = 0.8.
  EXPECT_DOUBLE_EQ(ray_inside(0.6, 0.0, 0.0, 1.0, 1.0), 0.8);
}

struct McCase {
  const char* name;
  Geometry g;
};

TEST(MonteCarlo, AgreesWithinFourStandardErrors) {
  const std::vector<double> angles = {0.0, 37.0, 90.0, 150.0, 180.0};
  const McCase cases[] = {
      {"thin ring", {1.0, 1.05, 0.5, 2.0}},
      {"thick ring", {0.3, 2.0, 1.0, 0.4}},
      {"strongly absorbing disc", {1.0, 1.5, 5.0, 0.3}},
  };
  constexpr int kSamples = 200000;
  for (const McCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Averages> a = transmission(c.g, angles);
    std::vector<Estimate> est = monte_carlo(c.g, angles, kSamples);
    for (std::size_t i = 0; i < angles.size(); ++i) {
      SCOPED_TRACE(angles[i]);
      const Mean* m[] = {&est[i].inner_both, &est[i].inner_only,
                         &est[i].ring_both, &est[i].ring_only};
      const double got[] = {a[i].inner_both, a[i].inner_only, a[i].ring_both,
                            a[i].ring_only};
      const char* names[] = {"inner_both", "inner_only", "ring_both",
                             "ring_only"};
      for (int k = 0; k < 4; ++k) {
        double mc = m[k]->value(kSamples), se = m[k]->standard_error(kSamples);
        EXPECT_LE(std::fabs(got[k] - mc), 4.0 * se + 1e-9 * mc)
            << names[k] << ": " << got[k] << ", Monte Carlo " << mc << " +- "
            << se;
      }
    }
  }
}

}  // namespace
}  // namespace integrals::reference
