/*
 * Builds the message of NotConverged: the requested accuracy, the angle to twelve significant
 * digits, an optional part in parentheses, and the reached error printed with just enough digits
 * to tell it from the request. The other constructor keeps the caller's reason and records an
 * infinite reached error.
 */
#include "integrals/routes/averages.h"

#include <cstdio>
#include <limits>
#include <string>

namespace integrals {
namespace {

// x with the fewest significant digits, two at least, that tell it from
// `other` ("1.02e-09" beside "1e-09").
std::string distinct_text(double x, double other) {
  char a[40], b[40];
  // Stops at the first digit count whose texts differ: 1.02e-09 beside 1e-09 reads "1e-09" at two
  // digits and "1.02e-09" at three. Texts equal through sixteen digits leave the sixteen-digit
  // form.
  for (int digits = 2; digits < 17; ++digits) {
    std::snprintf(a, sizeof a, "%.*g", digits, x);
    std::snprintf(b, sizeof b, "%.*g", digits, other);
    if (std::string(a) != b) break;
  }
  return a;
}

std::string not_converged_text(double angle_deg, double reached, double rtol,
                               const std::string& part) {
  char angle[40], requested[40];
  std::snprintf(angle, sizeof angle, "%.12g", angle_deg);
  std::snprintf(requested, sizeof requested, "%g", rtol);
  return std::string("the requested accuracy ") + requested +
         " is out of reach at angle " + angle + part +
         ": the best relative error reached is " + distinct_text(reached, rtol);
}

}  // namespace

NotConverged::NotConverged(double angle_deg, double reached, double rtol,
                           const std::string& part)
    : std::runtime_error(not_converged_text(
          angle_deg, reached, rtol, part.empty() ? "" : " (" + part + ")")),
      angle_deg_(angle_deg),
      reached_(reached) {}

NotConverged::NotConverged(double angle_deg, const std::string& why)
    : std::runtime_error(why),
      angle_deg_(angle_deg),
      reached_(std::numeric_limits<double>::infinity()) {}

}  // namespace integrals
