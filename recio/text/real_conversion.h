// The conversion of one free-form token to a single-precision value.
#ifndef RECIO_TEXT_REAL_CONVERSION_H_
#define RECIO_TEXT_REAL_CONVERSION_H_

#include <string_view>

#include "recio/text/read_status.h"

namespace recio {

// Converts `token`, which must be a real constant as a whole:
//   [sign] digits [. [digits]] | [sign] . digits      (at least one digit)
//   then optionally an exponent: E, e, D or d, an optional sign and digits;
//   or a sign directly followed by digits ("1.5-3" is 1.5e-3).
// Only the first 25 significant digits make the value; later ones count for
// the magnitude only. The value is rounded to the nearest double and that
// double to the nearest float: two roundings, as the programs have always
// read their input, which differs from one decimal-to-float rounding when
// the double lands exactly halfway between two floats.
//
// On success sets `value` (a negative zero stays negative) and returns
// kReadOk. Otherwise `value` is untouched and the result is
//   kInvalidReal    the token is not such a constant, or has characters
//                   left over ("1..0", "E5", "1.0Q0", "1E");
//   kRealUnderflow  the digits are not all zero but the nearest double is
//                   zero (a double denormal is accepted and rounds on);
//   kRealOverflow   the double's magnitude exceeds 0x1.fffffe0000001p+127.
// Byte 26, NUL and bytes above 127 are ordinary characters: invalid here.
ReadStatus convert_real(std::string_view token, float& value);

}  // namespace recio

#endif  // RECIO_TEXT_REAL_CONVERSION_H_
