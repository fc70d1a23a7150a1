// The evaluation of KovretModel against a plain one that takes each formula
// line by line, with no value shared between directions.
// The two must agree bit for bit: in every table entry, in DEN, and in the
// failure that ends a run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "driver/case_for_tests.h"
#include "model_kovret/kovret_model.h"
#include "numeric/checked_math.h"
#include "numeric/fp_environment.h"
#include "recio/memory/memory_platform.h"
#include "recio/platform/platform.h"
#include "recio/run.h"

namespace model_kovret {
namespace {

using driver::angle_evaluated;
using driver::CaseParameters;
using driver::kovret_case;

using driver::CaseState;
using numeric::checked_exp;
using numeric::checked_sin;
using numeric::checked_sqrt;
using numeric::divide;
using numeric::to_single;

class PlainKovretModel {
 public:
  void evaluate_angle(CaseState& c, int I) {
    tabulate(c, c.TH[I - 1]);
    c.DEN[I - 1] = sum(c);
  }
  const PathTables& tables() const { return t_; }

 private:
  void tabulate(const CaseState& c, float TH) {
    for (std::int32_t IR = 1; IR <= c.N2; ++IR) {
      float& RB = t_.RB[IR - 1];
      RB = to_single(divide((double(IR) - 0.5) * double{c.R1}, double(c.N1)));
      const float RQ = to_single(divide(double{c.R1}, double{RB}));
      const float RBSQ = to_single(double{RB} * double{RB});
      const std::int32_t NPHI = 3 * IR;
      for (std::int32_t J = 1; J <= NPHI; ++J) {
        float& PHI = t_.PHI[IR - 1][J - 1];
        PHI = to_single((double(J) - 0.5) * double{c.PI} / double(NPHI) +
                        (double{TH} - double{c.PI} * 0.5));
        double s = checked_sin(double{PHI});
        const float S1 = to_single(s);
        const float S1SQ = to_single(s * double{S1});
        s = checked_sin(double{PHI} - double{TH} * 2.0);
        const float S2 = to_single(s);
        const float S2SQ = to_single(s * double{S2});
        const double root1 = checked_sqrt(double{c.R1SQ} * double{c.RR2} -
                                          double{RBSQ} * double{S1SQ});
        const double root2 = checked_sqrt(double{c.R1SQ} * double{c.RR2} -
                                          double{RBSQ} * double{S2SQ});
        t_.PO[IR - 1][J - 1] = to_single(root1 + root2);
        const double sin_PHI_TH = checked_sin(double{PHI} - double{TH});
        const double sin_TH = checked_sin(double{TH});
        t_.PX[IR - 1][J - 1] =
            to_single(sin_PHI_TH * sin_TH * double{RB} * 2.0);
        float& PA = t_.PA[IR - 1][J - 1];
        PA = double{std::fabs(S1)} - double{RQ} < 0.0
                 ? to_single(checked_sqrt(double{c.R1SQ} -
                                          double{RBSQ} * double{S1SQ}))
                 : 0.0f;
        t_.PB[IR - 1][J - 1] =
            double{std::fabs(S2)} - double{RQ} < 0.0
                ? to_single(double{PA} +
                            checked_sqrt(double{c.R1SQ} -
                                         double{RBSQ} * double{S2SQ}))
                : 0.0f;
      }
    }
  }

  float sum(const CaseState& c) const {
    float SUM = 0.0f;
    for (std::int32_t IR = 1; IR <= c.N1; ++IR) {
      const std::int32_t NPHI = 3 * IR;
      const float W =
          to_single((1.0 - 1.0 / (double(IR) * 2.0)) * double{c.CW});
      for (std::int32_t J = 1; J <= NPHI; ++J) {
        const double PO{t_.PO[IR - 1][J - 1]};
        const double PX{t_.PX[IR - 1][J - 1]};
        const double PB{t_.PB[IR - 1][J - 1]};
        const double E =
            -((PB - PX) * double{c.STS}) - (PO - PB) * double{c.STC};
        SUM = to_single(checked_exp(E) * double{W} + double{SUM});
      }
    }
    return SUM;
  }

