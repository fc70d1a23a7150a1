// The set-up values that both models share, and the angle grid.
#ifndef DRIVER_CASE_SETUP_H_
#define DRIVER_CASE_SETUP_H_

#include "driver/case_state.h"

namespace driver {

// Stores PI, N1, N2, RR2, R1SQ, CW, ADIV and NTH in this order, from the case
// parameters, DELTA, TET1 and NDIV. A division by zero, an invalid operation
// or an overflow ends the run at the first step that meets it.
void set_up_case(CaseState& c);

// The half-angle of grid angle I in radians: TH(I), as stored.
float grid_half_angle(const CaseState& c, int I);

}  // namespace driver

#endif  // DRIVER_CASE_SETUP_H_
