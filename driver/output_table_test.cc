/*
 * Checks the threshold on the stored denominator, the interpolation weights at both ends of the
 * table, and that each resampled value is rounded once.
 */
#include "driver/output_table.h"

#include <cmath>

#include "gtest/gtest.h"

namespace driver {
namespace {

TEST(Ratios, ThresholdOnTheStoredDenominator) {
  CaseState c{};
  c.NTH = 5;
  const float above = std::nextafter(1e-7f, 1.0f);
  const float NUM[] = {2.0f, 2.0f, 2.0f, 2.0f, 3.0f};
  // The first and third entries sit exactly at plus and minus 1e-7 and keep 1.0; only the next
  // float up forms a quotient.
  const float DEN[] = {1e-7f, above, -1e-7f, 0.0f, 4.0f};
  for (int i = 0; i < 5; ++i) {
    c.NUM[i] = NUM[i];
    c.DEN[i] = DEN[i];
  }
  c.RAT[5] = 7.0f;  // beyond NTH: untouched
  form_ratios(c, true);
  EXPECT_EQ(c.RAT[0], 1.0f);
  EXPECT_EQ(c.RAT[1], static_cast<float>(2.0 / double{above}));
  EXPECT_EQ(c.RAT[2], 1.0f);
  EXPECT_EQ(c.RAT[3], 1.0f);
  EXPECT_EQ(c.RAT[4], 0.75f);
  EXPECT_EQ(c.RAT[5], 7.0f);
  // Without a numerator, the last entry becomes 1.0/4.0 = 0.25.
  form_ratios(c, false);
  EXPECT_EQ(c.RAT[4], 0.25f);
}

TEST(Resampling, LinearInFifths) {
  CaseState c{};
  for (int i = 0; i < kMaxAngles; ++i) c.RAT[i] = static_cast<float>(i + 1);
  // Filling OUT with -1 shows that every one of the 640 entries is rewritten.
  c.OUT.fill(-1.0f);
  resample(c);
  EXPECT_EQ(c.OUT[0], 1.0f);      // OUT(1) = RAT(1)
  // Index 635 is k = 127, l = 1, so all the weight falls on RAT[127], which holds 128.
  EXPECT_EQ(c.OUT[635], 128.0f);  // OUT(636) = RAT(128)
  EXPECT_EQ(c.OUT[636], static_cast<float>((129.0 * 1 + 128.0 * 4) / 5.0));
  EXPECT_EQ(c.OUT[639], static_cast<float>((129.0 * 4 + 128.0 * 1) / 5.0));
  for (int m = 0; m < kOutValues; ++m) EXPECT_NE(c.OUT[m], -1.0f) << m;
}

// The weights are integers and the quotient is formed in double before the
// store: (0.1*4 + 0.3*1)/5 rounds once.
TEST(Resampling, OneRoundingPerValue) {
  CaseState c{};
  c.RAT[0] = 0.3f;
  c.RAT[1] = 0.1f;
  resample(c);
  EXPECT_EQ(c.OUT[4],
            static_cast<float>((double{0.1f} * 4 + double{0.3f}) / 5.0));
}

}  // namespace
}  // namespace driver
