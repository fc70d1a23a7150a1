// The math routines of the models, in double precision, each checking its
// argument and result and classifying its own faults: a fault inside a
// routine is the routine's DOMAIN, SING, OVERFLOW or TLOSS failure (M6201,
// M6202, M6203, M6205), never a floating-point error of the environment.
// UNDERFLOW and PLOSS are silent: the routine's default result is returned.
//
// The test of each routine is one comparison inline, on the way through; the
// classification and the report of a fault are out of line.
#ifndef NUMERIC_CHECKED_MATH_H_
#define NUMERIC_CHECKED_MATH_H_

#include <cfloat>
#include <cmath>

namespace numeric {

namespace math_faults {
[[noreturn]] void fail_sqrt();
[[noreturn]] void fail_asin();
[[noreturn]] void fail_exp(double result);  // NaN: DOMAIN; else OVERFLOW
[[noreturn]] void fail_sin();
[[noreturn]] void fail_cos();
// Beyond this magnitude an argument of sine or cosine has no bits left below
// its period.
inline constexpr double kTotalLoss = 0x1p63;
}  // namespace math_faults

// DOMAIN below zero; sqrt(-0) is -0, NaN fails with the negatives.
inline double checked_sqrt(double x) {
  if (!(x >= 0.0)) [[unlikely]]
    math_faults::fail_sqrt();
  return std::sqrt(x);
}

// DOMAIN outside -1..1.
inline double checked_asin(double x) {
  if (!(x >= -1.0 && x <= 1.0)) [[unlikely]]
    math_faults::fail_asin();
  return std::asin(x);
}

// OVERFLOW beyond the double range; underflow is silent (a denormal or zero).
inline double checked_exp(double x) {
  const double result = std::exp(x);
  if (!(result <= DBL_MAX)) [[unlikely]]
    math_faults::fail_exp(result);
  return result;
}

// TLOSS for |x| >= 2^63.
inline double checked_sin(double x) {
  if (!(std::fabs(x) < math_faults::kTotalLoss)) [[unlikely]] {
    math_faults::fail_sin();
  }
  return std::sin(x);
}

// TLOSS for |x| >= 2^63.
inline double checked_cos(double x) {
  if (!(std::fabs(x) < math_faults::kTotalLoss)) [[unlikely]] {
    math_faults::fail_cos();
  }
  return std::cos(x);
}

double checked_pow(double x, double y);  // "**": DOMAIN, SING, OVERFLOW

// The same routines without their checks, for an evaluation that checks its
// results afterwards and reruns through the checked routines when one is
// off (the root of a negative number is NaN, an exponential beyond the
// double range +inf), or that knows its arguments cannot fail (a sine's
// total loss leaves no mark in its result).
inline double unchecked_sqrt(double x) { return std::sqrt(x); }
inline double unchecked_exp(double x) { return std::exp(x); }
inline double unchecked_sin(double x) { return std::sin(x); }

}  // namespace numeric

#endif  // NUMERIC_CHECKED_MATH_H_
