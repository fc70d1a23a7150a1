#include "recio/checked_math.h"

#include <cfloat>
#include <cmath>

#include "recio/termination.h"

namespace recio {

namespace {

// Beyond this magnitude an argument of sine or cosine has no bits left below
// its period.
constexpr double kTotalLoss = 0x1p63;

[[noreturn]] void fail_domain(const char* message) {
  fail_math("M6201", message);
}

}  // namespace

// Each routine tests the argument or the result with one comparison on the
// way through; the classification of a fault is off that path.

double checked_sqrt(double x) {
  // -0 passes (its root is -0); NaN fails with the negatives.
  if (!(x >= 0.0)) [[unlikely]] fail_domain("sqrt: DOMAIN error");
  return std::sqrt(x);
}

double checked_asin(double x) {
  if (!(x >= -1.0 && x <= 1.0)) [[unlikely]] fail_domain("asin: DOMAIN error");
  return std::asin(x);
}

// Underflow is silent: the result is a denormal or zero.
double checked_exp(double x) {
  double result = std::exp(x);
  if (!(result <= DBL_MAX)) [[unlikely]] {
    if (std::isnan(result)) fail_domain("exp: DOMAIN error");
    fail_math("M6203", "exp: OVERFLOW error");
  }
  return result;
}

double checked_sin(double x) {
  if (!(std::fabs(x) < kTotalLoss)) [[unlikely]] {
    fail_math("M6205", "sin: TLOSS error");
  }
  return std::sin(x);
}

double checked_cos(double x) {
  if (!(std::fabs(x) < kTotalLoss)) [[unlikely]] {
    fail_math("M6205", "cos: TLOSS error");
  }
  return std::cos(x);
}

// A negative base with an exponent that is not an integer (a NaN result) is
// DOMAIN, a zero base with a negative exponent the pole SING, any other
// infinite result OVERFLOW.
double checked_pow(double x, double y) {
  double result = std::pow(x, y);
  if (!std::isfinite(result)) [[unlikely]] {
    if (std::isnan(result)) fail_domain("**: DOMAIN error");
    if (x == 0.0) fail_math("M6202", "**: SING error");
    fail_math("M6203", "**: OVERFLOW error");
  }
  return result;
}

}  // namespace recio
