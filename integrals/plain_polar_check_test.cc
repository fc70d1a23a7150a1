// The four averages at angles with no one-dimensional form, against a plain
// product rule in polar coordinates around the centre: slow, but accurate
// to about 1e-11 (1e-13 seen) and sharing nothing with the library but the
// definitions.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "gtest/gtest.h"
#include "integrals/reference_quadrature_for_tests.h"
#include "integrals/transmission.h"

// Inside the references' namespace: the checks use them unqualified.
namespace integrals::reference {
namespace {

constexpr double kPi = std::numbers::pi;

// The average over the inner disc (ring = false) or the ring of
// exp(-STS L1 - STC L2), or with `only` set, of the medium of the region
// alone. The line in runs from p back along -a, a = (1, 0); the line out
// along b = (cos psi, sin psi); the lengths come from exact ray-circle cuts.
//
// At fixed theta the integrand is smooth in r except where a line through p
// is tangent to the inner circle, r = R1 / |sin(theta - alpha)| for the
// directions alpha = 0 and psi, and at R1 itself: the r-integral is split
// there. The integral over theta is split where those tangent lines meet the
// circles: theta = alpha +- pi/2, alpha +- asin(R1/R2), alpha + pi +-
// asin(R1/R2); it is refined by bisection elsewhere.
double plain_average(const Geometry& g, double psi_deg, bool ring, bool only) {
  double psi = psi_deg * kPi / 180.0;
  double bx = std::cos(psi), by = std::sin(psi);
  double r_lo = ring ? g.r1 : 0.0, r_hi = ring ? g.r2 : g.r1;
  auto f = [&](double x, double y) {
    double l1 =
        ray_inside(x, y, -1.0, 0.0, g.r1) + ray_inside(x, y, bx, by, g.r1);
    double l2 =
        ray_inside(x, y, -1.0, 0.0, g.r2) + ray_inside(x, y, bx, by, g.r2) - l1;
    if (!only) return std::exp(-g.sts * l1 - g.stc * l2);
    return ring ? std::exp(-g.stc * l2) : std::exp(-g.sts * l1);
  };
  auto over_r = [&](double theta) {
    double c = std::cos(theta), s = std::sin(theta);
    std::vector<double> cuts = {r_lo, r_hi};
    for (double alpha : {0.0, psi}) {
      double rk = g.r1 / std::fabs(std::sin(theta - alpha));
      if (rk > r_lo && rk < r_hi) cuts.push_back(rk);
    }
    std::sort(cuts.begin(), cuts.end());
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
      sum += integrate([&](double r) { return r * f(r * c, r * s); }, cuts[i],
                       cuts[i + 1], 1e-11, 1);
    }
    return sum;
  };
  std::vector<double> cuts = {0.0, 2 * kPi};
  double w = std::asin(g.r1 / g.r2);
  for (double alpha : {0.0, psi}) {
    for (double t : {kPi / 2, -kPi / 2, w, -w, kPi + w, kPi - w}) {
      double theta = std::fmod(alpha + t + 4 * kPi, 2 * kPi);
      cuts.push_back(theta);
    }
  }
  std::sort(cuts.begin(), cuts.end());
  double sum = 0.0;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    if (cuts[i + 1] > cuts[i]) {
      sum += integrate(over_r, cuts[i], cuts[i + 1], 1e-11, 1);
    }
  }
  return sum / (kPi * (r_hi * r_hi - r_lo * r_lo));
}

// The plain rule itself, where the bare disc has its one-dimensional forms.
TEST(PlainPolarRule, MatchesTheBareDiscStraightThroughAndTurnedBack) {
  const Geometry g{1.0, 1.0, 0.7, 0.0};
  EXPECT_LT(relative(plain_average(g, 0.0, false, true), straight_through(0.7)),
            1e-11);
  EXPECT_LT(relative(plain_average(g, 180.0, false, true), turned_back(0.7)),
            1e-11);
}

// At the default accuracy and at 1e-11, still a hundred times the plain
// rule's own error.
TEST(PlainPolarRule, AgreesWithEveryAverageAtGenericAngles) {
  const Geometry geometries[] = {
      {1.0, 2.0, 0.5, 0.1}, {0.3, 2.0, 1.0, 0.4}, {1.0, 1.05, 5.0, 2.0}};
  const std::vector<double> angles = {23.0, 90.0, 137.0};
  const char* names[] = {"inner_both", "inner_only", "ring_both", "ring_only"};
  for (const Geometry& g : geometries) {
    for (std::size_t i = 0; i < angles.size(); ++i) {
      SCOPED_TRACE(testing::Message()
                   << "R1 " << g.r1 << " R2 " << g.r2 << " STS " << g.sts
                   << " STC " << g.stc << " angle " << angles[i]);
      const double ref[] = {plain_average(g, angles[i], false, false),
                            plain_average(g, angles[i], false, true),
                            plain_average(g, angles[i], true, false),
                            plain_average(g, angles[i], true, true)};
      for (double rtol : {kDefaultRtol, 1e-11}) {
        const Averages a =
            transmission(g, std::vector<double>{angles[i]}, rtol).at(0);
        const double got[] = {a.inner_both, a.inner_only, a.ring_both,
                              a.ring_only};
        for (int k = 0; k < 4; ++k) {
          EXPECT_LE(relative(got[k], ref[k]), rtol)
              << names[k] << " at rtol " << rtol << ": " << got[k] << " vs "
              << ref[k];
        }
      }
    }
  }
}

}  // namespace
}  // namespace integrals::reference
