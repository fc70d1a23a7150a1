// Test helper: a case state filled as the case driver fills it, from the five
// parameters through DELTA, TET1, the set-up values and the angle grid.
#ifndef MODEL_KOVREN_TEST_CASE_STATE_H_
#define MODEL_KOVREN_TEST_CASE_STATE_H_

#include <cstdint>

#include "driver/case_state.h"
#include "driver/model.h"
#include "numeric/checked_math.h"
#include "numeric/fp_environment.h"

namespace model_kovren::cases {

inline driver::CaseState make_case(float R1, float R2, float STS, float STC,
                                   float TET0) {
  using numeric::divide;
  using numeric::nint;
  using numeric::to_single;
  driver::CaseState c;
  c.R1 = R1;
  c.R2 = R2;
  c.STS = STS;
  c.STC = STC;
  c.TET0 = TET0;
  c.NDIV = 10;
  c.DELTA = to_single(divide(static_cast<double>(R2) - R1, 10.0));
  c.TET1 = to_single(static_cast<double>(TET0) + 129.0);
  c.PI = 3.1415925f;
  c.N1 = nint(divide(R1, c.DELTA) + static_cast<double>(0.1f));
  c.N2 = nint(divide(R2, c.DELTA) + static_cast<double>(0.1f));
  c.RR2 = to_single(numeric::checked_pow(divide(R2, R1), 2.0));
  c.R1SQ = to_single(numeric::checked_pow(R1, 2.0));
  const auto M = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.N1) *
                                           static_cast<std::uint32_t>(c.N1));
  c.CW = to_single(divide(2.0, 3.0 * M));
  c.ADIV = to_single(c.NDIV * 36.0);
  c.NTH = nint((static_cast<double>(c.TET1) - c.TET0) / 10.0 * c.NDIV);
  for (int I = 1; I <= c.NTH && I <= driver::kMaxAngles; ++I) {
    c.TH[static_cast<unsigned>(I - 1)] =
        to_single(static_cast<double>(I - 1) * c.PI / c.ADIV +
                  static_cast<double>(TET0) * c.PI / 360.0);
  }
  return c;
}

// True when the driver has the model evaluate angle I.
inline bool evaluated(const driver::CaseState& c, int I) {
  return c.TH[static_cast<unsigned>(I - 1)] > 1e-4f;
}

// Runs the model over every evaluated angle of the case, as the driver does.
inline void evaluate_case(driver::Model& model, driver::CaseState& c) {
  for (int I = 1; I <= c.NTH && I <= driver::kMaxAngles; ++I) {
    if (evaluated(c, I)) model.evaluate_angle(c, I);
  }
}

}  // namespace model_kovren::cases

#endif  // MODEL_KOVREN_TEST_CASE_STATE_H_
