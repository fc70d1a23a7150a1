/*
 * Sets rounding to nearest and turns the environment's three failure kinds into run-ending recio
 * reports.
 */
#include "numeric/fp_environment.h"

#include <cfenv>

#include "recio/termination.h"

namespace numeric {

void init_floating_point() { std::fesetround(FE_TONEAREST); }

void fail_invalid() { recio::fail_math(recio::kInvalidOperation); }

void fail_divide_by_zero() { recio::fail_math(recio::kDivideByZero); }

void fail_overflow() { recio::fail_math(recio::kOverflow); }

}  // namespace numeric
