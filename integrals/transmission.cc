#include "integrals/transmission.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "integrals/curve/parallel_for.h"
#include "integrals/curve/psi_interpolation.h"
#include "integrals/routes/angle_averages.h"
#include "integrals/rules/error_budget.h"
#include "integrals/two_layer_stacks.h"

namespace integrals {

namespace {

// The four averages as those of the layers of stacks, whose rules grade
// toward the thin layers of strong media where the two-layer rules miss the
// paths that get through. `first` is the two-layer rules' failure, thrown
// again where the stacks do no better.
Averages averages_from_stacks(const Geometry& g, double angle_deg, double rtol,
                              const NotConverged& first) {
  // The failure to report: the stacks' where they came closer.
  const auto failure = [&](double reached) {
    return reached < first.reached() ? NotConverged(angle_deg, reached, rtol)
                                     : first;
  };
  Averages a;
  try {
    // Each to its share, so that their ratio meets rtol.
    a = averages_of(stack_averages(g, angle_deg, rtol * kAverageShare));
  } catch (const NotConverged& e) {
    // A stack out of reach for a stated reason: the reason names what is.
    if (!std::isfinite(e.reached())) throw;
    throw failure(e.reached());
  }
  if (!(a.error <= rtol)) throw failure(a.error);
  return a;
}

Averages averages_at(const Geometry& g, double angle_deg, double rtol) {
  if (stacks_first(g)) {
    try {
      const Averages a =
          averages_of(stack_averages(g, angle_deg, rtol * kAverageShare));
      if (a.error <= rtol) return a;
    } catch (const NotConverged&) {
      // The two-layer rules may still get there.
    }
  }
  try {
    return angle_averages(g, angle_deg, rtol);
  } catch (const NotConverged& first) {
    return averages_from_stacks(g, angle_deg, rtol, first);
  }
}

// The angles the interpolants left out, each on its own.
void evaluate_rest(const Geometry& g, std::span<const double> angles_deg,
                   double rtol, unsigned threads,
                   std::vector<std::optional<Averages>>& out) {
  std::vector<std::size_t> rest;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (!out[i]) rest.push_back(i);
  }
  parallel_for_each(rest.size(), threads, [&](std::size_t k) {
    out[rest[k]] = averages_at(g, angles_deg[rest[k]], rtol);
  });
}

}  // namespace

std::vector<Averages> transmission(const Geometry& g,
                                   std::span<const double> angles_deg,
                                   double rtol, unsigned threads) {
  for (const std::string& p :
       {geometry_problem(g), rtol_problem(rtol), angles_problem(angles_deg)}) {
    if (!p.empty()) throw std::invalid_argument(p);
  }
  // The averages are those of the geometry measured in units of r1: only the
  // optical sizes sts r1, stc r1 and the ratio r2 / r1 enter. So no radius
  // is squared out of the range of double precision.
  const Geometry unit{1.0, g.r2 / g.r1, g.sts * g.r1, g.stc * g.r1};
  std::vector<Angle> reduced;
  for (double a : angles_deg) reduced.push_back(reduced_angle(a));
  std::vector<std::optional<Averages>> values(angles_deg.size());
  // The angles left by the two-layer interpolants of a thin ring go to the
  // stacks' interpolants, not to the chord rule one by one.
  interpolate_averages(
      unit, reduced, rtol, threads,
      stacks_take_thin_ring(unit) ? ChordRules::kLineOnly : ChordRules::kBoth,
      values);
  if (unit.r2 > unit.r1) {
    interpolate_from_stacks(unit, reduced, rtol, threads, values);
  }
  evaluate_rest(unit, angles_deg, rtol, threads, values);
  std::vector<Averages> out;
  out.reserve(values.size());
  for (const std::optional<Averages>& v : values) out.push_back(*v);
  return out;
}

}  // namespace integrals
