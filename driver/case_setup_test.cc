#include "driver/case_setup.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "driver/case_driver.h"
#include "gtest/gtest.h"

namespace driver {
namespace {

CaseState case_of(const Program& program, float R1, float R2, float TET0) {
  CaseState c{};
  c.NDIV = 10;
  c.R1 = R1;
  c.R2 = R2;
  c.TET0 = TET0;
  c.DELTA = program.DELTA(R1, R2);
  c.TET1 = static_cast<float>(double{TET0} + 129.0);
  set_up_case(c);
  return c;
}

TEST(CaseSetUp, OrdinaryRingOfKovren) {
  CaseState c = case_of(kKovren, 1.0f, 2.0f, 10.0f);
  EXPECT_EQ(c.DELTA, 0.1f);
  EXPECT_EQ(c.N1, 10);
  EXPECT_EQ(c.N2, 20);
  EXPECT_EQ(c.RR2, 4.0f);
  EXPECT_EQ(c.R1SQ, 1.0f);
  EXPECT_EQ(c.CW, static_cast<float>(2.0 / 300.0));
  EXPECT_EQ(c.ADIV, 360.0f);
  EXPECT_EQ(c.NTH, 129);
  std::uint32_t bits;
  std::memcpy(&bits, &c.PI, sizeof bits);
  EXPECT_EQ(bits, 0x40490FDAu);
}

TEST(CaseSetUp, DiscOfKovretDividesTheOuterRadiusByFifteen) {
  CaseState c = case_of(kKovret, 1.0f, 2.0f, 10.0f);
  EXPECT_EQ(c.DELTA, static_cast<float>(2.0 / 15.0));
  EXPECT_EQ(c.N1, 8);  // 7.5 + 0.1 rounds up
  EXPECT_EQ(c.N2, 15);
  EXPECT_EQ(kKovret.DELTA(-7.0f, 3.0f), 0.2f);
}

// The quotient R1/DELTA goes on unrounded into NINT: 1.2/0.08 is just below
// 15 in double, so N1 is 15 whereas a quotient rounded to single first could
// differ. And NINT rounds halves away from zero for negative values.
TEST(CaseSetUp, NintOfUnroundedQuotients) {
  CaseState c = case_of(kKovret, -1.0f, 3.0f, 10.0f);
  EXPECT_EQ(c.N1, -5);  // -5 + 0.1 = -4.9 rounds to -5
  CaseState d = case_of(kKovret, -1.0f, 2.0f, 10.0f);
  EXPECT_EQ(d.N1, -7);  // -7.5 + 0.1 = -7.4 rounds to -7
  CaseState e = case_of(kKovret, 1.2f, 1.0f, 10.0f);
  EXPECT_EQ(e.N1, 18);
}

// N1*N1 is a 32-bit product that wraps: 46341^2 exceeds 2^31.
TEST(CaseSetUp, WeightConstantFromWrappedProduct) {
  CaseState c{};
  c.NDIV = 10;
  c.R1 = 46341.0f;
  c.R2 = 46342.0f;
  c.DELTA = 1.0f;
  c.TET1 = 129.0f;
  set_up_case(c);
  EXPECT_EQ(c.N1, 46341);
  std::int32_t M = static_cast<std::int32_t>(46341u * 46341u);
  EXPECT_LT(M, 0);
  EXPECT_EQ(c.CW, static_cast<float>(2.0 / (3.0 * M)));
}

TEST(CaseSetUp, NumberOfGridAnglesForLargeTET0) {
  struct Row {
    float TET0;
    std::int32_t NTH;
  };
  // Near 2^24 the float spacing is 2 and TET0 + 129 rounds to even.
  const Row rows[] = {{0.0f, 129},        {-1000.0f, 129},    {8388608.0f, 129},
                      {16777216.0f, 128}, {16777218.0f, 130}, {1.0e30f, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.TET0);
    EXPECT_EQ(case_of(kKovren, 1.0f, 2.0f, row.TET0).NTH, row.NTH);
  }
}

TEST(AngleGrid, HalfAnglesInRadians) {
  CaseState c = case_of(kKovren, 1.0f, 2.0f, 10.0f);
  EXPECT_EQ(grid_half_angle(c, 1),
            static_cast<float>(double{c.TET0} * double{c.PI} / 360.0));
  EXPECT_NEAR(grid_half_angle(c, 129), 138.0 * M_PI / 360.0, 1e-6);
  CaseState zero = case_of(kKovren, 1.0f, 2.0f, 0.0f);
  EXPECT_EQ(grid_half_angle(zero, 1), 0.0f);
}

}  // namespace
}  // namespace driver
