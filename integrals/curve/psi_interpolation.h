// The averages at many angles from Chebyshev interpolants in the angle: the
// discs' integrals (fast_route.h) from one over all the angles, the ring's
// corrections from one per segment of analyticity (psi_segments.h), where a
// segment holds enough of the angles for its nodes to cost less than the
// angles one by one.
#ifndef INTEGRALS_CURVE_PSI_INTERPOLATION_H_
#define INTEGRALS_CURVE_PSI_INTERPOLATION_H_

#include <optional>
#include <span>
#include <vector>

#include "integrals/routes/angle.h"
#include "integrals/routes/averages.h"
#include "integrals/routes/fast_route.h"

namespace integrals {

// Sets out[i] for each angle whose segment's interpolant reaches rtol, its
// error estimated from the interpolant's highest Chebyshev coefficients and
// the errors of the nodes; leaves the others empty, for direct evaluation.
// The corrections at the angles of a segment whose interpolant gave up are
// evaluated one by one with `left_rules`. `g` in units of r1;
// out.size() == angles.size(). The values depend on the angles only, not on
// the number of threads.
void interpolate_averages(const Geometry& g, std::span<const Angle> angles,
                          double rtol, unsigned threads, ChordRules left_rules,
                          std::vector<std::optional<Averages>>& out);

}  // namespace integrals

#endif  // INTEGRALS_CURVE_PSI_INTERPOLATION_H_
