#include "numeric/checked_math.h"

#include <cmath>

#include "recio/termination.h"

namespace numeric {

namespace {

[[noreturn]] void fail_domain(const char* message) {
  recio::fail_math("M6201", message);
}

}  // namespace

namespace math_faults {

void fail_sqrt() { fail_domain("sqrt: DOMAIN error"); }

void fail_asin() { fail_domain("asin: DOMAIN error"); }

void fail_exp(double result) {
  if (std::isnan(result)) fail_domain("exp: DOMAIN error");
  recio::fail_math("M6203", "exp: OVERFLOW error");
}

void fail_sin() { recio::fail_math("M6205", "sin: TLOSS error"); }

void fail_cos() { recio::fail_math("M6205", "cos: TLOSS error"); }

}  // namespace math_faults

// A negative base with an exponent that is not an integer (a NaN result) is
// DOMAIN, a zero base with a negative exponent the pole SING, any other
// infinite result OVERFLOW.
double checked_pow(double x, double y) {
  double result = std::pow(x, y);
  if (!std::isfinite(result)) [[unlikely]] {
    if (std::isnan(result)) fail_domain("**: DOMAIN error");
    if (x == 0.0) recio::fail_math("M6202", "**: SING error");
    recio::fail_math("M6203", "**: OVERFLOW error");
  }
  return result;
}

}  // namespace numeric
