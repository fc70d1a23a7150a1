// The averages of the layers of a stack at many angles from Chebyshev
// interpolants in the angle: one per layer and segment on which its average
// is analytic (curve/layer_segments.h), where the segment holds enough of
// the angles for its nodes to cost less than the angles one by one.
#ifndef INTEGRALS_LAYER_INTERPOLATION_H_
#define INTEGRALS_LAYER_INTERPOLATION_H_

#include <optional>
#include <span>
#include <vector>

#include "integrals/rules/estimate.h"
#include "integrals/stack_request.h"

namespace integrals {

// out[i][k]: the average of layer k at angle i (degrees, any real) where
// its interpolant reached rtol, its error the interpolant's own bound and
// the nodes' errors as the interpolation carries them there; empty
// elsewhere, for the angle's own evaluation. The request, angles and rtol
// must pass their checks (argument_checks.h). The values depend on the
// angles only, not on the number of threads.
std::vector<std::vector<std::optional<Estimate>>> interpolate_layers(
    const StackRequest& request, std::span<const double> angles_deg,
    double rtol, unsigned threads);

}  // namespace integrals

#endif  // INTEGRALS_LAYER_INTERPOLATION_H_
