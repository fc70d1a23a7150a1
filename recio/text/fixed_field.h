// The fixed-point field Fw.d of a single-precision value.
//
// The value's exact decimal is rounded to 17 significant digits (the 18th
// digit alone decides) and then to the digits the field shows: d places
// after the point, but never more than 7 significant digits, the places
// beyond them written as 0. That second rounding, too, looks only at the
// first digit dropped: 5 or more rounds up, so ties go away from zero
// (0.125 in F7.2 is "    .13", -0.125 "   -.13"). A carry out of the first
// digit adds a place (9.99996 in F7.4 is "10.0000"). A value that rounds to
// zero is written without a sign. There is no 0 before the point. A text
// longer than w is replaced by w asterisks; a shorter one is right-justified.
//
// Examples (1/3 and 2/3 being the floats nearest to them):
//   value    F7.4       F10.8
//   0.5      "  .5000"  " .50000000"
//   -0.5     " -.5000"  "-.50000000"
//   1.0      " 1.0000"  "1.00000000"
//   12.5     "12.5000"  "**********"
//   1/3      "  .3333"  " .33333330"
//   2/3      "  .6667"  " .66666670"
//   -1e-5    "  .0000"  "-.00001000"
//   -5e-9    "  .0000"  " .00000000"
//   100      "*******"  "**********"
#ifndef RECIO_TEXT_FIXED_FIELD_H_
#define RECIO_TEXT_FIXED_FIELD_H_

#include <string>

#include "recio/text/float_decimal.h"

namespace recio {

// The w characters of x written as Fw.d; w >= 0 and d >= 0. x must be
// finite: the arithmetic that would make anything else fails first.
std::string fixed_field(float x, int w, int d);

// The same from x's 17 significant digits (decimal17 in
// recio/text/float_decimal.h).
std::string fixed_field(const Decimal17& digits, int w, int d);

}  // namespace recio

#endif  // RECIO_TEXT_FIXED_FIELD_H_
