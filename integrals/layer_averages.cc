/*
 * Checks the request, rtol and the angles, throwing std::invalid_argument with the first problem
 * found, then takes from interpolate_layers the per-layer averages an interpolant gave at each
 * angle. Each angle's row is then built in parallel by row_at, which rebuilds the stack at that
 * angle and evaluates only the layers left empty. row_at throws NotConverged where a non-NaN
 * average misses rtol and keeps the largest relative error of the row.
 */
#include "integrals/layer_averages.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "integrals/argument_checks.h"
#include "integrals/curve/parallel_for.h"
#include "integrals/layer_angle.h"
#include "integrals/layer_interpolation.h"
#include "integrals/routes/averages.h"

namespace integrals {

namespace {

// The row at one angle: the averages that an interpolant gave (`known`),
// the others evaluated at the angle itself.
LayerRow row_at(const StackRequest& r, double angle_deg, double rtol,
                const std::vector<std::optional<Estimate>>& known) {
  // stack_at throws NotConverged where the stack lies out of reach; known must hold one entry per
  // layer of it.
  const Stack s = stack_at(r, angle_deg);
  const Angle a = reduced_angle(angle_deg);
  LayerRow row;
  for (std::size_t k = 0; k < s.layers(); ++k) {
    const Estimate e =
        known[k] ? *known[k] : layer_average(s, k, a, rtol, angle_deg);
    // A NaN average, where the beam misses the layer, passes unchecked and is kept out of the
    // row's error.
    if (!(e.error <= rtol * std::fabs(e.value)) && !std::isnan(e.value)) {
      // Every transmission is positive: a sum of zeros is one of paths
      // that all underflowed.
      if (e.value == 0.0) {
        throw layer_out_of_reach(k, angle_deg,
                                 "every path to it that the rules sampled is "
                                 "attenuated beyond the range of double "
                                 "precision");
      }
      throw NotConverged(angle_deg, e.relative_error(), rtol,
                         "layer " + std::to_string(k + 1));
    }
    row.average.push_back(e.value);
    if (!std::isnan(e.value)) {
      row.error = std::max(row.error, e.relative_error());
    }
  }
  return row;
}

}  // namespace

std::vector<LayerRow> layer_averages(const StackRequest& request,
                                     std::span<const double> angles_deg,
                                     double rtol, unsigned threads) {
  for (const std::string& p : {stack_problem(request), rtol_problem(rtol),
                               angles_problem(angles_deg)}) {
    if (!p.empty()) throw std::invalid_argument(p);
  }
  const std::vector<std::vector<std::optional<Estimate>>> known =
      interpolate_layers(request, angles_deg, rtol, threads);
  std::vector<LayerRow> rows(angles_deg.size());
  // Each call writes only rows[i] and reads known[i], so the rows need no lock.
  parallel_for_each(angles_deg.size(), threads, [&](std::size_t i) {
    rows[i] = row_at(request, angles_deg[i], rtol, known[i]);
  });
  return rows;
}

}  // namespace integrals
