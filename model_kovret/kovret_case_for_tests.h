// Test support: a kovret case with the set-up values and the angle grid
// filled in as the case driver computes them, and a run of the model over
// every grid angle the driver would evaluate.
#ifndef MODEL_KOVRET_KOVRET_CASE_FOR_TESTS_H_
#define MODEL_KOVRET_KOVRET_CASE_FOR_TESTS_H_

#include <algorithm>
#include <cstdint>

#include "driver/case_state.h"
#include "driver/model.h"
#include "numeric/checked_math.h"
#include "numeric/fp_environment.h"

namespace model_kovret {

struct CaseParameters {
  float R1, R2, STS, STC, TET0;
};

inline driver::CaseState kovret_case(const CaseParameters& p) {
  using numeric::divide;
  using numeric::nint;
  using numeric::to_single;
  driver::CaseState c;
  c.R1 = p.R1;
  c.R2 = p.R2;
  c.STS = p.STS;
  c.STC = p.STC;
  c.TET0 = p.TET0;
  c.DELTA = to_single(divide(double{c.R2}, 15.0));
  c.TET1 = to_single(double{c.TET0} + 129.0);
  c.NDIV = 10;
  c.PI = 3.1415925f;
  c.N1 = nint(divide(double{c.R1}, double{c.DELTA}) + double{0.1f});
  c.N2 = nint(divide(double{c.R2}, double{c.DELTA}) + double{0.1f});
  c.RR2 = to_single(
      numeric::checked_pow(divide(double{c.R2}, double{c.R1}), 2.0));
  c.R1SQ = to_single(numeric::checked_pow(double{c.R1}, 2.0));
  const auto M = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.N1) *
                                           static_cast<std::uint32_t>(c.N1));
  c.CW = to_single(divide(2.0, 3.0 * double(M)));
  c.ADIV = to_single(double(c.NDIV) * 36.0);
  c.NTH = nint((double{c.TET1} - double{c.TET0}) / 10.0 * double(c.NDIV));
  for (int I = 1; I <= std::min(c.NTH, driver::kMaxAngles); ++I) {
    c.TH[I - 1] = to_single(double(I - 1) * double{c.PI} / double{c.ADIV} +
                            double{c.TET0} * double{c.PI} / 360.0);
  }
  return c;
}

// True when the driver has the model evaluate angle I.
inline bool evaluated(const driver::CaseState& c, int I) {
  return c.TH[I - 1] > 1e-4f;
}

inline void run_angles(driver::Model& model, driver::CaseState& c) {
  for (int I = 1; I <= std::min(c.NTH, driver::kMaxAngles); ++I) {
    if (evaluated(c, I)) model.evaluate_angle(c, I);
  }
}

}  // namespace model_kovret

#endif  // MODEL_KOVRET_KOVRET_CASE_FOR_TESTS_H_
