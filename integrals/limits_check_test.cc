// The averages in their limits and under the transformations that must leave
// them unchanged: no attenuation, small attenuation, a uniform medium, the
// symmetries in the angle, a change of length unit, a ring thinning to a
// circle, and a ring so absorbing that only its outer edge transmits.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "gtest/gtest.h"
#include "integrals/testing/reference_quadrature.h"
#include "integrals/transmission.h"

// Inside the references' namespace: the checks use them unqualified.
namespace integrals::reference {
namespace {

const std::vector<double> kAngles = {0.0,   15.0,  37.0,  64.5, 90.0,
                                     120.0, 150.0, 179.0, 180.0};

std::vector<double> four(const Averages& a) {
  return {a.inner_both, a.inner_only, a.ring_both, a.ring_only};
}

TEST(NoAttenuation, EveryAverageIsOne) {
  for (Geometry g : {Geometry{1.0, 2.0, 0.0, 0.0}, Geometry{0.3, 0.31, 0, 0},
                     Geometry{5.0, 100.0, 0.0, 0.0}}) {
    SCOPED_TRACE(g.r2);
    for (const Averages& a : transmission(g, kAngles)) {
      for (double v : four(a)) EXPECT_NEAR(v, 1.0, 1e-12);
      EXPECT_NEAR(a.kovret, 1.0, 1e-12);
      EXPECT_NEAR(a.kovren, 1.0, 1e-12);
    }
  }
}

// To first order in mu, 1 - <exp(-mu L)> = mu <L>, and <L> is the same at
// every angle: each of the two lines from a uniform point has the mean length
// (1/(pi R^2)) Int c(h)^2 / 2 dh = 8R/(3 pi) over chords c(h) =
// 2 sqrt(R^2 - h^2). Since x - x^2/2 <= 1 - exp(-x) <= x and L <= 4R,
// the ratio q = (1 - <exp(-mu L)>) / (mu 16R/(3 pi)) lies in [1 - 2 mu R, 1].
TEST(SmallAttenuation, DeficitIsTheMeanPathLength) {
  constexpr double rtol = 1e-13;  // the deficit is tiny beside 1
  for (double tau : {1e-6, 1e-4}) {
    for (Geometry g :
         {Geometry{1.0, 1.0, tau, 0.0}, Geometry{2.0, 3.0, tau / 2, 0.4}}) {
      SCOPED_TRACE(testing::Message() << "tau " << tau << " R2 " << g.r2);
      std::vector<Averages> a = transmission(g, kAngles, rtol);
      double first_order = tau * 16.0 / (3.0 * kPi);
      // The error allowed to the average, seen in the ratio.
      double slack = 2.0 * rtol / first_order;
      for (std::size_t i = 0; i < kAngles.size(); ++i) {
        SCOPED_TRACE(kAngles[i]);
        double q = (1.0 - a[i].inner_only) / first_order;
        EXPECT_LE(q, 1.0 + slack);
        EXPECT_GE(q, 1.0 - 2.0 * tau - slack);
      }
    }
  }
}

// With STS = STC = mu the two media are one: the area-weighted mean of the
// inner and ring averages is the bare disc of radius R2.
TEST(UniformMedium, AreaWeightedMeanIsTheBareOuterDisc) {
  struct Row {
    double r1, r2, mu;
  };
  for (Row r : {Row{1.0, 2.0, 0.5}, Row{0.3, 2.0, 1.0}, Row{1.0, 1.05, 2.0},
                Row{0.5, 1.7, 0.2}}) {
    SCOPED_TRACE(testing::Message() << r.r1 << " " << r.r2 << " " << r.mu);
    std::vector<Averages> both =
        transmission({r.r1, r.r2, r.mu, r.mu}, kAngles);
    std::vector<Averages> outer =
        transmission({r.r2, r.r2, r.mu, 0.0}, kAngles);
    double w1 = r.r1 * r.r1 / (r.r2 * r.r2);
    for (std::size_t i = 0; i < kAngles.size(); ++i) {
      SCOPED_TRACE(kAngles[i]);
      double mean = w1 * both[i].inner_both + (1.0 - w1) * both[i].ring_both;
      double ref = outer[i].inner_only;
      if (kAngles[i] == 0.0) ref = straight_through(r.mu * r.r2);
      if (kAngles[i] == 180.0) ref = turned_back(r.mu * r.r2);
      EXPECT_LE(relative(mean, ref), 2.0 * kDefaultRtol)
          << mean << " vs " << ref;
    }
  }
}

// Each average is even in psi with period 360 degrees.
TEST(Symmetry, EvenAndPeriodicInTheAngle) {
  const Geometry g{1.0, 2.0, 0.5, 0.1};
  const std::vector<double> base = {0.0, 12.5, 37.0, 90.0, 151.0, 180.0};
  std::vector<double> angles;
  for (double psi : base) {
    for (double image : {psi, -psi, psi + 360.0, 360.0 - psi, psi - 720.0}) {
      angles.push_back(image);
    }
  }
  std::vector<Averages> a = transmission(g, angles);
  for (std::size_t i = 0; i < angles.size(); ++i) {
    const Averages& x = a[i - i % 5];
    SCOPED_TRACE(angles[i]);
    std::vector<double> want = four(x), got = four(a[i]);
    for (int k = 0; k < 4; ++k) EXPECT_LE(relative(got[k], want[k]), 1e-12);
  }
}

// The averages depend on lengths only through STS*R1, STC*R1 and R2/R1.
// inner_only is inner_both without the ring's coefficient, ring_only is
// ring_both without the disc's: four routes to the same numbers.
TEST(Identities, LengthUnitAndSwitchedOffMedia) {
  const Geometry g{1.0, 2.0, 0.5, 0.1};
  std::vector<Averages> a = transmission(g, kAngles);
  std::vector<Averages> scaled =
      transmission({2.5, 5.0, 0.5 / 2.5, 0.1 / 2.5}, kAngles);
  std::vector<Averages> no_ring = transmission({1.0, 2.0, 0.5, 0.0}, kAngles);
  std::vector<Averages> no_disc = transmission({1.0, 2.0, 0.0, 0.1}, kAngles);
  for (std::size_t i = 0; i < kAngles.size(); ++i) {
    SCOPED_TRACE(kAngles[i]);
    std::vector<double> x = four(a[i]), y = four(scaled[i]);
    for (int k = 0; k < 4; ++k) EXPECT_LE(relative(y[k], x[k]), 2e-9);
    EXPECT_LE(relative(a[i].inner_only, no_ring[i].inner_both), 2e-9);
    EXPECT_LE(relative(a[i].ring_only, no_disc[i].ring_both), 2e-9);
    EXPECT_LE(relative(a[i].kovret * a[i].inner_both, 1.0), 1e-15);
    EXPECT_LE(relative(a[i].kovren * a[i].ring_only, a[i].ring_both), 1e-15);
    // Adding a medium can only absorb more.
    EXPECT_LT(a[i].inner_both, a[i].inner_only);
    EXPECT_LT(a[i].ring_both, a[i].ring_only);
  }
}

// A medium that no path of an average crosses leaves its value and its
// accuracy alone, however dark: the ring's coefficient without a ring, or
// for inner_only.
TEST(Identities, AMediumNoPathCrossesCostsNoAccuracy) {
  const std::vector<Averages> clear =
      transmission({1.0, 1.0, 1.0, 0.0}, kAngles);
  const std::vector<Averages> dark =
      transmission({1.0, 1.0, 1.0, 1e14}, kAngles);
  const std::vector<Averages> dark_ring =
      transmission({1.0, 2.0, 0.0, 1e3}, kAngles);
  for (std::size_t i = 0; i < kAngles.size(); ++i) {
    SCOPED_TRACE(kAngles[i]);
    EXPECT_LE(relative(dark[i].inner_both, clear[i].inner_both), 2e-9);
    EXPECT_LE(relative(dark[i].inner_only, clear[i].inner_only), 2e-9);
    EXPECT_LE(dark[i].error, kDefaultRtol);
    EXPECT_LE(relative(dark_ring[i].inner_only, 1.0), 1e-15);
  }
}

TEST(Threads, ValuesDoNotDependOnTheirNumber) {
  const Geometry g{1.0, 2.0, 0.5, 0.1};
  std::vector<double> angles;
  for (int k = 0; k <= 128; k += 4) angles.push_back(10.0 + k);
  std::vector<Averages> one = transmission(g, angles, kDefaultRtol, 1);
  std::vector<Averages> three = transmission(g, angles, kDefaultRtol, 3);
  ASSERT_EQ(one.size(), three.size());
  for (std::size_t i = 0; i < one.size(); ++i) {
    SCOPED_TRACE(angles[i]);
    EXPECT_EQ(four(one[i]), four(three[i]));
    EXPECT_EQ(one[i].error, three[i].error);
  }
}

// A ring of width d -> 0 around the circle of radius R: a point of the ring
// is a point p = R (cos t, sin t) of the circle, uniform in t. With a along
// the x axis, the line back from p crosses the disc, a chord of 2R cos t,
// when cos t > 0, and the line out along b = (cos psi, sin psi) crosses it,
// a chord of -2R cos(t - psi), when that is positive. The paths in the ring
// itself, of order d/|cos| (sqrt(R d) near tangency), add up to O(d log(1/d)).
double thin_ring_limit(double sts_r, double psi_deg) {
  double psi = psi_deg * kPi / 180.0;
  auto f = [sts_r, psi](double t) {
    double l = std::fmax(std::cos(t), 0.0) + std::fmax(-std::cos(t - psi), 0.0);
    return std::exp(-2.0 * sts_r * l);
  };
  // Integrate between the kinks at cos t = 0 and cos(t - psi) = 0.
  std::vector<double> cuts = {-kPi / 2, kPi / 2, psi - kPi / 2, psi + kPi / 2,
                              psi + 3 * kPi / 2};
  for (double& c : cuts) c = std::remainder(c - kPi / 2, 2 * kPi) + kPi / 2;
  cuts.push_back(-kPi / 2);
  cuts.push_back(3 * kPi / 2);
  std::sort(cuts.begin(), cuts.end());
  double sum = 0.0;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    if (cuts[i + 1] > cuts[i]) sum += integrate(f, cuts[i], cuts[i + 1]);
  }
  return sum / (2 * kPi);
}

TEST(ThinRing, ApproachesTheCircleOfRadiusR1) {
  constexpr double d = 1e-6;
  const Geometry g{1.0, 1.0 + d, 0.5, 0.5};
  // How far from the limit: the coefficients (0.5) times the mean paths in
  // the ring, of order d log(1/d).
  const double near = 2.0 * d * std::log(1.0 / d);
  std::vector<Averages> a;
  ASSERT_NO_THROW(a = transmission(g, kAngles));
  std::vector<Averages> disc = transmission({1.0, 1.0, 0.5, 0.0}, kAngles);
  for (std::size_t i = 0; i < kAngles.size(); ++i) {
    SCOPED_TRACE(kAngles[i]);
    EXPECT_LE(a[i].error, kDefaultRtol);
    EXPECT_NEAR(a[i].ring_both, thin_ring_limit(0.5, kAngles[i]), near);
    EXPECT_NEAR(a[i].ring_only, 1.0, near);
    EXPECT_LT(a[i].ring_only, 1.0);
    EXPECT_NEAR(a[i].inner_both, disc[i].inner_only, near);
    EXPECT_LT(a[i].inner_both, disc[i].inner_only);
  }
}

// The limit itself, where it is a chord average of its own: straight through
// the two chords are one line, |cos t| in all; turned back the line back and
// out coincide.
TEST(ThinRing, LimitMatchesItsClosedCases) {
  double tau = 0.5;
  double straight = integrate(
                        [tau](double t) {
                          return std::exp(-2 * tau * std::fabs(std::cos(t)));
                        },
                        -kPi / 2, kPi / 2) /
                    kPi;
  double back =
      0.5 +
      integrate([tau](double t) { return std::exp(-4 * tau * std::cos(t)); },
                -kPi / 2, kPi / 2) /
          (2 * kPi);
  EXPECT_NEAR(thin_ring_limit(tau, 0.0), straight, 1e-14);
  EXPECT_NEAR(thin_ring_limit(tau, 180.0), back, 1e-14);
  EXPECT_NEAR(thin_ring_limit(tau, -180.0), back, 1e-14);
}

// With STC * (R2 - R1) large, a point of the ring transmits only within
// about 1/STC of the outer circle, on lines that never reach the inner disc:
// ring_only is the bare outer disc's average over the ring's area, up to
// terms of order exp(-2 STC (R2 - R1)).
TEST(StrongRing, OnlyTheOuterEdgeTransmits) {
  const double mu = 1e3;
  const Geometry g{1.0, 1.05, 0.5, mu};
  const std::vector<double> angles = {0.0, 37.0, 90.0, 150.0, 180.0};
  std::vector<Averages> a;
  ASSERT_NO_THROW(a = transmission(g, angles));
  std::vector<Averages> outer = transmission({1.05, 1.05, mu, 0.0}, angles);
  double share = g.r2 * g.r2 / (g.r2 * g.r2 - g.r1 * g.r1);
  for (std::size_t i = 0; i < angles.size(); ++i) {
    SCOPED_TRACE(angles[i]);
    double ref = share * outer[i].inner_only;
    if (i == 0) ref = share * straight_through(mu * g.r2);
    if (i == 4) ref = share * turned_back(mu * g.r2);
    EXPECT_LE(relative(a[i].ring_only, ref), 2.0 * kDefaultRtol)
        << a[i].ring_only << " vs " << ref;
    EXPECT_LE(a[i].error, kDefaultRtol);
    // Both lines from the inner disc cross the whole ring.
    EXPECT_GT(a[i].inner_both, 0.0);
    EXPECT_LT(a[i].inner_both, a[i].inner_only * std::exp(-2 * mu * 0.05));
    EXPECT_GT(a[i].kovret, 0.0);
    EXPECT_TRUE(std::isfinite(a[i].kovret));
  }
}

}  // namespace
}  // namespace integrals::reference
