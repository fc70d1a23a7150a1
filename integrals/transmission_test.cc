/*
 * Tests transmission() and the helpers it relies on. The argument checks must give exact messages,
 * and transmission must throw std::invalid_argument when they refuse. A NotConverged error must
 * name the first angle in the input at any thread count. Results must not change when the radii
 * are rescaled, and the reported errors must hold against polar_averages, both on random
 * geometries and on two thin rings. reduced_angle and the NotConverged message are checked on
 * their own.
 */
#include "integrals/transmission.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "gtest/gtest.h"
#include "integrals/routes/angle.h"
#include "integrals/routes/polar_rule.h"
#include "integrals/rules/estimate.h"

namespace integrals {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Each row pairs a geometry with the exact message geometry_problem must return; an empty string
// means the geometry is accepted.
TEST(ArgumentChecks, WordEachRefusal) {
  const struct {
    Geometry g;
    const char* says;
  } rows[] = {
      {{1, 2, 0.5, 0.1}, ""},
      {{1, 1, 0, 0}, ""},
      {{kNan, 2, 0.5, 0.1}, "R1 must be a finite number (got nan)"},
      {{1, kInf, 0.5, 0.1}, "R2 must be a finite number (got inf)"},
      {{1, 2, -kInf, 0.1}, "STS must be a finite number (got -inf)"},
      {{0, 2, 0.5, 0.1}, "R1 must be greater than 0 (got R1 = 0)"},
      {{-1, 2, 0.5, 0.1}, "R1 must be greater than 0 (got R1 = -1)"},
      {{2, 1, 0.5, 0.1}, "R2 must not be less than R1 (got R1 = 2, R2 = 1)"},
      {{1, 2, -0.5, 0.1}, "STS must not be negative (got STS = -0.5)"},
      {{1, 2, 0.5, -1e-300}, "STC must not be negative (got STC = -1e-300)"},
      {{1e-300, 1e300, 0, 0},
       "R2 / R1 must be a finite number (got R1 = 1e-300, R2 = 1e+300, "
       "STS = 0, STC = 0)"},
      {{1e300, 1e300, 1e300, 0},
       "STS * R1 must be a finite number (got R1 = 1e+300, R2 = 1e+300, "
       "STS = 1e+300, STC = 0)"},
      {{1e-10, 1e290, 0, 1e30},
       "STC * R2 must be a finite number (got R1 = 1e-10, R2 = 1e+290, "
       "STS = 0, STC = 1e+30)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.says);
    EXPECT_EQ(geometry_problem(row.g), row.says);
  }
  // Both ends of the range 1e-13 to 0.01 are accepted; NaN fails because every comparison with it
  // is false.
  EXPECT_EQ(rtol_problem(1e-13), "");
  EXPECT_EQ(rtol_problem(1e-2), "");
  EXPECT_EQ(rtol_problem(1e-14),
            "rtol must be between 1e-13 and 0.01 (got 1e-14)");
  EXPECT_EQ(rtol_problem(kNan),
            "rtol must be between 1e-13 and 0.01 (got nan)");
  const std::vector<double> bad = {0.0, kInf};
  EXPECT_EQ(angles_problem(bad), "an angle must be a finite number (got inf)");
  // One angle more than kMaxAngles; the message gives the limit and the count.
  const std::vector<double> many(kMaxAngles + 1, 0.0);
  EXPECT_EQ(angles_problem(many),
            "at most 1000000 angles are allowed (got 1000001)");
}

TEST(Transmission, RefusesWhatTheChecksRefuse) {
  const std::vector<double> angles = {0.0};
  // The first call fails because R2 < R1, the second because rtol 0.5 is above 0.01.
  EXPECT_THROW(transmission({2, 1, 0, 0}, angles), std::invalid_argument);
  EXPECT_THROW(transmission({1, 2, 0, 0}, angles, 0.5), std::invalid_argument);
  const std::vector<double> none;
  // An empty list of angles passes the checks and gives an empty result rather than an error.
  EXPECT_TRUE(transmission({1, 2, 0.5, 0.1}, none).empty());
}

TEST(Transmission, ReportsTheFirstAngleOutOfReachWhateverTheThreads) {
  // 1e-13 lies below the rounding of a disc 300 mean free paths across.
  const std::vector<double> angles = {10, 20, 30, 40, 50};
  for (unsigned threads : {1u, 2u, 5u}) {
    SCOPED_TRACE(threads);
    try {
      // A disc with no ring and STS 300 cannot reach rtol 1e-13 at any angle. With 1, 2 or 5
      // threads the error must still name 10, the first angle in the list.
      transmission({1, 1, 300, 0}, angles, 1e-13, threads);
      ADD_FAILURE() << "no NotConverged";
    } catch (const NotConverged& e) {
      EXPECT_EQ(e.angle_deg(), 10.0);
      EXPECT_GT(e.reached(), 1e-13);
    }
  }
}

TEST(Transmission, DependsOnTheRadiiOnlyThroughTheirRatio) {
  // Every length scaled by 1e-200 or 1e200, the coefficients inversely: no
  // radius squared may leave the range of double precision.
  const std::vector<double> angles = {0, 75, 180};
  // Reference values at r1 = 1. The scaled calls keep sts * r1 and stc * r1 the same, so only the
  // rounding of 0.5 / scale * scale can differ, which is why the comparison uses an absolute
  // tolerance of 1e-14.
  const auto unit = transmission({1, 2, 0.5, 0.1}, angles);
  for (double scale : {1e-200, 1e200}) {
    SCOPED_TRACE(scale);
    const auto scaled =
        transmission({scale, 2 * scale, 0.5 / scale, 0.1 / scale}, angles);
    for (std::size_t i = 0; i < angles.size(); ++i) {
      EXPECT_NEAR(scaled[i].inner_both, unit[i].inner_both, 1e-14);
      EXPECT_NEAR(scaled[i].ring_only, unit[i].ring_only, 1e-14);
    }
  }
}

// The errors reported hold against the plain route, an independent
// evaluation, over geometries drawn at random: thin and thick rings, clear
// and dark media, any angle, at a coarse, the default and a fine tolerance.
TEST(Transmission, ReportedErrorsHoldAgainstThePlainRoute) {
  // A fixed seed, so every run draws the same 90 geometries.
  std::mt19937_64 rng(20261212);
  // The top 53 bits of the draw times 2^-53 give a uniform double in [0, 1).
  auto uniform = [&rng] { return static_cast<double>(rng() >> 11) * 0x1p-53; };
  auto optical = [&] {
    // One time in five a medium is clear (0); otherwise the coefficient runs from 10^-2 to 10^2.3,
    // about 0.01 to 200.
    return uniform() < 0.2 ? 0.0 : std::pow(10.0, -2.0 + 4.3 * uniform());
  };
  for (int i = 0; i < 90; ++i) {
    // One ring in five is thin, 1e-6 to 0.1; the rest run from about 0.03 to 10.
    const double thickness = uniform() < 0.2
                                 ? std::pow(10.0, -1.0 - 5.0 * uniform())
                                 : std::pow(10.0, 1.0 - 2.5 * uniform());
    const Geometry g{1.0, 1.0 + thickness, optical(), optical()};
    const std::vector<double> angle = {180.0 * uniform()};
    // i % 3 cycles the tolerance through coarse, default and fine.
    const double rtol = std::array{1e-6, 1e-9, 1e-11}[i % 3];
    SCOPED_TRACE(testing::Message()
                 << "R2 " << g.r2 << " STS " << g.sts << " STC " << g.stc
                 << " at " << angle[0] << " rtol " << rtol);
    const Averages a = transmission(g, angle, rtol, 1)[0];
    EXPECT_LE(a.error, rtol);
    // The reference is computed to 1e-12. Here r1 is already 1, so g needs no rescaling.
    const RegionAverages p =
        polar_averages(g, reduced_angle(angle[0]).psi, 1e-12);
    const std::pair<double, Estimate> pairs[] = {{a.inner_both, p.inner_both},
                                                 {a.inner_only, p.inner_only},
                                                 {a.ring_both, p.ring_both},
                                                 {a.ring_only, p.ring_only}};
    for (const auto& [value, plain] : pairs) {
      if (std::isnan(plain.value)) continue;  // no ring
      ASSERT_TRUE(plain.within(1e-12));
      // The allowed gap is the reported relative error times the reference value, plus the
      // reference's own absolute error.
      EXPECT_NEAR(value, plain.value,
                  a.error * std::fabs(plain.value) + plain.error);
    }
  }
}

// Thin rings whose rules of low order agreed on a value that all of them
// missed by a few rtol: found by sweeps against an outside reference.
TEST(Transmission, ThinRingsKeepTheirAccuracy) {
  const struct {
    Geometry g;
    double angle;
  } rows[] = {
      {{0.6752087266250048, 0.6770925033049946, 0.059248908851007726,
        1.4493109119389906},
       170.88145873240848},
      {{1.2067051167857643, 1.2090018775418856, 1.3212059285297606,
        0.0018691826404043412},
       110.19856786049996},
  };
  // Both rows are thin rings: r2 - r1 is about 0.002, well under r1 / 32.
  for (const auto& [g, angle_deg] : rows) {
    SCOPED_TRACE(angle_deg);
    const std::vector<double> angle = {angle_deg};
    const Averages a = transmission(g, angle, 1e-9, 1)[0];
    EXPECT_LE(a.error, 1e-9);
    // The reference gets the same r1-scaled geometry that transmission builds internally.
    const Geometry unit{1.0, g.r2 / g.r1, g.sts * g.r1, g.stc * g.r1};
    const RegionAverages p =
        polar_averages(unit, reduced_angle(angle_deg).psi, 1e-12);
    for (const auto& [value, plain] : {std::pair{a.inner_both, p.inner_both},
                                       {a.inner_only, p.inner_only},
                                       {a.ring_both, p.ring_both},
                                       {a.ring_only, p.ring_only}}) {
      ASSERT_TRUE(plain.within(1e-12));
      // A purely relative tolerance: a miss by a few rtol fails here, even if the low-order rules
      // agree with one another.
      EXPECT_NEAR(value, plain.value, 1e-9 * std::fabs(plain.value));
    }
  }
}

TEST(ReducedAngle, FoldsOntoZeroToPi) {
  const double pi = std::numbers::pi;
  const struct {
    double deg, rad;
  } rows[] = {{0, 0},        {-0.0, 0},
              {90, pi / 2},  {-90, pi / 2},
              {180, pi},     {-180, pi},
              {270, pi / 2}, {360, 0},
              {540, pi},     {-720.5, 0.5 * pi / 180}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.deg);
    EXPECT_NEAR(reduced_angle(row.deg).psi, row.rad, 1e-15);
    // rest must equal pi - psi for every row.
    EXPECT_NEAR(reduced_angle(row.deg).rest, pi - row.rad, 1e-15);
  }
  // The ends of the range must come out exact, not just within 1e-15.
  EXPECT_EQ(reduced_angle(180.0).psi, pi);
  EXPECT_EQ(reduced_angle(0.0).rest, pi);
  // pi - psi keeps its digits where psi alone would not.
  EXPECT_EQ(reduced_angle(179.999).rest, (180.0 - 179.999) * (pi / 180));
}

TEST(NotConverged, NamesTheAngleAndTheAccuracyReached) {
  const NotConverged e(37.5, 3.2e-8, 1e-9);
  EXPECT_EQ(e.angle_deg(), 37.5);
  EXPECT_EQ(e.reached(), 3.2e-8);
  // rtol and reached are printed in exponent form, and the angle as given.
  EXPECT_STREQ(e.what(),
               "the requested accuracy 1e-09 is out of reach at angle 37.5: "
               "the best relative error reached is 3.2e-08");
  // Enough digits to tell what was reached from what was asked, and the
  // part that missed it.
  EXPECT_STREQ(NotConverged(10, 1.0004e-9, 1e-9, "layer 2").what(),
               "the requested accuracy 1e-09 is out of reach at angle 10 "
               "(layer 2): the best relative error reached is 1.0004e-09");
}

}  // namespace
}  // namespace integrals
