/*
 * Checks that divide, to_single and integer_part end the run with the right report, and that
 * initialisation restores rounding to nearest.
 */
#include "numeric/fp_environment.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <functional>

#include "recio/testing/run_fixture.h"

namespace numeric {
namespace {

using FpEnvironmentTest = recio::RunFixture;

TEST_F(FpEnvironmentTest, FailuresOfTheEnvironment) {
  struct Row {
    const char* what;
    std::function<void()> call;
    const char* number;
    const char* message;
  };
  // 0/-0 is invalid rather than divide by zero, because -0.0 == 0.0 holds for both operands. 2^63
  // is the first value outside integer_part's range, whose upper bound is exclusive.
  const Row rows[] = {
      {"1/0", [] { divide(1.0, 0.0); }, "M6103",
       "floating-point error: divide by zero"},
      {"0/0", [] { divide(0.0, -0.0); }, "M6101",
       "floating-point error: invalid"},
      {"single overflow", [] { to_single(0x1p128); }, "M6104",
       "floating-point error: overflow"},
      {"NaN stored", [] { to_single(NAN); }, "M6101",
       "floating-point error: invalid"},
      {"integer part of 2^63", [] { integer_part(0x1p63); }, "M6101",
       "floating-point error: invalid"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(failure_of(row.call), math_report(row.number, row.message));
  }
}

TEST(FpEnvironment, InitialisationRoundsToNearest) {
  // Rounding is moved away from nearest first, so the check can show that init_floating_point
  // changed it back.
  std::fesetround(FE_UPWARD);
  init_floating_point();
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

}  // namespace
}  // namespace numeric
