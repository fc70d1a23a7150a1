/*
 * Tests the rounding helper and the attenuation sums, reached through KovrenModel. Each case comes
 * from kovren_case with R1, R2, STS, STC and TET0 in that order, and each test makes a fresh
 * model. The tests then run evaluate_angle or the whole case, and read back what the model's
 * storage kept from the last angle it evaluated: K0, the per-bin row limits and schemes,
 * SUM1..SUM8 and the tables.
 */
#include "model_kovren/attenuation_sums.h"

#include <cstdint>
#include <limits>

#include "driver/case_for_tests.h"
#include "gtest/gtest.h"
#include "model_kovren/kovren_model.h"

namespace model_kovren {
namespace {

using driver::evaluate_case;
using driver::kovren_case;

TEST(RoundHalfUp, RoundsFromTheStoredValue) {
  struct Row {
    double x;
    std::int32_t expected;
  };
  // In the last row, the integer part is 2147483647 and the single store is 2147483648. The stored
  // value minus t is 1.0, so the +1 is taken and add32 wraps.
  const Row rows[] = {
      {2.5, 3},
      {2.4999, 2},
      // Below a half, but its single store is 2.5: the two-step rounding
      // goes up where rounding the double would not.
      {2.49999999, 3},
      {73.2, 73},
      {-2.5, -2},  // negative values truncate toward zero
      {-12.7, -12},
      {-0.3, 0},
      // The +1 wraps in 32 bits.
      {2147483647.7, std::numeric_limits<std::int32_t>::min()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.x);
    float stored = 0.0f;
    EXPECT_EQ(round_half_up(row.x, stored), row.expected);
    // The stored single must be exactly the float conversion of x, since the rounding decision is
    // taken from it.
    EXPECT_EQ(stored, static_cast<float>(row.x));
  }
}

// This ring gives NR = 10, and K0 = 10 is not below NR, so every bin takes scheme A. J2 is
// negative, so the rows 1..J2 are empty and SUM4 and SUM5 stay zero. SUM6..SUM8 belong only to
// scheme B.
TEST(AttenuationSums, UnitRingAtTenDegreesTakesSchemeAWithItsRowLimits) {
  driver::CaseState c = kovren_case({1.0f, 2.0f, 0.5f, 0.1f, 10.0f});
  KovrenModel model;
  model.evaluate_angle(c, 1);
  const AttenuationSums& s = model.sums();
  EXPECT_EQ(s.K0, 10);
  EXPECT_EQ(s.rows[1].J1, 73);
  EXPECT_EQ(s.rows[1].J2, -12);
  // J1 falls as IR grows, because ALF = asin(R1/RB) shrinks with the radius.
  EXPECT_EQ(s.rows[9].J1, 58);
  EXPECT_EQ(s.rows[9].J2, -27);
  for (int IR = 2; IR <= 10; ++IR) {
    EXPECT_FALSE(s.rows[static_cast<unsigned>(IR - 1)].scheme_B) << IR;
  }
  EXPECT_EQ(s.SUM4, 0.0f);
  EXPECT_EQ(s.SUM5, 0.0f);
  EXPECT_EQ(s.SUM6, 0.0f);
  EXPECT_EQ(s.SUM7, 0.0f);
  EXPECT_EQ(s.SUM8, 0.0f);
  EXPECT_GT(s.SUM1, 0.0f);
  EXPECT_GT(s.SUM2, s.SUM3);  // the inner part attenuates in SUM3 only
  // With the other terms zero, the five-term sum of sum_attenuation reduces to exactly these two.
  EXPECT_EQ(c.DEN[0], static_cast<float>(static_cast<double>(s.SUM2) + s.SUM1));
  EXPECT_EQ(c.NUM[0], static_cast<float>(static_cast<double>(s.SUM3) + s.SUM1));
}

// Which scheme each bin takes, over every evaluated angle of a case.
TEST(AttenuationSums, SchemeFollowsTheBinNumberAgainstK0) {
  struct Row {
    float R1, R2, TET0;
    int I;
    bool outer_bins_B;  // bins above K0 take scheme B
    bool all_B;         // every bin takes scheme B
  };
  const Row rows[] = {
      {1.0f, 2.0f, 10.0f, 129, false, false},  // K0 >= NR: scheme A only
      {0.5f, 1.7f, 10.0f, 1, true, false},     // N1 = 4: K0 is 4 or 5
      {0.5f, 1.7f, 10.0f, 60, true, false},
      {1.0f, 2.0f, 190.0f, 1, true, true},  // above 180 degrees: K0 <= 0
      {0.5f, 1.7f, 200.0f, 1, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message()
                 << "R1=" << row.R1 << " TET0=" << row.TET0 << " I=" << row.I);
    driver::CaseState c = kovren_case({row.R1, row.R2, 0.5f, 0.1f, row.TET0});
    KovrenModel model;
    model.evaluate_angle(c, row.I);
    const AttenuationSums& s = model.sums();
    const int NR = model.tables().NR;
    ASSERT_EQ(NR, 10);
    if (row.all_B) {
      EXPECT_LE(s.K0, 0);
    }
    for (int IR = 2; IR <= NR; ++IR) {
      const BinRows& bin = s.rows[static_cast<unsigned>(IR - 1)];
      // Scheme B is expected only above K0. When K0 <= 0, every summed bin (IR >= 2) is above it.
      const bool B = row.outer_bins_B && (row.all_B || IR > s.K0);
      EXPECT_EQ(bin.scheme_B, B) << "IR=" << IR << " K0=" << s.K0;
      EXPECT_LE(B ? bin.J3 : bin.J2, bin.J1) << "IR=" << IR;
    }
    if (row.outer_bins_B) {
      EXPECT_GT(s.SUM7, 0.0f);
      EXPECT_GT(s.SUM7, s.SUM8);
    }
  }
}

// With STS zero the inner part adds no attenuation, so NUM and DEN must match exactly.
TEST(AttenuationSums, WithoutInnerAttenuationNumeratorEqualsDenominator) {
  for (float TET0 : {10.0f, 150.0f, 250.0f}) {
    for (float R1 : {1.0f, 0.5f}) {
      SCOPED_TRACE(::testing::Message() << "TET0=" << TET0 << " R1=" << R1);
      driver::CaseState c = kovren_case({R1, 1.7f, 0.0f, 0.1f, TET0});
      KovrenModel model;
      evaluate_case(model, c);
      for (int I = 1; I <= c.NTH; ++I) {
        ASSERT_EQ(c.NUM[static_cast<unsigned>(I - 1)],
                  c.DEN[static_cast<unsigned>(I - 1)])
            << I;
        ASSERT_GT(c.DEN[static_cast<unsigned>(I - 1)], 0.0f) << I;
      }
    }
  }
}

// STC = 0 returns after the tables were built but before any summing, so PL is filled while SUM1
// keeps its initial zero.
TEST(AttenuationSums, NoRingAttenuationGivesOneOverOneAfterTheTables) {
  driver::CaseState c = kovren_case({1.0f, 2.0f, 0.5f, 0.0f, 10.0f});
  KovrenModel model;
  evaluate_case(model, c);
  for (int I = 1; I <= c.NTH; ++I) {
    EXPECT_EQ(c.NUM[static_cast<unsigned>(I - 1)], 1.0f) << I;
    EXPECT_EQ(c.DEN[static_cast<unsigned>(I - 1)], 1.0f) << I;
  }
  EXPECT_GT(model.tables().PL(45, 10), 0.0f);
  EXPECT_EQ(model.sums().SUM1, 0.0f);  // nothing summed
}

TEST(AttenuationSums, FewerThanOneBinLeavesZeroSums) {
  driver::CaseState c = kovren_case({1.0f, 2.0f, 0.5f, 0.1f, 10.0f});
  // NR becomes -3. No bin is tabulated or summed, and the preset 7s must be overwritten with zero
  // sums.
  c.N2 = c.N1 - 3;
  c.NUM[4] = 7.0f;
  c.DEN[4] = 7.0f;
  KovrenModel model;
  model.evaluate_angle(c, 5);
  EXPECT_EQ(c.NUM[4], 0.0f);
  EXPECT_EQ(c.DEN[4], 0.0f);
}

}  // namespace
}  // namespace model_kovren
