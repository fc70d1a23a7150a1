#include "numeric/fp_environment.h"

#include <cfenv>

#include "recio/termination.h"

namespace numeric {

void init_floating_point() { std::fesetround(FE_TONEAREST); }

void fail_invalid() { recio::fail_math("M6101", "floating-point error: invalid"); }

void fail_divide_by_zero() {
  recio::fail_math("M6103", "floating-point error: divide by zero");
}

void fail_overflow() { recio::fail_math("M6104", "floating-point error: overflow"); }

}  // namespace numeric
