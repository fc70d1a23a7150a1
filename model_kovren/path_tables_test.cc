#include "model_kovren/path_tables.h"

#include <cmath>

#include "driver/case_for_tests.h"
#include "gtest/gtest.h"

namespace model_kovren {
namespace {

using driver::kovren_case;

TEST(PathTables, UnitRingHasTenBinsCentredOnTenthsPlusAHalf) {
  driver::CaseState c = kovren_case({1.0f, 2.0f, 0.5f, 0.1f, 10.0f});
  ASSERT_EQ(c.N1, 10);
  ASSERT_EQ(c.N2, 20);
  PathTables t;
  build_path_tables(c, c.TH[0], t);
  EXPECT_EQ(t.NR, 10);
  for (int IR = 1; IR <= 10; ++IR) {
    SCOPED_TRACE(IR);
    EXPECT_EQ(t.RB[static_cast<unsigned>(IR - 1)],
              static_cast<float>((IR + 9.5) * 0.1));
  }
}

TEST(PathTables, EveryBinHoldsTheSameDirectionsTwoDegreesApart) {
  driver::CaseState c = kovren_case({1.0f, 2.0f, 0.5f, 0.1f, 10.0f});
  PathTables t;
  build_path_tables(c, c.TH[0], t);
  const double TH = c.TH[0];
  EXPECT_NEAR(t.PHI(1, 1), TH - 89 * M_PI / 180, 1e-6);
  EXPECT_NEAR(t.PHI(90, 1), TH + 89 * M_PI / 180, 1e-6);
  for (int IR = 2; IR <= t.NR; ++IR) {
    for (int J = 1; J <= kDirections; ++J) {
      ASSERT_EQ(t.PHI(J, IR), t.PHI(J, 1)) << "J=" << J << " IR=" << IR;
    }
  }
}

// The lengths against the circle-line geometry, in long double: PL is the
// distance back to the outer circle along the first line plus the distance
// forward to it along the second; PA and PB are the half-chords in the inner
// circle (PB zero whenever the second line misses it). Bin 1 included,
// though the sums never read it.
TEST(PathTables, LengthsFollowTheCircleLineGeometry) {
  struct Row {
    float R1, R2, TET0;
    int I;
  };
  const Row rows[] = {{1.0f, 2.0f, 10.0f, 1},
                      {1.0f, 2.0f, 10.0f, 90},
                      {0.5f, 1.7f, 3.0f, 40},
                      {2.0f, 2.5f, 200.0f, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message()
                 << "R1=" << row.R1 << " R2=" << row.R2 << " TET0=" << row.TET0
                 << " I=" << row.I);
    driver::CaseState c = kovren_case({row.R1, row.R2, 0.5f, 0.1f, row.TET0});
    PathTables t;
    const float TH = c.TH[static_cast<unsigned>(row.I - 1)];
    build_path_tables(c, TH, t);
    const long double R1 = row.R1, R2 = row.R2, th = TH;
    for (int IR = 1; IR <= t.NR; ++IR) {
      const long double RB = t.RB[static_cast<unsigned>(IR - 1)];
      for (int J = 1; J <= kDirections; ++J) {
        const long double phi1 = t.PHI(J, IR), phi2 = phi1 - 2 * th;
        const long double h1 = RB * std::sin(phi1), h2 = RB * std::sin(phi2);
        const long double back =
            std::sqrt(R2 * R2 - h1 * h1) + RB * std::cos(phi1);
        const long double forward =
            std::sqrt(R2 * R2 - h2 * h2) - RB * std::cos(phi2);
        EXPECT_NEAR(t.PL(J, IR), back + forward, 2e-6 * R2) << J << "," << IR;
        const bool meets1 = std::fabs(h1) < R1, meets2 = std::fabs(h2) < R1;
        const long double a = meets1 ? std::sqrt(R1 * R1 - h1 * h1) : 0;
        const long double b = meets2 ? std::sqrt(R1 * R1 - h2 * h2) : 0;
        // Near tangency the half-chord is steep in the angle; compare looser.
        EXPECT_NEAR(t.PA(J, IR), a, 2e-3 * R1) << J << "," << IR;
        EXPECT_NEAR(t.PB(J, IR), meets2 ? a + b : 0, 4e-3 * R1)
            << J << "," << IR;
      }
    }
  }
}

TEST(PathTables, FewerThanOneBinTabulatesNothing) {
  driver::CaseState c = kovren_case({1.0f, 2.0f, 0.5f, 0.1f, 10.0f});
  c.N2 = c.N1;
  PathTables t;
  build_path_tables(c, c.TH[0], t);
  EXPECT_EQ(t.NR, 0);
  EXPECT_EQ(t.PHI(1, 1), 0.0f);
  EXPECT_EQ(t.RB[0], 0.0f);
}

}  // namespace
}  // namespace model_kovren