  PathTables t_;
};

// Runs the evaluated angles of the case in a run of its own; returns the
// failure report, or an empty string when the run went through.
template <typename Model>
std::string run_case(Model& model, CaseState& c) {
  recio::MemoryPlatform platform;
  recio::Run run(platform);
  try {
    for (int I = 1; I <= std::min(c.NTH, driver::kMaxAngles); ++I) {
      if (angle_evaluated(c, I)) model.evaluate_angle(c, I);
    }
  } catch (const recio::RunEnded&) {
    return platform.stderr_bytes();
  }
  return "";
}

TEST(KovretModelReferenceTest, AgreesBitForBitWithThePlainEvaluation) {
  struct Row {
    CaseParameters p;
    const char* ends;  // failure number of the report, or nullptr
    float TH = 0.0f;   // when not zero, the half-angle of every grid angle
  };
  const Row rows[] = {
      {{1.0f, 2.0f, 0.5f, 0.1f, 10.0f}, nullptr},
      {{1.0f, 2.0f, 0.1f, 0.05f, 100.0f}, nullptr},  // angles past 180 degrees
      {{0.7f, 1.3f, 2.0f, 0.5f, 250.0f}, nullptr},
      {{1.0f, 2.0f, 0.3f, 0.2f, -60.0f}, nullptr},   // negative angles skipped
      {{1.0f, 2.0f, 0.3f, 0.2f, -400.0f}, nullptr},  // all of them negative
      {{2.5f, 2.5f, 0.4f, 0.0f, 30.0f}, nullptr},    // R1 = R2
      {{1.2f, 1.0f, 0.1f, 0.1f, 10.0f}, nullptr},    // N1 = 18
      {{1.33f, 1.0f, -0.05f, 0.1f, 700.0f}, nullptr},  // N1 = 20
      {{0.05f, 1.0f, 3.0f, 1.0f, 45.0f}, nullptr},     // N1 = 1
      {{-1.0f, 3.0f, 0.1f, 0.1f, 10.0f}, nullptr},     // N1 = -5
      {{-2.0f, -3.0f, 0.1f, 0.2f, 10.0f}, nullptr},    // both negative
      {{1.0f, 2.0f, -1.0f, 0.1f, 10.0f}, nullptr, 1.0e3f},
      {{0.35f, 1.0f, 0.1f, 0.1f, 10.0f}, "M6201"},  // square root of a negative
      {{-1.0f, 2.0f, 0.1f, 0.1f, 10.0f}, "M6201"},
      {{1.0f, 2.0f, -1000.0f, 0.1f, 10.0f}, "M6203"},       // exp overflow
      {{1.0f, 2.0f, -100.0f, 0.1f, 10.0f}, "M6104"},        // stored overflow
      {{1.0f, 2.0f, 0.1f, 0.1f, 10.0f}, "M6205", 1.0e20f},  // sine TLOSS
      // RB(1) rounds to zero: RQ divides by zero before any sine.
      {{0x1p-149f, 15 * 0x1p-149f, 0.1f, 0.1f, 10.0f}, "M6103", 1.0e20f},
  };
  // One model of each kind for the whole sequence, twice over, as in a run
  // of many cases: whatever a model keeps from case to case, including what
  // a failed case left behind, must not change a bit of the next one.
  PlainKovretModel plain;
  KovretModel fast;
  for (int pass = 1; pass <= 2; ++pass) {
    for (const Row& row : rows) {
      SCOPED_TRACE(testing::Message()
                   << "pass " << pass << " R1=" << row.p.R1 << " R2="
                   << row.p.R2 << " STS=" << row.p.STS << " STC=" << row.p.STC
                   << " TET0=" << row.p.TET0 << " TH=" << row.TH);
      CaseState plain_case = kovret_case(row.p);
      if (row.TH != 0.0f) plain_case.TH.fill(row.TH);
      CaseState fast_case = plain_case;
      ASSERT_EQ(fast.refusal(fast_case), nullptr);
      const std::string plain_report = run_case(plain, plain_case);
      if (row.ends == nullptr) {
        EXPECT_EQ(plain_report, "");
      } else {
        EXPECT_NE(plain_report.find(row.ends), std::string::npos)
            << plain_report;
      }
      EXPECT_EQ(run_case(fast, fast_case), plain_report);
      EXPECT_EQ(
          std::memcmp(&fast.tables(), &plain.tables(), sizeof(PathTables)), 0);
      EXPECT_EQ(std::memcmp(fast_case.DEN.data(), plain_case.DEN.data(),
                            sizeof(plain_case.DEN)),
                0);
    }
  }
}

}  // namespace
}  // namespace model_kovret
