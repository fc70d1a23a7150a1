// The attenuation sums of one grid angle: exp(-coefficient * length) over
// the bins 2..NR and the 90 directions of the path tables, weighted per bin,
// giving DEN(I) (only the ring attenuates, with STC) and NUM(I) (the part of
// a path inside the inner circle attenuates as well, with STS).
//
// Per bin, the row limits J1, J2 and J3 split the directions by which lines
// cross the inner circle on the travelled part of the path. Scheme A (inner
// bins, and every bin when K0 >= NR) splits at J2 and J1, scheme B at J3
// and J1.
#ifndef MODEL_KOVREN_ATTENUATION_SUMS_H_
#define MODEL_KOVREN_ATTENUATION_SUMS_H_

#include <array>
#include <cstdint>

#include "driver/case_state.h"
#include "model_kovren/path_tables.h"

namespace model_kovren {

// What one bin chose: its row limits and its scheme. Kept per bin so that
// the choices of a whole angle can be checked; J2 is left 0 in scheme B and
// J3 in scheme A.
struct BinRows {
  std::int32_t J1 = 0, J2 = 0, J3 = 0;
  bool scheme_B = false;
};

// Program-lifetime storage of the sums.
struct AttenuationSums {
  float XK = 0.0f;      // N1/cos(TH)
  std::int32_t K0 = 0;  // XK rounded: the bin limit between the schemes
  float SUM1 = 0.0f, SUM2 = 0.0f, SUM3 = 0.0f, SUM4 = 0.0f;
  float SUM5 = 0.0f, SUM6 = 0.0f, SUM7 = 0.0f, SUM8 = 0.0f;
  float W = 0.0f;         // weight of the current bin
  std::int32_t NPHI = 0;  // number of directions
  float ALF = 0.0f;       // asin(R1/RB(IR)): half the angle of the inner circle
  std::int32_t J1 = 0, J2 = 0, J3 = 0;   // row limits of the current bin
  std::array<BinRows, kMaxBins> rows{};  // rows[IR - 1]: the choices of bin IR
};

// Rounding half up from the stored value: x is stored (into `stored`), then
// the integer part t of the unrounded x goes up by one when (stored - t) -
// 0.5 >= 0. Halves go up for positive x; negative x truncate toward zero.
std::int32_t round_half_up(double x, float& stored);

// Sums the tables of angle I (half-angle TH(I)) into NUM(I) and DEN(I).
// STC = 0 gives 1.0 for both. An exponential overflow, an arc sine outside
// -1..1 or a store too large ends the run.
void sum_attenuation(driver::CaseState& c, int I, const PathTables& t,
                     AttenuationSums& s);

}  // namespace model_kovren

#endif  // MODEL_KOVREN_ATTENUATION_SUMS_H_
