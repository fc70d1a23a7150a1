/*
 * Tests parse_number and angle_range on tables of inputs, then parse_command on the two-layer
 * form. The tests check the values read and, by substring, the message for each bad command line.
 */
#include "apps/kovint_cli/command_line.h"

#include <string_view>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace kovint {
namespace {

using testing::HasSubstr;

// A vector converts to the span that parse_command takes, which lets each test write its arguments
// as a braced list.
ParsedCommand parse(std::vector<std::string_view> args) {
  return parse_command(args);
}

TEST(ParseNumber, TakesWholeFiniteDecimalsOnly) {
  const struct {
    std::string_view text;
    bool ok;
    double value;
  } rows[] = {
      {"1", true, 1.0},
      {"+2.5", true, 2.5},
      {"-0.5", true, -0.5},
      {"1e-3", true, 1e-3},
      {".5", true, 0.5},
      {"1.", true, 1.0},
      {"", false, 0},
      {"+", false, 0},
      {"++1", false, 0},
      {"+-1", false, 0},
      {" 1", false, 0},
      {"1 ", false, 0},
      {"1,5", false, 0},
      {"1e", false, 0},
      {"0x10", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
      {"1e999", false, 0},
      {"2abc", false, 0},
      // Below the smallest subnormal: 0, as strtod reads it.
      {"1e-400", true, 0.0},
      {"-1e-400", true, -0.0},
      {"2e-324", true, 0.0},
      {"1e-310", true, 1e-310},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    // x starts at a value no row expects, so a parse that left x unwritten would fail a row that
    // expects 0.
    double x = -7.0;
    EXPECT_EQ(parse_number(row.text, x), row.ok);
    if (row.ok) {
      EXPECT_EQ(x, row.value);
    }
  }
}

// Each row gives FROM:TO:STEP, the expected number of angles and the last angle. For 0:1:0.3 that
// is 4 angles ending at 0.9, because 1 is not reached.
TEST(AngleRange, CountsEveryStepThatLandsOnTo) {
  const struct {
    double from, to, step;
    std::size_t count;
    double last;
  } rows[] = {
      {0, 180, 1, 181, 180}, {10, 138, 1, 129, 138}, {0, 180, 0.1, 1801, 180},
      {0, 1, 0.3, 4, 0.9},   {5, 5, 1, 1, 5},        {-90, 90, 45, 5, 90},
      {0, 0.3, 0.1, 4, 0.3},  // 0.3 / 0.1 is 2.9999999999999996
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << row.from << ":" << row.to << ":" << row.step);
    std::vector<double> angles;
    ASSERT_EQ(angle_range(row.from, row.to, row.step, angles), "");
    ASSERT_EQ(angles.size(), row.count);
    // The first angle is from + 0 * step and so equals FROM exactly.
    EXPECT_EQ(angles.front(), row.from);
    // The last angle is compared within a tolerance, since for example 0 + 3 * 0.1 is
    // 0.30000000000000004 rather than 0.3.
    EXPECT_NEAR(angles.back(), row.last, 1e-12);
  }
}

TEST(ParseCommand, ReadsGeometryToleranceAndAngles) {
  ParsedCommand c = parse({"1", "2", "0.5", "0.1"});
  ASSERT_EQ(c.problem, "");
  EXPECT_EQ(c.request.geometry.r1, 1.0);
  EXPECT_EQ(c.request.geometry.r2, 2.0);
  EXPECT_EQ(c.request.geometry.sts, 0.5);
  EXPECT_EQ(c.request.geometry.stc, 0.1);
  EXPECT_EQ(c.request.rtol, integrals::kDefaultRtol);
  // No range was given, so the default 0:180:1 yields 181 angles.
  EXPECT_EQ(c.request.angles.size(), 181u);

  c = parse({"--rtol", "1e-6", "1", "1", "0", "0", "10:20:5"});
  ASSERT_EQ(c.problem, "");
  EXPECT_EQ(c.request.rtol, 1e-6);
  // 10:20:5 gives exactly 10, 15 and 20, with TO included.
  EXPECT_EQ(c.request.angles, (std::vector<double>{10, 15, 20}));

  // The option may also follow the numbers.
  c = parse({"1", "1", "0", "0", "--rtol", "1e-6"});
  ASSERT_EQ(c.problem, "");
  EXPECT_EQ(c.request.rtol, 1e-6);
}

// Only a telling part of each message is matched, so the wording around it may change. The last
// two rows exceed the limit in two ways: 0:1e6:1 gives 1000001 angles, and the next row gives an
// infinite count.
TEST(ParseCommand, NamesWhatIsWrong) {
  const struct {
    std::vector<std::string_view> args;
    const char* says;
  } rows[] = {
      {{}, "too few arguments; usage: kovint"},
      {{"1", "2", "0.5"}, "too few arguments"},
      {{"1", "2", "0.5", "0.1", "0:1:1", "7"}, "too many arguments"},
      {{"x", "2", "0.5", "0.1"},
       "R1 must be a finite decimal number (got 'x')"},
      {{"1", "2", "0.5", "inf"}, "STC must be a finite decimal number"},
      {{"0", "2", "0.5", "0.1"}, "R1 must be greater than 0"},
      {{"2", "1", "0.5", "0.1"},
       "R2 must not be less than R1 (got R1 = 2, R2 = 1)"},
      {{"1", "2", "-1", "0.1"}, "STS must not be negative"},
      {{"1", "2", "0.5", "-0.1"}, "STC must not be negative"},
      {{"--rtol", "1e-14", "1", "2", "0.5", "0.1"},
       "rtol must be between 1e-13 and 0.01"},
      {{"--rtol", "0.1", "1", "2", "0.5", "0.1"}, "rtol must be between"},
      {{"--rtol", "abc", "1", "2", "0.5", "0.1"}, "rtol must be a finite"},
      {{"1", "2", "0.5", "0.1", "--rtol"}, "--rtol needs a value"},
      {{"--rtol", "1e-6", "--rtol", "1e-6", "1", "2", "0", "0"}, "given twice"},
      {{"--tol", "1e-6", "1", "2", "0", "0"}, "unknown option '--tol'"},
      {{"1", "2", "0.5", "0.1", "0:180"}, "must be given as FROM:TO:STEP"},
      {{"1", "2", "0.5", "0.1", "0:180:1:2"}, "must be given as FROM:TO:STEP"},
      {{"1", "2", "0.5", "0.1", "0:x:1"}, "TO must be a finite decimal number"},
      {{"1", "2", "0.5", "0.1", "0:180:0"}, "STEP must be greater than 0"},
      {{"1", "2", "0.5", "0.1", "0:180:-1"}, "STEP must be greater than 0"},
      {{"1", "2", "0.5", "0.1", "10:0:1"}, "TO must not be less than FROM"},
      {{"1", "2", "0.5", "0.1", "0:1e6:1"}, "at most 1000000 angles"},
      {{"1", "2", "0.5", "0.1", "-1e308:1e308:1e-300"}, "at most 1000000"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.says);
    EXPECT_THAT(parse(row.args).problem, HasSubstr(row.says));
  }
}

}  // namespace
}  // namespace kovint
