// The four averages at angles with no one-dimensional form, against the
// tests' own plain product rule in polar coordinates.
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

// The plain rule itself, where the bare disc has its one-dimensional forms.
TEST(PlainPolarRule, MatchesTheBareDiscStraightThroughAndTurnedBack) {
  const Geometry g{1.0, 1.0, 0.7, 0.0};
  EXPECT_LT(relative(plain_average(g, 0.0, false, true), straight_through(0.7)),
            1e-11);
  EXPECT_LT(relative(plain_average(g, 180.0, false, true), turned_back(0.7)),
            1e-11);
}

// At the default accuracy and at 1e-11, still ten times the plain rule's
// own error.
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

// A curve of many angles may come from an interpolant across angles: its
// values must hold the same accuracy between the nodes.
TEST(PlainPolarRule, AgreesAlongACurveOfManyAngles) {
  const Geometry g{1.0, 2.0, 0.5, 0.1};
  std::vector<double> angles;
  for (int k = 0; k <= 128; ++k) angles.push_back(10.0 + k);
  std::vector<Averages> a = transmission(g, angles);
  for (int k : {3, 51, 127}) {
    SCOPED_TRACE(angles[k]);
    EXPECT_LE(
        relative(a[k].inner_both, plain_average(g, angles[k], false, false)),
        kDefaultRtol);
    EXPECT_LE(
        relative(a[k].inner_only, plain_average(g, angles[k], false, true)),
        kDefaultRtol);
    EXPECT_LE(
        relative(a[k].ring_both, plain_average(g, angles[k], true, false)),
        kDefaultRtol);
    EXPECT_LE(relative(a[k].ring_only, plain_average(g, angles[k], true, true)),
              kDefaultRtol);
  }
}

}  // namespace
}  // namespace integrals::reference
