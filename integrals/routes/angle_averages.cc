#include "integrals/routes/angle_averages.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "integrals/routes/angle.h"
#include "integrals/routes/fast_route.h"
#include "integrals/routes/polar_rule.h"
#include "integrals/rules/error_budget.h"
#include "integrals/rules/underflow.h"

namespace integrals {

namespace {

Averages combine_estimates(const RegionAverages& r) {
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
  // Without a ring its averages are NaN and count for nothing; with one, a
  // ratio of 0 by 0 must not hide that both missed.
  if (!std::isnan(r.ring_both.value) || !std::isnan(r.ring_only.value)) {
    a.error = std::max({a.error, r.ring_both.relative_error(),
                        r.ring_only.relative_error(), kovren_error});
  }
  return a;
}

}  // namespace

std::array<double, 4> rounding_floors(const Geometry& g) {
  constexpr double kEps = std::numeric_limits<double>::epsilon();
  const double inner = 2 * g.sts * g.r1;
  const double crossing = 2 * g.stc * std::sqrt((g.r2 - g.r1) * (g.r2 + g.r1));
  const double ring = 2 * g.stc * g.r2;
  return {kEps * (1.0 + inner + crossing), kEps * (1.0 + inner),
          kEps * (1.0 + inner + ring), kEps * (1.0 + ring)};
}

Averages combine(const Geometry& g, RegionAverages r) {
  const std::array<double, 4> floor = rounding_floors(g);
  Estimate* estimates[] = {&r.inner_both, &r.inner_only, &r.ring_both,
                           &r.ring_only};
  // Every path to a point of the inner circle crosses the ring twice.
  const double least[] = {2 * g.stc * (g.r2 - g.r1), 0.0, 0.0, 0.0};
  for (std::size_t k = 0; k < 4; ++k) {
    estimates[k]->error += floor[k] * std::fabs(estimates[k]->value);
    // An average of 0 is rules that missed the thin layer where the paths
    // are short, unless every path lies below the least double.
    if (estimates[k]->value == 0.0 && least[k] < kVanishingExponent) {
      estimates[k]->error = std::numeric_limits<double>::infinity();
    }
  }
  return combine_estimates(r);
}

namespace {

Averages averages_at(const Geometry& g, Angle angle, double angle_deg,
                     double rtol) {
  // Each of the four to its share, so that the ratio of two of them meets
  // rtol too, less the rounding that no rule removes.
  const std::array<double, 4> floors = rounding_floors(g);
  const double floor = *std::max_element(floors.begin(), floors.end());
  const double part_rtol =
      std::max(rtol * kAverageShare - floor, rtol * kLeastAverageShare);
  RegionAverages r = fast_averages(g, angle, part_rtol);
  // The plain route where the fast one stopped short.
  if (!r.inner_both.within(part_rtol) || !r.inner_only.within(part_rtol)) {
    const auto inner = polar_inner_averages(g, angle.psi, part_rtol);
    r.inner_both = inner[0];
    r.inner_only = inner[1];
  }
  if (g.r2 > g.r1 &&
      (!r.ring_both.within(part_rtol) || !r.ring_only.within(part_rtol))) {
    const auto ring = polar_ring_averages(g, angle.psi, part_rtol);
    r.ring_both = ring[0];
    r.ring_only = ring[1];
  }
  const Averages a = combine(g, r);
  if (!(a.error <= rtol)) throw NotConverged(angle_deg, a.error, rtol);
  return a;
}

}  // namespace

Averages angle_averages(const Geometry& g, double angle_deg, double rtol) {
  return averages_at(g, reduced_angle(angle_deg), angle_deg, rtol);
}

Averages angle_averages(const Geometry& g, Angle angle, double rtol) {
  return averages_at(g, angle, angle_degrees(angle), rtol);
}

}  // namespace integrals
