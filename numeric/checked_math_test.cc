/*
 * Checks the checked math routines under recio::RunFixture. Each failing call must end the run
 * with its M62xx number and message. Each argument just inside a domain must give the library's
 * own value and write nothing to standard error. Underflow of exp and pow must pass without a
 * report, as a denormal or zero.
 */
#include "numeric/checked_math.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>

#include "recio/testing/run_fixture.h"

namespace numeric {
namespace {

using CheckedMathTest = recio::RunFixture;

TEST_F(CheckedMathTest, FailureClasses) {
  struct Row {
    const char* what;
    std::function<void()> call;
    const char* number;
    const char* message;
  };
  // sqrt(NaN) fails because the test is !(x >= 0.0), which is false for NaN. exp(710) is already
  // past DBL_MAX, whose logarithm is about 709.78, while exp(709) passes below. (-8)**(1/3) is
  // NaN, so DOMAIN. 0**(-1) is infinite with a zero base, so SING rather than OVERFLOW.
  const Row rows[] = {
      {"sqrt(-1)", [] { checked_sqrt(-1.0); }, "M6201", "sqrt: DOMAIN error"},
      {"sqrt(NaN)", [] { checked_sqrt(NAN); }, "M6201", "sqrt: DOMAIN error"},
      {"asin(1.0000001)", [] { checked_asin(1.0000001); }, "M6201",
       "asin: DOMAIN error"},
      {"asin(-2)", [] { checked_asin(-2.0); }, "M6201", "asin: DOMAIN error"},
      {"exp(1000)", [] { checked_exp(1000.0); }, "M6203",
       "exp: OVERFLOW error"},
      {"exp(710)", [] { checked_exp(710.0); }, "M6203", "exp: OVERFLOW error"},
      {"sin(2^63)", [] { checked_sin(0x1p63); }, "M6205", "sin: TLOSS error"},
      {"cos(-2^63)", [] { checked_cos(-0x1p63); }, "M6205", "cos: TLOSS error"},
      {"(-8)**(1/3)", [] { checked_pow(-8.0, 1.0 / 3.0); }, "M6201",
       "**: DOMAIN error"},
      {"0**(-1)", [] { checked_pow(0.0, -1.0); }, "M6202", "**: SING error"},
      {"10**400", [] { checked_pow(10.0, 400.0); }, "M6203",
       "**: OVERFLOW error"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row runs alone through failure_of, so one row's failure does not stop the rows after
    // it, and SCOPED_TRACE names the row that differs.
    EXPECT_EQ(failure_of(row.call), math_report(row.number, row.message));
  }
}

TEST_F(CheckedMathTest, ValuesAtTheEdgesOfTheDomains) {
  // -0.0 >= 0.0 holds, so negative zero passes the domain test and keeps its sign. The next line
  // shows it still compares equal to zero.
  EXPECT_TRUE(std::signbit(checked_sqrt(-0.0)));
  EXPECT_EQ(checked_sqrt(-0.0), 0.0);
  EXPECT_EQ(checked_sqrt(4.0), 2.0);
  EXPECT_EQ(checked_asin(1.0), std::asin(1.0));
  EXPECT_EQ(checked_asin(-1.0), std::asin(-1.0));
  EXPECT_EQ(checked_exp(709.0), std::exp(709.0));
  // The largest double below 2^63 is the last magnitude sine and cosine accept; 2^63 itself fails
  // in the rows above.
  double below = std::nextafter(0x1p63, 0.0);
  EXPECT_EQ(checked_sin(below), std::sin(below));
  EXPECT_EQ(checked_cos(-below), std::cos(-below));
  EXPECT_EQ(checked_pow(-2.0, 2.0), 4.0);
  // pow(0, 0) is a finite 1, so checked_pow never reaches its zero-base SING branch.
  EXPECT_EQ(checked_pow(0.0, 0.0), 1.0);
  EXPECT_EQ(platform.stderr_bytes(), "");
}

// Underflow is no failure: the result is a denormal or zero.
TEST_F(CheckedMathTest, ExpUnderflowIsSilent) {
  EXPECT_EQ(checked_exp(-1000.0), 0.0);
  double denormal = checked_exp(-740.0);
  EXPECT_GT(denormal, 0.0);
  EXPECT_LT(denormal, DBL_MIN);
  // pow(10, -400) underflows to a finite zero, so the non-finite test in checked_pow lets it
  // through.
  EXPECT_EQ(checked_pow(10.0, -400.0), 0.0);
  EXPECT_EQ(platform.stderr_bytes(), "");
}

}  // namespace
}  // namespace numeric
