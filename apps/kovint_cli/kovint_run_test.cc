/*
 * Tests that run_kovint writes the table only on success and only the error line on failure. They
 * also check that csv_row writes each number exactly as printf's "%.12g" does, except that every
 * NaN is written as plain "nan".
 */
#include "apps/kovint_cli/kovint_run.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace kovint {
namespace {

TEST(KovintRun, WritesTheTableOnlyOnSuccess) {
  // 0:90:90 gives just the two angles 0 and 90. The one thread passed in is the threads argument
  // of run_kovint.
  std::vector<std::string_view> args = {"1", "1", "0", "0", "0:90:90"};
  RunResult r = run_kovint(args, 1);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // No attenuation: every transmission is 1; no ring: nan.
  EXPECT_THAT(r.out, testing::MatchesRegex(csv_header() +
                                           "0,1,1,nan,nan,1,nan,[0-9.e-]+\n"
                                           "90,1,1,nan,nan,1,nan,[0-9.e-]+\n"));

  // R2 below R1 makes the arguments bad, so the status is kExitBadArguments and there is no table.
  args = {"1", "0.5", "0", "0"};
  r = run_kovint(args, 1);
  EXPECT_EQ(r.status, kExitBadArguments);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "kovint: R2 must not be less than R1 (got R1 = 1, R2 = 0.5)\n");
}

TEST(CsvRow, TwelveSignificantDigitsAndPlainNan) {
  integrals::Averages a;
  a.inner_both = 1.0 / 3;
  a.inner_only = 2.0 / 3;
  // A NaN with its sign bit set is still written "nan".
  a.ring_both = -std::numeric_limits<double>::quiet_NaN();
  // 1e-300 lies outside the range handled by the fast digit path and is written by the general
  // formatter as "1e-300".
  a.ring_only = 1e-300;
  a.kovret = 3.0;
  a.kovren = std::numeric_limits<double>::quiet_NaN();
  a.error = 1.5e-10;
  EXPECT_EQ(csv_row(12.5, a),
            "12.5,0.333333333333,0.666666666667,nan,1e-300,3,nan,1.5e-10\n");
}

// Every field as printf's "%.12g" writes it: exponents of two digits and
// more, ties at the twelfth digit, trailing zeros dropped, the switch
// between fixed and exponent at 1e-5 and 1e12, subnormals, the largest.
TEST(CsvRow, FieldsAreThoseOfPrintf) {
  // The values cover the boundaries between fixed and exponent notation, values that round up at
  // the twelfth digit, a tie, a subnormal, the largest double and infinity.
  const double values[] = {0.0,
                           -0.0,
                           1e-5,
                           9.99999999999949e-5,
                           0.000123456789012345,
                           0.5,
                           1.0000000000005,
                           2.5e-12,
                           123456789012.5,
                           999999999999.5,
                           1e12,
                           -6.02214076e23,
                           4.9e-324,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::infinity()};
  for (double x : values) {
    integrals::Averages a;
    // Every field, and the angle too, gets the same value, so the whole row is that one field
    // repeated.
    a.inner_both = a.inner_only = a.ring_both = a.ring_only = a.kovret =
        a.kovren = a.error = x;
    char field[64];
    std::snprintf(field, sizeof field, "%.12g", x);
    std::string expected;
    // A row has 8 fields: the angle and the seven columns after it.
    for (int k = 0; k < 8; ++k) expected += std::string(field) + ",";
    // The final comma becomes the newline that ends the row.
    expected.back() = '\n';
    EXPECT_EQ(csv_row(x, a), expected);
  }
}

}  // namespace
}  // namespace kovint
