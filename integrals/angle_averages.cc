#include "integrals/angle_averages.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "integrals/polar_rule.h"

namespace integrals {

double reduced_angle(double angle_deg) {
  double a = std::fmod(std::fabs(angle_deg), 360.0);  // exact
  if (a > 180.0) a = 360.0 - a;                       // exact: a >= 360 / 2
  return a == 180.0 ? std::numbers::pi : a * (std::numbers::pi / 180.0);
}

Averages combine(const RegionAverages& r) {
  Averages a;
  a.inner_both = r.inner_both.value;
  a.inner_only = r.inner_only.value;
  a.ring_both = r.ring_both.value;
  a.ring_only = r.ring_only.value;
  a.kovret = 1.0 / a.inner_both;
  a.kovren = a.ring_both / a.ring_only;
  // A quotient's relative error is at most the sum of those of its terms.
  const double kovren_error =
      r.ring_both.relative_error() + r.ring_only.relative_error();
  a.error = std::max(
      {r.inner_both.relative_error(), r.inner_only.relative_error(), 0.0});
  if (!std::isnan(a.kovren)) {
    a.error = std::max({a.error, r.ring_both.relative_error(),
                        r.ring_only.relative_error(), kovren_error});
  }
  return a;
}

Averages angle_averages(const Geometry& g, double angle_deg, double rtol) {
  const double psi = reduced_angle(angle_deg);
  // Each of the four to half the tolerance, so that the ratio of two of them
  // meets it too.
  const Averages a = combine(polar_averages(g, psi, rtol / 2));
  if (!(a.error <= rtol)) throw NotConverged(angle_deg, a.error);
  return a;
}

}  // namespace integrals
