// Failures of the model end the run at the first failing operation, in the
// order of the loops: the whole tabulation of an angle before its sums.
#include <functional>
#include <string>

#include "driver/case_for_tests.h"
#include "gtest/gtest.h"
#include "model_kovren/kovren_model.h"
#include "recio/memory/memory_platform.h"
#include "recio/platform/platform.h"
#include "recio/run.h"

namespace model_kovren {
namespace {

using driver::evaluate_case;
using driver::kovren_case;

const std::string kSqrtDomain =
    "\r\nrun-time error M6201: MATH\r\n- sqrt: DOMAIN error\r\n";
const std::string kAsinDomain =
    "\r\nrun-time error M6201: MATH\r\n- asin: DOMAIN error\r\n";
const std::string kExpOverflow =
    "\r\nrun-time error M6203: MATH\r\n- exp: OVERFLOW error\r\n";
const std::string kStoredOverflow =
    "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n";

struct Ended {
  int status = -1;
  std::string report;
};

// Runs the model over every evaluated angle of the case in a run on an
// in-memory platform, and returns how that run ended.
Ended run_case(KovrenModel& model, driver::CaseState& c) {
  recio::MemoryPlatform platform;
  recio::Run run(platform);
  Ended ended;
  try {
    evaluate_case(model, c);
  } catch (const recio::RunEnded& end) {
    ended.status = end.status;
  }
  ended.report = platform.stderr_bytes();
  return ended;
}

TEST(RunFailures, BinPastTheOuterCircleFailsItsSquareRoot) {
  // DELTA = 0.1 and N1 = 1: the bins are 0.13 wide and RB(9) = 1.235
  // lies beyond R2.
  driver::CaseState c = kovren_case({0.13f, 1.13f, 0.5f, 0.1f, 10.0f});
  ASSERT_EQ(c.N1, 1);
  ASSERT_EQ(c.N2, 11);
  KovrenModel model;
  const Ended ended = run_case(model, c);
  EXPECT_EQ(ended.status, 1);
  EXPECT_EQ(ended.report, kSqrtDomain);
  // Bin 9 failed: bin 10 was never begun, and the angle never reached its
  // sums.
  EXPECT_GT(model.tables().RB[8], 1.13f);
  EXPECT_EQ(model.tables().RB[9], 0.0f);
  EXPECT_EQ(c.DEN[0], 0.0f);
  EXPECT_EQ(c.NUM[0], 0.0f);
}

TEST(RunFailures, EndTheRunWithTheFirstFailingOperation) {
  struct Row {
    const char* name;
    std::function<driver::CaseState()> make;
    std::string report;
  };
  const Row rows[] = {
      {"exp of a path under a negative STC overflows",
       [] {
         return kovren_case({1.0f, 2.0f, 0.5f, -1000.0f, 10.0f});
       },
       kExpOverflow},
      {"a sum too large for a single",
       [] {
         return kovren_case({1.0f, 2.0f, 0.5f, -40.0f, 10.0f});
       },
       kStoredOverflow},
      {"the tabulation of an angle fails before its sums would",
       [] {
         return kovren_case({0.13f, 1.13f, 0.5f, -1000.0f, 10.0f});
       },
       kSqrtDomain},
      {"bins inside the inner circle have no arc sine",
       [] {
         // Bins counted inwards from R1 (N1 < 0), inside the outer circle.
         driver::CaseState c = kovren_case({1.0f, 2.0f, 0.5f, 0.1f, 10.0f});
         c.N1 = -20;
         c.N2 = -10;
         return c;
       },
       kAsinDomain},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    driver::CaseState c = row.make();
    KovrenModel model;
    const Ended ended = run_case(model, c);
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.report, row.report);
    EXPECT_EQ(c.DEN[0], 0.0f);
  }
}

}  // namespace
}  // namespace model_kovren
