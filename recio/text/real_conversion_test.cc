#include "recio/text/real_conversion.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace recio {
namespace {

struct ValueRow {
  std::string token;
  float value;
};

void ExpectValues(std::initializer_list<ValueRow> rows) {
  for (const ValueRow& row : rows) {
    SCOPED_TRACE(row.token);
    float value = 12345.0f;
    EXPECT_EQ(convert_real(row.token, value).number, "");
    EXPECT_EQ(value, row.value);
    EXPECT_EQ(std::signbit(value), std::signbit(row.value));
  }
}

TEST(ConvertReal, NumberForms) {
  ExpectValues({
      {"1", 1.0f},
      {"+5", 5.0f},
      {"-2.5", -2.5f},
      {"1.", 1.0f},
      {".5E1", 5.0f},
      {"1.E0", 1.0f},
      {"1.0D0", 1.0f},
      {"1d2", 100.0f},
      {"1e+2", 100.0f},
      {"2.5D-1", 0.25f},
      {"-.25", -0.25f},
      {"+.5", 0.5f},
      {"1.5-3", 1.5e-3f},
      {"1.5+3", 1500.0f},
      {"0", 0.0f},
      {"-0", -0.0f},
      {"-0.0E5", -0.0f},
      {"0.1", 0.1f},
      {"0E999999999999999999", 0.0f},
      {"000000000000000000000000000000001.5", 1.5f},
      {"0.000000000000000000000000000000125e30", 0.125f},
  });
}

// Digits after the 25th significant one count only for the magnitude.
TEST(ConvertReal, DigitsAfterTheTwentyFifth) {
  ExpectValues({
      {"12345678901234567890123456789012345", 1.2345679e34f},
      {"1234567890123456789012345.999999999", 1.2345679e24f},
      {"0.00000000001234567890123456789012345678", 1.2345679e-11f},
  });
}

// The value goes to the nearest double first and from there to a float: a
// decimal just beside a float tie becomes the tie itself, which then goes
// to the even float; one decimal-to-float rounding would go the other way.
TEST(ConvertReal, TwoStepRounding) {
  struct Row {
    const char* token;
    float two_steps;
  };
  const Row rows[] = {
      // 1 + 2^-24 + 1e-24: above the tie between 1 and 1 + 2^-23.
      {"1.000000059604644775390626", 1.0f},
      // 1 + 3*2^-24 - 1e-24: below the tie between 1 + 2^-23 and 1 + 2^-22.
      {"1.000000178813934326171874", 1.0f + 0x1p-22f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.token);
    float value = 0.0f;
    ASSERT_EQ(convert_real(row.token, value).number, "");
    EXPECT_EQ(value, row.two_steps);
    EXPECT_NE(std::strtof(row.token, nullptr), row.two_steps);
  }
}

TEST(ConvertReal, EdgesOfTheRange) {
  const float denormal_min = std::numeric_limits<float>::denorm_min();
  ExpectValues({
      {"3.4028234663852886E38", FLT_MAX},
      // The nearest double is the largest accepted, FLT_MAX plus a hair.
      {"3.402823466385289E38", FLT_MAX},
      {"-3.402823466385289E38", -FLT_MAX},
      {"1.17549435E-38", FLT_MIN},
      {"1E-45", denormal_min},
      // Double denormals are no underflow; they round on to a float.
      {"1E-310", 0.0f},
      {"-1E-310", -0.0f},
      {"3E-324", 0.0f},
  });
}

TEST(ConvertReal, Failures) {
  struct Row {
    std::string token;
    ReadStatus status;
  };
  const Row rows[] = {
      {"3.40282346638529E38", kRealOverflow},
      // FLT_MAX written to 8 digits lies beyond the hair.
      {"3.4028235E38", kRealOverflow},
      {"1E39", kRealOverflow},
      {"-1E39", kRealOverflow},
      {"1E309", kRealOverflow},
      {"1E999999999999999999999", kRealOverflow},
      {"1E-400", kRealUnderflow},
      {"-2E-324", kRealUnderflow},
      {"1E-999999999999999999999", kRealUnderflow},
      {"", kInvalidReal},
      {"+", kInvalidReal},
      {".", kInvalidReal},
      {"-.", kInvalidReal},
      {"E5", kInvalidReal},
      {"e5", kInvalidReal},
      {"1..0", kInvalidReal},
      {"1.5.", kInvalidReal},
      {"1.0Q0", kInvalidReal},
      {"1E", kInvalidReal},
      {"1d+", kInvalidReal},
      {"1+", kInvalidReal},
      {"1-", kInvalidReal},
      {"1.5E+-3", kInvalidReal},
      {"1.5E-3.0", kInvalidReal},
      {"1e5e5", kInvalidReal},
      {"--1", kInvalidReal},
      {"+-1", kInvalidReal},
      {"ABC", kInvalidReal},
      {"INF", kInvalidReal},
      {"NaN", kInvalidReal},
      {"0x10", kInvalidReal},
      {"1\x1a", kInvalidReal},
      {std::string("1\0", 2), kInvalidReal},
      {"1.5\xc3\xa9", kInvalidReal},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.token);
    float value = 12345.0f;
    EXPECT_EQ(convert_real(row.token, value).number, row.status.number);
    EXPECT_EQ(value, 12345.0f);
  }
}

}  // namespace
}  // namespace recio
