// The floating-point environment of the programs, obtained by checks after
// each operation that can fault rather than by hardware traps: the checks
// give the same failures on every build, under sanitizers and inside a fuzz
// harness.
//
// Numeric conventions of the models and the driver:
//  - every named real is a float; `to_single` is the one way a double result
//    becomes a float, and it is where a value too large is met (M6104);
//  - expressions between stores are evaluated in double from the stored
//    floats, in the order the formula is written;
//  - divisions whose divisor can be zero go through `divide`;
//  - conversions of reals to integers go through `integer_part` or `nint`.
// Underflow and inexact results are silent.
#ifndef NUMERIC_FP_ENVIRONMENT_H_
#define NUMERIC_FP_ENVIRONMENT_H_

#include <cfloat>
#include <cmath>
#include <cstdint>

static_assert(FLT_EVAL_METHOD == 0,
              "doubles must be evaluated as doubles, floats stored as floats");

namespace numeric {

// Sets rounding to nearest. Called once at start-up, before the run
// (apps/program_entry.cc, memory_run/memory_run.cc).
void init_floating_point();

// Failures of the environment. Each ends the run with the report
// "floating-point error: invalid" (M6101), "... divide by zero" (M6103) or
// "... overflow" (M6104).
[[noreturn]] void fail_invalid();
[[noreturn]] void fail_divide_by_zero();
[[noreturn]] void fail_overflow();

// Stores a double result in single precision, rounded to nearest. A result
// beyond the largest finite float after rounding is an overflow.
inline float to_single(double x) {
  float s = static_cast<float>(x);
  if (!std::isfinite(s)) [[unlikely]] {
    if (std::isnan(x)) fail_invalid();
    fail_overflow();
  }
  return s;
}

// a/b in double. A zero divisor is a division by zero, or an invalid
// operation when the dividend is zero too.
inline double divide(double a, double b) {
  if (b == 0.0) [[unlikely]] {
    if (a == 0.0 || std::isnan(a)) fail_invalid();
    fail_divide_by_zero();
  }
  return a / b;
}

// The integer part of a real: truncation toward zero to a 64-bit integer, of
// which the low 32 bits are the result. Outside the 64-bit range the
// conversion is an invalid operation.
inline std::int32_t integer_part(double x) {
  if (!(x >= -0x1p63 && x < 0x1p63)) [[unlikely]]
    fail_invalid();
  auto wide = static_cast<std::int64_t>(x);
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

// NINT: rounds half away from zero, the sum x +/- 0.5 formed in double.
inline std::int32_t nint(double x) {
  return integer_part(x >= 0.0 ? x + 0.5 : x - 0.5);
}

}  // namespace numeric

#endif  // NUMERIC_FP_ENVIRONMENT_H_
