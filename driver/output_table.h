// The output table of a case: one ratio per grid angle, resampled from the
// 1-degree grid onto 640 values at 0.2-degree steps, written after the title.
#ifndef DRIVER_OUTPUT_TABLE_H_
#define DRIVER_OUTPUT_TABLE_H_

#include "driver/case_state.h"

namespace driver {

// The unit of a case's output file.
inline constexpr int kOutputUnit = 6;

// RAT(I) for I = 1..NTH: 1.0, or NUM(I)/DEN(I) (1.0/DEN(I) without a
// numerator) where |DEN(I)| exceeds 1e-7. Entries beyond NTH are untouched.
void form_ratios(CaseState& c, bool has_numerator);

// OUT(5k + l) = (RAT(k + 2)*(l - 1) + RAT(k + 1)*(6 - l))/5.0 for k = 0..127,
// l = 1..5: every entry rewritten, RAT(129) itself never copied.
void resample(CaseState& c);

// Ratios, resampling and the 80 records "(8F10.8)" to the output unit.
void write_output_table(CaseState& c, bool has_numerator);

}  // namespace driver

#endif  // DRIVER_OUTPUT_TABLE_H_
