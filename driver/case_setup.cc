#include "driver/case_setup.h"

#include <cstdint>

#include "numeric/checked_math.h"
#include "numeric/fp_environment.h"

namespace driver {

using numeric::divide;
using numeric::nint;
using numeric::to_single;

void set_up_case(CaseState& c) {
  // One unit in the last place below the float nearest to pi (0x40490FDA):
  // every angle of both programs is built on this value.
  c.PI = 3.1415925f;
  // The quotients go on unrounded; 0.1 enters as its single-precision value.
  c.N1 = nint(divide(double{c.R1}, double{c.DELTA}) + double{0.1f});
  c.N2 = nint(divide(double{c.R2}, double{c.DELTA}) + double{0.1f});
  c.RR2 =
      to_single(numeric::checked_pow(divide(double{c.R2}, double{c.R1}), 2.0));
  c.R1SQ = to_single(numeric::checked_pow(double{c.R1}, 2.0));
  // N1*N1 is a 32-bit product: it wraps for N1 beyond 46340.
  auto M = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.N1) *
                                     static_cast<std::uint32_t>(c.N1));
  c.CW = to_single(divide(2.0, 3.0 * M));
  c.ADIV = to_single(c.NDIV * 36.0);
  // TET1 was rounded to single before TET0 is taken from it again.
  c.NTH = nint(((double{c.TET1} - double{c.TET0}) / 10.0) * c.NDIV);
}

float grid_half_angle(const CaseState& c, int I) {
  return to_single((static_cast<double>(I - 1) * double{c.PI}) /
                       double{c.ADIV} +
                   (double{c.TET0} * double{c.PI}) / 360.0);
}

}  // namespace driver
