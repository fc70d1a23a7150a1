#include "recio/text/float_decimal.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace recio {
namespace {

struct DecimalRow {
  float x;
  const char* digits;
  int e;
  bool negative;
};

TEST(Decimal17, ExactValuesRoundedToSeventeenDigits) {
  const DecimalRow rows[] = {
      {1.0f, "1", 1, false},
      {-0.5f, "5", 0, true},
      {0.0f, "0", 0, false},
      {-0.0f, "0", 0, false},
      {1048576.5f, "10485765", 7, false},
      // 0.100000001490116119|384765625: the 18th digit 9 rounds up.
      {0.1f, "10000000149011612", 0, false},
      // 0.333333343267440795|8984375: an 18th digit 5 rounds up, and the
      // zero it leaves is dropped.
      {1.0f / 3.0f, "3333333432674408", 0, false},
      {FLT_MAX, "34028234663852886", 39, false},
      {-FLT_MIN, "11754943508222875", -37, true},
      // 1.40129846432481707|0923...e-45, the smallest denormal.
      {std::numeric_limits<float>::denorm_min(), "14012984643248171", -44,
       false},
      // 2^23 - 1 times the smallest denormal, the largest denormal.
      {std::nextafter(FLT_MIN, 0.0f), "11754942106924411", -37, false},
  };
  for (const DecimalRow& row : rows) {
    SCOPED_TRACE(::testing::Message() << std::hexfloat << row.x);
    Decimal17 g = decimal17(row.x);
    EXPECT_EQ(g.view(), row.digits);
    EXPECT_EQ(g.e, row.e);
    EXPECT_EQ(g.negative, row.negative);
  }
}

// Only the 18th digit decides: what follows it is not looked at, so a 4
// followed by nines rounds down and a 5 followed by zeros rounds up.
TEST(Decimal17, OnlyTheEighteenthDigitDecides) {
  EXPECT_EQ(round_to_17("1234567890123456749999", 3, false).view(),
            "12345678901234567");
  EXPECT_EQ(round_to_17("123456789012345675", 3, false).view(),
            "12345678901234568");
  EXPECT_EQ(round_to_17("123456789012345605", 3, false).view(),
            "12345678901234561");
  // The carry clears the nines and the trailing zeros go with them.
  Decimal17 g = round_to_17("1299999999999999995", -2, true);
  EXPECT_EQ(g.view(), "13");
  EXPECT_EQ(g.e, -2);
  // A carry out of the first digit leaves 1, one place higher.
  g = round_to_17("99999999999999999500001", 5, false);
  EXPECT_EQ(g.view(), "1");
  EXPECT_EQ(g.e, 6);
}

}  // namespace
}  // namespace recio
