// Test support: the case state of a program as the case driver has it when
// its angle loop starts, made by the driver's own steps (the program's DELTA,
// TET1, set_up_case and grid_half_angle), and the model run over every angle
// that the driver evaluates. A change of the set-up reaches every model test.
#ifndef DRIVER_CASE_FOR_TESTS_H_
#define DRIVER_CASE_FOR_TESTS_H_

#include <algorithm>

#include "driver/case_driver.h"
#include "driver/case_setup.h"
#include "driver/case_state.h"
#include "driver/model.h"

namespace driver {

struct CaseParameters {
  float R1, R2, STS, STC, TET0;
};

// A case of `program` as the first case of a run, with the grid angles
// TH(1) .. TH(min(NTH, 129)).
inline CaseState case_for_tests(const Program& program,
                                const CaseParameters& p) {
  CaseState c{};
  c.NDIV = kDivisions;
  c.R1 = p.R1;
  c.R2 = p.R2;
  c.STS = p.STS;
  c.STC = p.STC;
  c.TET0 = p.TET0;
  store_step_and_end(c, program);
  set_up_case(c);
  for (int I = 1; I <= std::min(c.NTH, kMaxAngles); ++I) {
    c.TH[I - 1] = grid_half_angle(c, I);
  }
  return c;
}

inline CaseState kovren_case(const CaseParameters& p) {
  return case_for_tests(kKovren, p);
}

inline CaseState kovret_case(const CaseParameters& p) {
  return case_for_tests(kKovret, p);
}

// Runs the model over every evaluated angle of the case, as the driver does.
inline void evaluate_case(Model& model, CaseState& c) {
  for (int I = 1; I <= std::min(c.NTH, kMaxAngles); ++I) {
    if (angle_evaluated(c, I)) model.evaluate_angle(c, I);
  }
}

}  // namespace driver

#endif  // DRIVER_CASE_FOR_TESTS_H_
