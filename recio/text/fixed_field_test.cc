#include "recio/text/fixed_field.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace recio {
namespace {

struct FieldRow {
  float x;
  int w;
  int d;
  const char* field;
};

void ExpectFields(std::initializer_list<FieldRow> rows) {
  for (const FieldRow& row : rows) {
    SCOPED_TRACE(::testing::Message()
                 << std::hexfloat << row.x << " F" << row.w << "." << row.d);
    EXPECT_EQ(fixed_field(row.x, row.w, row.d), row.field);
  }
}

TEST(FixedField, ExamplesOfTheOutputFormats) {
  ExpectFields({
      {0.5f, 7, 4, "  .5000"},        {0.5f, 10, 8, " .50000000"},
      {-0.5f, 7, 4, " -.5000"},       {-0.5f, 10, 8, "-.50000000"},
      {1.0f, 7, 4, " 1.0000"},        {1.0f, 10, 8, "1.00000000"},
      {12.5f, 7, 4, "12.5000"},       {12.5f, 10, 8, "**********"},
      {0.05f, 7, 4, "  .0500"},       {0.05f, 10, 8, " .05000000"},
      {1.0f / 3.0f, 7, 4, "  .3333"}, {1.0f / 3.0f, 10, 8, " .33333330"},
      {2.0f / 3.0f, 7, 4, "  .6667"}, {2.0f / 3.0f, 10, 8, " .66666670"},
      {-1e-5f, 7, 4, "  .0000"},      {-1e-5f, 10, 8, "-.00001000"},
      {-5e-9f, 7, 4, "  .0000"},      {-5e-9f, 10, 8, " .00000000"},
      {100.0f, 7, 4, "*******"},      {100.0f, 10, 8, "**********"},
      {-10.0f, 7, 4, "*******"},      {-10.0f, 10, 8, "**********"},
  });
}

// Exact ties at the last place shown round away from zero.
TEST(FixedField, TiesRoundAwayFromZero) {
  ExpectFields({
      {0.125f, 7, 2, "    .13"},
      {-0.125f, 7, 2, "   -.13"},
      {0.375f, 7, 2, "    .38"},
      {2.5f, 4, 0, "  3."},
      {-2.5f, 4, 0, " -3."},
      // Only the first digit is left to decide (m = 0).
      {0.5f, 4, 0, "  1."},
      {0.00005f, 7, 4, "  .0000"},       // 4.99999987e-5
      {5.0000002e-5f, 7, 4, "  .0001"},  // 5.00000024e-5
      // The eighth significant digit is an exact 5.
      {1048576.5f, 12, 4, "1048577.0000"},
      {-1048576.5f, 13, 4, "-1048577.0000"},
      {0.4f, 4, 0, "  0."},
  });
}

// Where the carry runs out of the first digit the text gains a place, which
// may no longer fit.
TEST(FixedField, CarryOutOfTheFirstDigit) {
  ExpectFields({
      {9.99996f, 7, 4, "10.0000"},   // 9.99995994567871...
      {9.99994f, 7, 4, " 9.9999"},   // 9.99993991851807...
      {99.99996f, 7, 4, "*******"},  // 99.9999618530273...
      {99.99995f, 7, 4, "99.9999"},  // 99.9999465942383...
      {0.01f, 10, 8, " .01000000"},  // .00999999977648258...
      {0.01f, 7, 4, "  .0100"},
      {0.99999994f, 10, 8, " .99999990"},
      // The float just below 10, 9.99999904632568359375: its eighth digit is
      // 0, so no carry, and the F10.8 field is full.
      {std::nextafter(10.0f, 0.0f), 10, 8, "9.99999900"},
      {std::nextafter(10.0f, 0.0f), 7, 4, "10.0000"},
      {10.0f, 10, 8, "**********"},
  });
}

TEST(FixedField, ZeroAndValuesThatRoundToZero) {
  ExpectFields({
      {0.0f, 7, 4, "  .0000"},
      {-0.0f, 7, 4, "  .0000"},
      {-0.0f, 10, 8, " .00000000"},
      {0.0f, 3, 0, " 0."},
      {-0.0f, 1, 0, "*"},
      {-4e-9f, 10, 8, " .00000000"},   // n = 0, first digit 3
      {-6e-9f, 10, 8, "-.00000001"},   // n = 0, first digit 5 or more
      {-1e-12f, 10, 8, " .00000000"},  // n < 0
      {-0.4f, 5, 0, "   0."},
  });
}

TEST(FixedField, ExtremeValues) {
  const float denormal_min = std::numeric_limits<float>::denorm_min();
  ExpectFields({
      {FLT_MAX, 41, 0, " 340282300000000000000000000000000000000."},
      {-FLT_MAX, 42, 1, "-340282300000000000000000000000000000000.0"},
      {FLT_MAX, 39, 0, "***************************************"},
      {FLT_MIN, 10, 8, " .00000000"},
      {denormal_min, 10, 8, " .00000000"},
      {-denormal_min, 10, 8, " .00000000"},
      {std::nextafter(FLT_MIN, 0.0f), 10, 8, " .00000000"},
  });
  // 1.401298464324817e-45 shown to the last place that holds a digit.
  EXPECT_EQ(fixed_field(denormal_min, 48, 45),
            "  .000000000000000000000000000000000000000000001");
  EXPECT_EQ(fixed_field(-denormal_min, 50, 51),
            "**************************************************");
  EXPECT_EQ(fixed_field(-denormal_min, 53, 51),
            "-.000000000000000000000000000000000000000000001401298");
}

TEST(FixedField, PlacesBeyondSevenDigitsAreZeros) {
  ExpectFields({
      {123456.789f, 14, 6, " 123456.800000"},  // 123456.7890625
      {16777217.0f, 12, 2, " 16777220.00"},    // the float 16777216
      {0.1f, 22, 20, " .10000000000000000000"},
      {3.0f, 2, 0, "3."},
      {3.0f, 0, 0, ""},
  });
}

// The 17-digit rounding is a step of its own. No float makes it carry into
// a tie of the field, so such digit strings are given directly: 1234.567
// 4999999999 99999 5 rounds to 1234.5675 and then, at the seventh digit, up.
TEST(FixedField, SeventeenDigitRoundingCanCarryIntoATie) {
  Decimal17 g = round_to_17("123456749999999999", 4, false);
  EXPECT_EQ(g.view(), "12345675");
  EXPECT_EQ(fixed_field(g, 12, 4), "   1234.5680");
  Decimal17 below = round_to_17("123456749999999994", 4, false);
  EXPECT_EQ(fixed_field(below, 12, 4), "   1234.5670");
  // A carry through all seventeen digits.
  Decimal17 all_nines = round_to_17("999999999999999995", 1, true);
  EXPECT_EQ(all_nines.view(), "1");
  EXPECT_EQ(all_nines.e, 2);
  EXPECT_EQ(fixed_field(all_nines, 8, 4), "-10.0000");
}

}  // namespace
}  // namespace recio
