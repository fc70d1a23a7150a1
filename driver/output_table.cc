/*
 * Turns each case's per-angle results into ratios, interpolates them onto the 640-entry table, and
 * writes that table as 80 records of eight fields to the output unit.
 */
#include "driver/output_table.h"

#include <cmath>
#include <vector>

#include "numeric/fp_environment.h"
#include "recio/record_writer.h"

namespace driver {

using numeric::to_single;

void form_ratios(CaseState& c, bool has_numerator) {
  for (int I = 1; I <= c.NTH; ++I) {
    c.RAT[I - 1] = 1.0f;
    // Compared as stored: the float nearest 1e-7 itself keeps the ratio 1.0.
    if (std::fabs(c.DEN[I - 1]) > 1e-7f) {
      double NUM = has_numerator ? double{c.NUM[I - 1]} : 1.0;
      c.RAT[I - 1] = to_single(NUM / double{c.DEN[I - 1]});
    }
  }
}

void resample(CaseState& c) {
  for (int k = 0; k <= 127; ++k) {
    for (int l = 1; l <= 5; ++l) {
      // The two weights always sum to 5: k = 0, l = 1 gives OUT(1) = RAT(1) exactly, and l = 5
      // gives (4*RAT(2) + RAT(1))/5.
      c.OUT[5 * k + l - 1] = to_single(
          (double{c.RAT[k + 1]} * (l - 1) + double{c.RAT[k]} * (6 - l)) / 5.0);
    }
  }
}

void write_output_table(CaseState& c, bool has_numerator) {
  form_ratios(c, has_numerator);
  resample(c);
  std::vector<recio::Item> items(c.OUT.begin(), c.OUT.end());
  recio::write_formatted(kOutputUnit, "(8F10.8)", items);
}

}  // namespace driver
