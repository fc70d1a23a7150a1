// Converged averages of the transmission of broken paths through any stack
// of concentric layers (stack_request.h).
#ifndef INTEGRALS_LAYER_AVERAGES_H_
#define INTEGRALS_LAYER_AVERAGES_H_

#include <span>
#include <vector>

#include "integrals/rules/estimate.h"
#include "integrals/stack_request.h"

namespace integrals {

// The averages at one angle.
struct LayerRow {
  std::vector<double> average;  // per layer
  double error = 0.0;           // the largest estimated relative error
};

// The averages at each angle (degrees, any real), each to the relative
// accuracy rtol. The request must pass stack_problem() and the angles and
// rtol their checks (argument_checks.h; std::invalid_argument otherwise);
// throws NotConverged (routes/averages.h) where the work limit comes first
// or the request lies out of reach. `threads` == 0 uses every core; the
// values do not depend on the number of threads.
std::vector<LayerRow> layer_averages(const StackRequest& request,
                                     std::span<const double> angles_deg,
                                     double rtol, unsigned threads = 0);

}  // namespace integrals

#endif  // INTEGRALS_LAYER_AVERAGES_H_
