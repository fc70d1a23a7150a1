// Runs that end inside the model: the first failing operation in the order
// of the loops ends the run with its report, and nothing after it is done.
#include <gtest/gtest.h>

#include <string>

#include "driver/case_for_tests.h"
#include "model_kovret/kovret_model.h"
#include "recio/memory/memory_platform.h"
#include "recio/platform/platform.h"
#include "recio/run.h"

namespace model_kovret {
namespace {

using driver::CaseParameters;
using driver::evaluate_case;
using driver::kovret_case;

const std::string kSqrtDomain =
    "\r\nrun-time error M6201: MATH\r\n- sqrt: DOMAIN error\r\n";
const std::string kExpOverflow =
    "\r\nrun-time error M6203: MATH\r\n- exp: OVERFLOW error\r\n";
const std::string kStoredOverflow =
    "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n";
const std::string kDivideByZero =
    "\r\nrun-time error M6103: MATH\r\n"
    "- floating-point error: divide by zero\r\n";

// Runs every evaluated angle of the case; returns the failure report, or
// "no failure" when the run went through.
std::string failure_of(KovretModel& model, driver::CaseState& c) {
  recio::MemoryPlatform platform;
  recio::Run run(platform);
  try {
    evaluate_case(model, c);
  } catch (const recio::RunEnded& ended) {
    EXPECT_EQ(ended.status, 1);
    return platform.stderr_bytes();
  }
  return "no failure";
}

TEST(KovretModelFailureTest, EndsAtTheFirstFailingOperation) {
  struct Row {
    CaseParameters p;
    const std::string& report;
  };
  const Row rows[] = {
      {{0.35f, 1.0f, 0.1f, 0.1f, 10.0f}, kSqrtDomain},  // RB(15) just past R2
      {{-1.0f, 2.0f, 0.1f, 0.1f, 10.0f}, kSqrtDomain},  // N1 = -7
      // The whole tabulation of an angle comes before its summation.
      {{0.35f, 1.0f, -1000.0f, 0.1f, 10.0f}, kSqrtDomain},
      {{1.0f, 2.0f, -1000.0f, 0.1f, 10.0f}, kExpOverflow},
      {{1.0f, 2.0f, 0.1f, -1000.0f, 10.0f}, kExpOverflow},
      // exp(E) fits a double but the term does not fit a single.
      {{1.0f, 2.0f, -100.0f, 0.1f, 10.0f}, kStoredOverflow},
      // A denormal R1 whose RB(1) rounds to zero: RQ divides by it.
      {{0x1p-149f, 15 * 0x1p-149f, 0.1f, 0.1f, 10.0f}, kDivideByZero},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << "R1=" << row.p.R1 << " R2=" << row.p.R2
                 << " STS=" << row.p.STS << " STC=" << row.p.STC);
    driver::CaseState c = kovret_case(row.p);
    c.DEN.fill(5.0f);
    KovretModel model;
    EXPECT_EQ(failure_of(model, c), row.report);
    for (int I = 1; I <= driver::kMaxAngles; ++I) {
      EXPECT_EQ(c.DEN[I - 1], 5.0f) << "I=" << I;
    }
  }
}

TEST(KovretModelFailureTest, SqrtFailsInTheFirstDirectionOfBin15) {
  driver::CaseState c = kovret_case({0.35f, 1.0f, 0.1f, 0.1f, 10.0f});
  ASSERT_EQ(c.N1, 5);
  KovretModel model;
  ASSERT_EQ(failure_of(model, c), kSqrtDomain);
  const PathTables& t = model.tables();
  // Bins 1..14 are complete for the first angle; of bin 15 only RB and the
  // direction angle of its first direction were stored.
  for (int J = 1; J <= 42; ++J) EXPECT_NE(t.PO[13][J - 1], 0.0f) << "J=" << J;
  EXPECT_NE(t.RB[14], 0.0f);
  EXPECT_NE(t.PHI[14][0], 0.0f);
  EXPECT_EQ(t.PO[14][0], 0.0f);
  EXPECT_EQ(t.PHI[14][1], 0.0f);
}

TEST(KovretModelFailureTest, ARefusedCaseNeverTouchesTheTables) {
  driver::CaseState c = kovret_case({1.5f, 1.0f, 0.1f, 0.1f, 10.0f});
  ASSERT_EQ(c.N1, 23);
  KovretModel model;
  const std::string report = failure_of(model, c);
  EXPECT_EQ(report, "\r\n" + std::string(model.refusal(c)) + "\r\n");
  EXPECT_EQ(model.tables().RB[0], 0.0f);
}

}  // namespace
}  // namespace model_kovret
