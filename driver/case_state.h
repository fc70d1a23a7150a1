// The program-lifetime state of the case driver: zero at program start and
// never reset between cases, so a case sees whatever an earlier case left in
// an entry it does not overwrite itself. Arrays indexed from 1 in the
// formulas are indexed from 0 here: TH(I) is TH[I - 1].
#ifndef DRIVER_CASE_STATE_H_
#define DRIVER_CASE_STATE_H_

#include <array>
#include <cstdint>

namespace driver {

inline constexpr int kMaxAngles = 129;  // entries of TH, NUM, DEN, RAT
inline constexpr int kOutValues = 640;  // entries of OUT

struct CaseState {
  std::array<char, 40> FNAME{};
  std::array<char, 80> TITLE{};

  // Case parameters, read in this order, and the values derived from them.
  float R1 = 0.0f, R2 = 0.0f, STS = 0.0f, STC = 0.0f, TET0 = 0.0f;
  float DELTA = 0.0f, TET1 = 0.0f;
  std::int32_t NDIV = 0;

  // Set-up values shared by both models, stored in this order.
  float PI = 0.0f;
  std::int32_t N1 = 0, N2 = 0;
  float RR2 = 0.0f, R1SQ = 0.0f, CW = 0.0f, ADIV = 0.0f;
  std::int32_t NTH = 0;
  std::array<float, kMaxAngles> TH{};

  // Per-angle results left by the model.
  std::array<float, kMaxAngles> NUM{};
  std::array<float, kMaxAngles> DEN{};

  // Ratios and the resampled output table.
  std::array<float, kMaxAngles> RAT{};
  std::array<float, kOutValues> OUT{};
};

}  // namespace driver

#endif  // DRIVER_CASE_STATE_H_
