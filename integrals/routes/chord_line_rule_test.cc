#include "integrals/routes/chord_line_rule.h"

#include <cmath>
#include <numbers>

#include "gtest/gtest.h"
#include "integrals/routes/chord_rule.h"

namespace integrals {
namespace {

struct Case {
  double r1, r2, sts, stc;
};

// The one-dimensional rule against the two-dimensional chord rule, which
// integrates the same corrections point by point along each chord without
// any antiderivative: where the new rule gives a value it must claim rtol
// and agree within the two claims.
void expect_rules_agree(const Case& c, double deg, double rtol,
                        bool must_answer) {
  SCOPED_TRACE(testing::Message() << c.r1 << " " << c.r2 << " " << c.sts << " "
                                  << c.stc << " at " << deg);
  const Angle a = reduced_angle(deg);
  const std::array<double, 2> kappa = {c.sts - c.stc, -c.stc};
  // The ring's area bounds its integral.
  const double area = std::numbers::pi * (c.r2 - c.r1) * (c.r2 + c.r1);
  const auto lines =
      chord_line_corrections(c.r1, c.r2, c.stc, kappa, a, {area, area}, rtol);
  if (must_answer) {
    ASSERT_TRUE(lines.has_value());
  }
  if (!lines) return;
  const std::array<Estimate, 2> chords =
      chord_corrections(c.r1, c.r2, c.stc, kappa, a, {area, area}, rtol);
  for (std::size_t m = 0; m < 2; ++m) {
    EXPECT_LE((*lines)[m].error, rtol * area);
    EXPECT_NEAR((*lines)[m].value, chords[m].value,
                (*lines)[m].error + chords[m].error + 1e-14 * area);
  }
}

TEST(ChordLineRule, AgreesWithTheChordRule) {
  const Case cases[] = {
      {1, 2, 0.5, 0.1},   // the reference case
      {1, 1.5, 2, 0.3},   // a stronger inner disc
      {3, 4, 0.2, 0.05},  // larger discs, weaker media
      {1, 3, 0.1, 1},     // a ring that attenuates more than the disc
      {1, 1.1, 5, 0},     // a thin ring, the ring transparent
      {0.5, 2, 0, 0.7},   // a transparent inner disc
      {2, 2.5, 20, 1.5},
  };
  // Degrees: the event angles of r2 = 2 r1 (60, 90 +- 30, 120) with their
  // neighbours, those of r2 = 1.5 r1 (83.6, 96.4, 48.2 ...), and angles
  // towards 0 and 180 where the rule may decline.
  const double angles[] = {1,    5,  10,    30,  48.19, 59.9,  60,  60.1,
                           83.6, 90, 96.38, 119, 120,   131.8, 150, 170};
  for (const Case& c : cases) {
    for (double deg : angles) expect_rules_agree(c, deg, 1e-12, false);
  }
}

// Where it matters for speed, the reference case at every degree of the
// curve, it answers at the default accuracy and agrees.
TEST(ChordLineRule, AnswersOnTheReferenceCurve) {
  for (int deg = 10; deg <= 138; deg += 8) {
    expect_rules_agree({1, 2, 0.5, 0.1}, deg, 1e-9, true);
  }
}

// A ring of a tenth of the radius round an inner disc as strong as it: the
// factors in front of the series' differences sum to several times the
// ring's integral, and the series must be made finer for their share.
TEST(ChordLineRule, AnswersWhereTheSeriesNeedMoreThanTheirShare) {
  for (double deg : {5.0, 10.0, 130.0, 140.0, 150.0}) {
    expect_rules_agree({1, 1.1, 1, 1}, deg, 3e-11, true);
  }
}

// Thin rings, whose branch points near w = +-pi/2 lie within a sixth of
// the radius of the ends: the rule answers at the tolerance of the
// interpolants' nodes and agrees.
TEST(ChordLineRule, AnswersOnThinRings) {
  const Case cases[] = {{1, 1.01, 5, 0.1}, {1, 1.003, 0.5, 0.1}};
  for (const Case& c : cases) {
    for (double deg : {20.0, 60.0, 90.0, 130.0, 160.0}) {
      expect_rules_agree(c, deg, 1e-10, true);
    }
  }
}

// Strong media: declines or is still right; near psi = 0 and 180 the
// antiderivatives' difference cancels, and it declines or is still right.
TEST(ChordLineRule, StrongMediaAndEndAnglesDeclineOrAgree) {
  const Case cases[] = {
      {1, 2, 0.5, 1000}, {1, 2, 0, 400}, {1, 2, 30, 0.2},
      {1, 2, 300, 0.2},  {1, 2, 60, 30}, {1, 2, 140, 0.2},
  };
  for (const Case& c : cases) {
    for (double deg : {1e-3, 0.1, 30.0, 75.0, 179.0, 179.99}) {
      expect_rules_agree(c, deg, 1e-10, false);
    }
  }
  for (double deg : {0.0, 1e-6, 0.01, 179.9, 180.0}) {
    expect_rules_agree({1, 2, 0.5, 0.1}, deg, 1e-12, false);
  }
}

}  // namespace
}  // namespace integrals
