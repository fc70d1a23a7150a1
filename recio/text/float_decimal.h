// The decimal digits of a single-precision value, as the fixed-point field
// starts from them: the exact decimal value rounded to 17 significant digits.
#ifndef RECIO_TEXT_FLOAT_DECIMAL_H_
#define RECIO_TEXT_FLOAT_DECIMAL_H_

#include <string_view>

namespace recio {

// |x| = 0.g1 g2 ... gk * 10^e with g1 not zero and no trailing zero digit;
// zero is the single digit 0 with e = 0 and no sign.
struct Decimal17 {
  static constexpr int kMaxDigits = 17;
  char digits[kMaxDigits] = {'0'};  // '0'..'9', g1 first
  int count = 1;                    // k
  int e = 0;
  bool negative = false;

  bool is_zero() const { return digits[0] == '0'; }
  std::string_view view() const {
    return {digits, static_cast<unsigned>(count)};
  }
};

// The exact decimal value of x (found in integer arithmetic) rounded to 17
// significant digits by the 18th digit alone: 5 or more rounds up, whatever
// follows it. Negative zero gives zero without a sign. x must be finite.
Decimal17 decimal17(float x);

// The rounding step of decimal17 on its own: `exact` holds the significant
// digits 0.g1 g2 ... of a non-zero value (g1 not zero) scaled by 10^e.
Decimal17 round_to_17(std::string_view exact, int e, bool negative);

}  // namespace recio

#endif  // RECIO_TEXT_FLOAT_DECIMAL_H_
