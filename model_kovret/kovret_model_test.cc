/*
 * Checks KovretModel through its public calls: which cases it refuses, the mean it forms when
 * nothing attenuates, the band of an ordinary case, which table bins and which DEN entry an
 * evaluation writes, and that what a model keeps from an earlier case changes no later result.
 * Cases are built by kovret_case and run by evaluate_case, which evaluates only the grid angles
 * the driver would. Tables are compared bit for bit with memcmp.
 */
#include "model_kovret/kovret_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "driver/case_for_tests.h"

namespace model_kovret {
namespace {

using driver::angle_evaluated;
using driver::CaseParameters;
using driver::evaluate_case;
using driver::kovret_case;

// Compares RB and all five tables as raw bytes, so +0.0 against -0.0 counts as a difference.
bool same_tables(const PathTables& a, const PathTables& b) {
  return std::memcmp(&a, &b, sizeof(PathTables)) == 0;
}

// True when RB and every entry of PHI, PO, PX, PA and PB are zero in bins first_bin..20; a
// first_bin above 20 checks nothing and gives true.
bool bins_zero_from(const PathTables& t, int first_bin) {
  for (int IR = first_bin; IR <= kBins; ++IR) {
    if (t.RB[IR - 1] != 0.0f) return false;
    for (const PathTable* table : {&t.PHI, &t.PO, &t.PX, &t.PA, &t.PB}) {
      for (float v : (*table)[IR - 1]) {
        if (v != 0.0f) return false;
      }
    }
  }
  return true;
}

TEST(KovretModelTest, RefusesOnlyCasesBeyondTheTables) {
  struct Row {
    CaseParameters p;
    int N1, N2;
    const char* refused;  // start of the reason, or nullptr
  };
  const Row rows[] = {
      {{1.0f, 2.0f, 0.1f, 0.05f, 10.0f}, 8, 15, nullptr},
      {{1.33f, 1.0f, 0.1f, 0.1f, 10.0f}, 20, 15, nullptr},
      {{-1.0f, 3.0f, 0.1f, 0.1f, 10.0f}, -5, 15, nullptr},
      {{1.37f, 1.0f, 0.1f, 0.1f, 10.0f}, 21, 15, "R1 too large"},
      {{10.0f, 1.0f, 0.1f, 0.1f, 10.0f}, 150, 15, "R1 too large"},
      // A denormal R2: DELTA keeps one significant bit and N2 leaves 15.
      {{0x1p-149f, 22 * 0x1p-149f, 0.1f, 0.1f, 10.0f}, 1, 22, "R2 too small"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "R1=" << row.p.R1 << " R2=" << row.p.R2);
    const driver::CaseState c = kovret_case(row.p);
    EXPECT_EQ(c.N1, row.N1);
    EXPECT_EQ(c.N2, row.N2);
    const char* reason = KovretModel().refusal(c);
    if (row.refused == nullptr) {
      EXPECT_EQ(reason, nullptr);
    } else {
      ASSERT_NE(reason, nullptr);
      // rfind from position 0 matches only when the reason starts with the expected text.
      EXPECT_EQ(std::string(reason).rfind(row.refused, 0), 0u) << reason;
      // A reason must fit on one line.
      EXPECT_EQ(std::string(reason).find('\n'), std::string::npos);
    }
  }
}

TEST(KovretModelTest, WithoutAttenuationTheMeanIsOne) {
  // Every term is W and the weights add up to 1; only the rounding of the
  // running sum, once per term, moves DEN off 1.0, by a number of units of
  // 2^-24 (an ulp below 1.0, half an ulp above it) that grows with the
  // count of terms.
  struct Row {
    CaseParameters p;
    int max_units;
  };
  const Row rows[] = {
      {{1.0f, 2.0f, 0.0f, 0.0f, 10.0f}, 8},    // N1 = 8, 108 terms
      {{0.1f, 1.0f, 0.0f, 0.0f, 10.0f}, 2},    // N1 = 2, 9 terms
      {{1.0f, 1.0f, 0.0f, 0.0f, -30.0f}, 16},  // N1 = 15, 360 terms
      {{1.2f, 1.0f, 0.0f, 0.0f, 200.0f}, 20},  // N1 = 18: bins 16..18 zeros
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "R1=" << row.p.R1 << " R2=" << row.p.R2
                                    << " TET0=" << row.p.TET0);
    driver::CaseState c = kovret_case(row.p);
    KovretModel model;
    evaluate_case(model, c);
    for (int I = 1; I <= c.NTH; ++I) {
      // An angle the driver skips keeps whatever DEN held, so only evaluated angles are checked.
      if (!angle_evaluated(c, I)) continue;
      EXPECT_NEAR(c.DEN[I - 1], 1.0f, row.max_units * 0x1p-24) << "I=" << I;
    }
  }
}

TEST(KovretModelTest, OrdinaryCaseStaysInItsBand) {
  driver::CaseState c = kovret_case({1.0f, 2.0f, 0.1f, 0.05f, 10.0f});
  ASSERT_EQ(c.N1, 8);
  ASSERT_EQ(c.N2, 15);
  KovretModel model;
  evaluate_case(model, c);
  for (int IR = 1; IR <= 15; ++IR) {
    // R1/N1 = 1/8, so RB(IR) = (IR - 0.5)·0.125 is exact in single: 0.0625 for bin 1, 1.8125 for
    // bin 15.
    EXPECT_EQ(model.tables().RB[IR - 1], (IR - 0.5f) * 0.125f) << "IR=" << IR;
  }
  for (int I = 1; I <= driver::kMaxAngles; ++I) {
    SCOPED_TRACE(testing::Message() << "I=" << I);
    EXPECT_GE(c.DEN[I - 1], 0.75f);
    EXPECT_LE(c.DEN[I - 1], 0.77f);
    EXPECT_GE(1.0 / double{c.DEN[I - 1]}, 1.3);
    EXPECT_LE(1.0 / double{c.DEN[I - 1]}, 1.33);
  }
}

TEST(KovretModelTest, BinsBeyondTheOuterDiscStayZero) {
  driver::CaseState c = kovret_case({1.2f, 1.0f, 0.1f, 0.1f, 10.0f});
  ASSERT_EQ(c.N1, 18);
  KovretModel model;
  evaluate_case(model, c);
  // N2 = 15, so tabulation writes bins 1..15 only; bins 16..18, which the sum still reads, stay
  // zero from the start.
  EXPECT_TRUE(bins_zero_from(model.tables(), 16));
  EXPECT_FALSE(bins_zero_from(model.tables(), 15));
}

TEST(KovretModelTest, OppositeSignsSumNoBin) {
  driver::CaseState c = kovret_case({-1.0f, 3.0f, 0.1f, 0.1f, 10.0f});
  ASSERT_EQ(c.N1, -5);
  // DEN starts at 7 so the test can see each angle overwritten.
  c.DEN.fill(7.0f);
  KovretModel model;
  evaluate_case(model, c);
  for (int I = 1; I <= driver::kMaxAngles; ++I) {
    EXPECT_EQ(c.DEN[I - 1], 0.0f) << "I=" << I;
    // With N1 = -5 the summation loop never runs, and DEN gets the sum's starting value +0.0f, not
    // -0.0f.
    EXPECT_FALSE(std::signbit(c.DEN[I - 1])) << "I=" << I;
  }
  // The tabulation still ran: negative RQ fails both tests of the inner
  // circle.
  EXPECT_NE(model.tables().PO[14][44], 0.0f);
  // Index [14][44] is direction 45 of bin 15, the last direction of that bin.
  EXPECT_EQ(model.tables().PB[14][44], 0.0f);
}

TEST(KovretModelTest, WritesOnlyDenOfItsAngle) {
  driver::CaseState c = kovret_case({1.0f, 2.0f, 0.1f, 0.05f, 10.0f});
  // NUM and DEN are prefilled so any entry the call writes stands out.
  c.NUM.fill(3.0f);
  c.DEN.fill(5.0f);
  KovretModel model;
  model.evaluate_angle(c, 7);
  for (int I = 1; I <= driver::kMaxAngles; ++I) {
    EXPECT_EQ(c.NUM[I - 1], 3.0f) << "I=" << I;
    if (I != 7) {
      EXPECT_EQ(c.DEN[I - 1], 5.0f) << "I=" << I;
    }
  }
  // Angle 7 is stored at index 6.
  EXPECT_LT(c.DEN[6], 1.0f);
}

TEST(KovretModelTest, AnEarlierCaseLeavesNothingBehindButItsTables) {
  driver::CaseState first = kovret_case({1.2f, 1.0f, -0.2f, 0.3f, -40.0f});
  driver::CaseState second = kovret_case({1.0f, 2.0f, 0.5f, 0.1f, 10.0f});
  // The copy is taken before any run, so both models start from equal case states.
  driver::CaseState alone = second;
  KovretModel used, fresh;
  evaluate_case(used, first);
  evaluate_case(used, second);
  evaluate_case(fresh, alone);
  // Both cases have N2 = 15, so the second case rewrites every bin the first one wrote, and
  // nothing else the used model kept may show in its tables or DEN.
  EXPECT_TRUE(same_tables(used.tables(), fresh.tables()));
  EXPECT_EQ(
      std::memcmp(second.DEN.data(), alone.DEN.data(), sizeof(second.DEN)), 0);
}

}  // namespace
}  // namespace model_kovret
