// Test-only: whether two converged values agree as their error estimates
// say they must.
#ifndef INTEGRALS_TESTING_AGREEMENT_H_
#define INTEGRALS_TESTING_AGREEMENT_H_

#include <cmath>
#include <limits>

#include "gtest/gtest.h"

namespace integrals::reference {

// a and b, each with its estimated relative error, lie within the sum of
// the two errors of each other (and a few roundings of the comparison).
inline ::testing::AssertionResult within_errors(double a, double a_error,
                                                double b, double b_error) {
  const double scale = std::fmax(std::fabs(a), std::fabs(b));
  const double allowed =
      (a_error + b_error + 8 * std::numeric_limits<double>::epsilon()) * scale;
  if (std::fabs(a - b) <= allowed) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << a << " (error " << a_error << ") and " << b << " (error " << b_error
         << ") differ by " << std::fabs(a - b) / scale << " relative";
}

}  // namespace integrals::reference

#endif  // INTEGRALS_TESTING_AGREEMENT_H_
