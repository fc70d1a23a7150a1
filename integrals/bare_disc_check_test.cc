// The bare disc (no ring attenuation) straight through and turned back,
// where the average reduces to one-dimensional integrals, evaluated here by a
// separate rule; and that rule itself, against Bessel functions and the
// large-attenuation expansions of the same integrals.
#include <cmath>
#include <numbers>
#include <vector>

#include "gtest/gtest.h"
#include "integrals/testing/reference_quadrature.h"
#include "integrals/transmission.h"

// Inside the references' namespace: the checks use them unqualified.
namespace integrals::reference {
namespace {

// (1/pi) Int_0^pi exp(z cos phi) dphi = I0(z), and with a factor cos(phi) in
// the integrand, I1(z).
TEST(ReferenceQuadrature, ReproducesModifiedBesselFunctions) {
  for (double z : {0.3, 5.0, 40.0}) {
    SCOPED_TRACE(z);
    double i0 = integrate([z](double p) { return std::exp(-z * std::cos(p)); },
                          0.0, kPi) /
                kPi;
    double i1 =
        integrate(
            [z](double p) { return std::cos(p) * std::exp(z * std::cos(p)); },
            0.0, kPi) /
        kPi;
    EXPECT_LT(relative(i0, std::cyl_bessel_i(0.0, z)), 1e-14);
    EXPECT_LT(relative(i1, std::cyl_bessel_i(1.0, z)), 1e-14);
  }
}

// For large tau only the ends phi = +-pi/2 count: with t = pi/2 - |phi|,
// cos(phi) = sin t = t - t^3/6 + t^5/120 - ..., exp(-k sin t) =
// exp(-k t) (1 + k t^3/6 - k t^5/120 + k^2 t^6/72 + ...), and term by term
// with Int_0^inf t^n exp(-k t) dt = n!/k^(n+1):
//   Int_0^inf sin^2 t exp(-k sin t) dt = 2/k^3 + 12/k^5 + 270/k^7 + ...,
//   Int_0^inf sin t exp(-k sin t) dt = 1/k^2 + 3/k^4 + 45/k^6 + ...,
// so straight through (k = 2 tau) is (1 + 6/k^2 + 135/k^4) / (pi tau^3) and
// turned back (k = 4 tau) is (1 - 1/k^2 - 3/k^4 - 45/k^6) / (pi tau), up to
// exp(-k) and the next power.
double straight_through_asymptotic(double tau) {
  double k2 = 4.0 * tau * tau;
  return (1.0 + 6.0 / k2 + 135.0 / (k2 * k2)) / (kPi * tau * tau * tau);
}
double turned_back_asymptotic(double tau) {
  double k2 = 16.0 * tau * tau;
  return (1.0 - 1.0 / k2 - 3.0 / (k2 * k2) - 45.0 / (k2 * k2 * k2)) /
         (kPi * tau);
}

TEST(ReferenceQuadrature, MatchesTheLargeAttenuationExpansions) {
  for (double tau : {1e3, 1e4}) {
    SCOPED_TRACE(tau);
    EXPECT_LT(relative(straight_through(tau), straight_through_asymptotic(tau)),
              1e-13);
    EXPECT_LT(relative(turned_back(tau), turned_back_asymptotic(tau)), 1e-13);
  }
  // No attenuation: both are 1.
  EXPECT_NEAR(straight_through(0.0), 1.0, 1e-15);
  EXPECT_NEAR(turned_back(1e-12), 1.0, 1e-11);
}

struct BareDisc {
  Geometry g;
  double tau;  // STS * R1
};

// Bare discs in three guises: no ring, a ring without attenuation, and a
// ring that attenuates but is switched off in `inner_only`.
std::vector<BareDisc> bare_discs() {
  std::vector<BareDisc> discs;
  for (double tau : {0.01, 0.1, 0.5, 1.0, 2.0, 5.0, 20.0}) {
    discs.push_back({{1.0, 1.0, tau, 0.0}, tau});
    discs.push_back({{0.5, 1.5, 2.0 * tau, 0.0}, tau});
    discs.push_back({{2.0, 2.5, 0.5 * tau, 0.8}, tau});
  }
  return discs;
}

TEST(BareDisc, StraightThroughAndTurnedBackMatchTheOneDimensionalForms) {
  const std::vector<double> angles = {0.0, 180.0};
  for (double rtol : {kDefaultRtol, 1e-12, kMinRtol}) {
    for (const BareDisc& d : bare_discs()) {
      SCOPED_TRACE(testing::Message()
                   << "rtol " << rtol << " R1 " << d.g.r1 << " R2 " << d.g.r2
                   << " STS " << d.g.sts << " STC " << d.g.stc);
      std::vector<Averages> a = transmission(d.g, angles, rtol, 1);
      ASSERT_EQ(a.size(), 2u);
      double ref0 = straight_through(d.tau), ref180 = turned_back(d.tau);
      EXPECT_LE(relative(a[0].inner_only, ref0), rtol)
          << a[0].inner_only << " vs " << ref0;
      EXPECT_LE(relative(a[1].inner_only, ref180), rtol)
          << a[1].inner_only << " vs " << ref180;
      if (d.g.stc == 0.0) {
        EXPECT_LE(relative(a[0].inner_both, ref0), rtol);
        EXPECT_LE(relative(a[1].inner_both, ref180), rtol);
      }
      for (const Averages& x : a) {
        EXPECT_GE(x.error, 0.0);
        EXPECT_LE(x.error, rtol);
      }
    }
  }
}

// R * STS up to 1e4: the transmission lives in a layer of width 1/STS at the
// edge; the averages must still converge at the default accuracy, and match
// there. At the tightest accuracy the work limit may refuse, but a value it
// returns must hold that accuracy.
TEST(BareDisc, StrongAttenuationConvergesToTheExpansions) {
  const std::vector<double> angles = {0.0, 37.0, 90.0, 150.0, 180.0};
  for (double rtol : {kDefaultRtol, kMinRtol}) {
    for (double tau : {1e3, 1e4}) {
      SCOPED_TRACE(testing::Message() << "rtol " << rtol << " tau " << tau);
      std::vector<Averages> a;
      try {
        a = transmission({1.0, 1.0, tau, 0.0}, angles, rtol);
      } catch (const NotConverged& e) {
        EXPECT_EQ(rtol, kMinRtol) << e.what();
        continue;
      }
      ASSERT_EQ(a.size(), angles.size());
      EXPECT_LE(relative(a[0].inner_only, straight_through_asymptotic(tau)),
                rtol)
          << a[0].inner_only << ", estimated error " << a[0].error;
      EXPECT_LE(relative(a[4].inner_only, turned_back_asymptotic(tau)), rtol)
          << a[4].inner_only << ", estimated error " << a[4].error;
      for (const Averages& x : a) {
        EXPECT_GT(x.inner_only, 0.0);
        EXPECT_LT(x.inner_only, 1.0);
        EXPECT_LE(x.error, rtol);
      }
      // Turning the path back keeps p's two lines on one side of p, the
      // shortest pair; straight through they span the whole chord.
      EXPECT_GT(a[4].inner_only, a[2].inner_only);
      EXPECT_GT(a[2].inner_only, a[0].inner_only);
    }
  }
}

}  // namespace
}  // namespace integrals::reference
