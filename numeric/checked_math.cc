#include "numeric/checked_math.h"

#include <cmath>

#include "recio/termination.h"

namespace numeric {

using recio::fail_math;

namespace math_faults {

void fail_sqrt() { fail_math(recio::kSqrtDomain); }

void fail_asin() { fail_math(recio::kAsinDomain); }

void fail_exp(double result) {
  if (std::isnan(result)) fail_math(recio::kExpDomain);
  fail_math(recio::kExpOverflow);
}

void fail_sin() { fail_math(recio::kSinTotalLoss); }

void fail_cos() { fail_math(recio::kCosTotalLoss); }

}  // namespace math_faults

// A negative base with an exponent that is not an integer (a NaN result) is
// DOMAIN, a zero base with a negative exponent the pole SING, any other
// infinite result OVERFLOW.
double checked_pow(double x, double y) {
  double result = std::pow(x, y);
  if (!std::isfinite(result)) [[unlikely]] {
    if (std::isnan(result)) fail_math(recio::kPowDomain);
    if (x == 0.0) fail_math(recio::kPowSingularity);
    fail_math(recio::kPowOverflow);
  }
  return result;
}

}  // namespace numeric
