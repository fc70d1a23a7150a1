// The case driver: the main program of both deliverables. It reads the
// control file case by case, writes each case's title and console records,
// computes the set-up values and the angle grid, has the model evaluate each
// grid angle, and hands the results to the output table.
#ifndef DRIVER_CASE_DRIVER_H_
#define DRIVER_CASE_DRIVER_H_

#include <cstdint>
#include <string_view>

#include "driver/case_observer.h"
#include "driver/case_state.h"
#include "driver/model.h"

namespace driver {

// The points where the two programs differ.
struct Program {
  std::string_view control_file;       // "KOVREN.DAT" or "KOVRET.DAT"
  float (*DELTA)(float R1, float R2);  // the radial step of the model
  std::string_view wait_record;        // console record 3
  bool has_numerator;                  // RAT = NUM/DEN rather than 1.0/DEN
};

extern const Program kKovren;
extern const Program kKovret;

// NDIV: the grid steps of ten degrees, set once at the start of a run.
inline constexpr std::int32_t kDivisions = 10;

// Stores the case's DELTA and TET1 from its parameters, as the run does
// before it echoes them and sets up the case.
void store_step_and_end(CaseState& c, const Program& program);

// True when the run has the model evaluate grid angle I: a half-angle of
// 1e-4 radian or less keeps the ratio left there.
inline bool angle_evaluated(const CaseState& c, int I) {
  return c.TH[I - 1] > 1e-4f;
}

// Runs every case of the control file in the active run and ends the run with
// the stop message or a failure report. Never returns. An observer, when
// given, sees each case that was written in full; it writes nothing, so the
// run's bytes are the same with or without one.
[[noreturn]] void run_cases(const Program& program, Model& model,
                            CaseObserver* observer = nullptr);

}  // namespace driver

#endif  // DRIVER_CASE_DRIVER_H_
