// The case driver: the main program of both deliverables. It reads the
// control file case by case, writes each case's title and console records,
// computes the set-up values and the angle grid, has the model evaluate each
// grid angle, and hands the results to the output table.
#ifndef DRIVER_CASE_DRIVER_H_
#define DRIVER_CASE_DRIVER_H_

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

// Runs every case of the control file in the active run and ends the run with
// the stop message or a failure report. Never returns. An observer, when
// given, sees each case that was written in full; it writes nothing, so the
// run's bytes are the same with or without one.
[[noreturn]] void run_cases(const Program& program, Model& model,
                            CaseObserver* observer = nullptr);

}  // namespace driver

#endif  // DRIVER_CASE_DRIVER_H_
