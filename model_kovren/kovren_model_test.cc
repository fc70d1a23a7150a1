#include "model_kovren/kovren_model.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "driver/case_for_tests.h"
#include "gtest/gtest.h"

namespace model_kovren {
namespace {

using driver::angle_evaluated;
using driver::evaluate_case;
using driver::kovren_case;

TEST(KovrenModel, RefusesMoreBinsThanTheTablesHold) {
  KovrenModel model;
  driver::CaseState c = kovren_case({1.0f, 2.0f, 0.5f, 0.1f, 10.0f});
  EXPECT_EQ(model.refusal(c), nullptr);
  c.N2 = c.N1 + 12;
  EXPECT_EQ(model.refusal(c), nullptr);
  c.N2 = c.N1 + 13;
  EXPECT_NE(model.refusal(c), nullptr);
  c.N2 = c.N1 - 5;  // no bins at all: nothing to hold
  EXPECT_EQ(model.refusal(c), nullptr);
}

TEST(KovrenModel, RefusesDenormalRingsOfFourteenBins) {
  // One and fifteen units of the smallest denormal: DELTA rounds from 1.4
  // units down to 1, so N1 = 1 and N2 = 15.
  const float unit = std::numeric_limits<float>::denorm_min();
  driver::CaseState c = kovren_case({unit, 15 * unit, 0.5f, 0.1f, 10.0f});
  EXPECT_EQ(c.N2 - c.N1, 14);
  KovrenModel model;
  ASSERT_NE(model.refusal(c), nullptr);
}

// A plain evaluation of one angle, written from the geometry rather than
// from the model's steps: long double throughout, no single-precision
// stores, the outer distances from the cosines, the inner chords from the
// distance of each line to the centre.
struct PlainSums {
  long double NUM = 0, DEN = 0;
};

std::int32_t plain_half_up(long double x) {
  const auto t = static_cast<std::int64_t>(x);  // toward zero
  return static_cast<std::int32_t>(x - t >= 0.5L ? t + 1 : t);
}

PlainSums plain_angle(const driver::CaseState& c, int I) {
  using LD = long double;
  const LD R1 = c.R1, R2 = c.R2, STS = c.STS, STC = c.STC, PI = c.PI;
  const LD TH = c.TH[static_cast<unsigned>(I - 1)];
  const int N1 = c.N1, NR = c.N2 - c.N1;
  const LD CW = 2.0L / (3.0L * N1 * N1), RR2 = (R2 / R1) * (R2 / R1);
  const int K0 = plain_half_up(N1 / std::cos(TH));
  PlainSums sums;
  for (int IR = 2; IR <= NR; ++IR) {
    const LD RB = (IR + N1 - 0.5L) * R1 / N1;
    const LD W = (1 - 1 / (2.0L * IR)) * CW / (RR2 - 1);
    const LD ALF = std::asin(R1 / RB);
    const int J1 = plain_half_up((PI / 2 + ALF - TH) * 90 / PI);
    const bool scheme_B = K0 < NR && IR > K0;
    const int J2 = plain_half_up((ALF - PI / 2 + TH) * 90 / PI);
    const int J3 = plain_half_up((PI / 2 - ALF - TH) * 90 / PI);
    for (int J = 1; J <= 90; ++J) {
      const LD phi1 = (J - 0.5L) * PI / 90 + TH - PI / 2, phi2 = phi1 - 2 * TH;
      const LD h1 = RB * std::sin(phi1), h2 = RB * std::sin(phi2);
      const LD L = std::sqrt(R2 * R2 - h1 * h1) + RB * std::cos(phi1) +
                   std::sqrt(R2 * R2 - h2 * h2) - RB * std::cos(phi2);
      const LD a = std::fabs(h1) < R1 ? std::sqrt(R1 * R1 - h1 * h1) : 0;
      const LD ab = std::fabs(h2) < R1 ? a + std::sqrt(R1 * R1 - h2 * h2) : 0;
      const LD whole = std::exp(-L * STC);
      LD den = whole, num = whole;
      if (J <= J1 && !(scheme_B && J <= J3)) {
        const LD inner = (!scheme_B && J <= J2) ? ab : a;
        den = std::exp(-(L - 2 * inner) * STC);
        num = std::exp(-(L - 2 * inner) * STC - 2 * inner * STS);
      }
      sums.DEN += W * den;
      sums.NUM += W * num;
    }
  }
  return sums;
}

TEST(KovrenModel, AgreesWithAPlainEvaluationOfTheGeometry) {
  struct Row {
    float R1, R2, STS, STC, TET0;
  };
  const Row rows[] = {{1.0f, 2.0f, 0.5f, 0.1f, 10.0f},
                      {0.5f, 1.7f, 2.0f, 0.3f, 1.0f},
                      {2.0f, 3.0f, 1.0f, 1.0f, 100.0f},
                      {1.0f, 2.0f, 0.7f, 0.2f, 200.0f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message()
                 << "R1=" << row.R1 << " R2=" << row.R2 << " STS=" << row.STS
                 << " STC=" << row.STC << " TET0=" << row.TET0);
    driver::CaseState c =
        kovren_case({row.R1, row.R2, row.STS, row.STC, row.TET0});
    KovrenModel model;
    evaluate_case(model, c);
    for (int I = 1; I <= c.NTH; ++I) {
      if (!angle_evaluated(c, I)) continue;
      const PlainSums plain = plain_angle(c, I);
      const auto i = static_cast<unsigned>(I - 1);
      EXPECT_NEAR(c.DEN[i], plain.DEN, 1e-5 * plain.DEN) << "I=" << I;
      EXPECT_NEAR(c.NUM[i], plain.NUM, 1e-5 * plain.NUM) << "I=" << I;
    }
  }
}

// With the inner circle of the ring's own material, NUM sums the factor of
// the whole path over every row of every bin, whichever rows the limits
// give to which accumulator; and DEN, which leaves the inner part out, is
// the larger.
TEST(KovrenModel, InnerCircleOfTheRingsMaterialAttenuatesLikeTheRing) {
  for (float TET0 : {10.0f, 120.0f, 230.0f}) {
    for (float R1 : {1.0f, 0.5f}) {
      SCOPED_TRACE(::testing::Message() << "TET0=" << TET0 << " R1=" << R1);
      driver::CaseState c = kovren_case({R1, 1.7f, 0.3f, 0.3f, TET0});
      KovrenModel model;
      for (int I : {1, 50, 129}) {
        model.evaluate_angle(c, I);
        const PathTables& t = model.tables();
        double whole = 0;
        for (int IR = 2; IR <= t.NR; ++IR) {
          const double W = (1.0 - 1.0 / (2.0 * IR)) * c.CW / (c.RR2 - 1.0);
          for (int J = 1; J <= kDirections; ++J) {
            whole += W * std::exp(-static_cast<double>(t.PL(J, IR)) * c.STC);
          }
        }
        const auto i = static_cast<unsigned>(I - 1);
        EXPECT_NEAR(c.NUM[i], whole, 2e-6 * whole) << "I=" << I;
        EXPECT_GE(c.DEN[i], c.NUM[i]) << "I=" << I;
        // Below a half-turn some rows always cross the inner circle.
        if (c.TH[i] < c.PI / 2) {
          EXPECT_GT(c.DEN[i], c.NUM[i]) << "I=" << I;
        }
      }
    }
  }
}

}  // namespace
}  // namespace model_kovren
