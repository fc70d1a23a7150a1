// The plain route to the averages: a product rule in polar coordinates
// around the centre. Slow, but it assumes nothing about the integrand beyond
// where its kinks lie, so it serves as the check of the fast route and as
// its fallback.
#ifndef INTEGRALS_ROUTES_POLAR_RULE_H_
#define INTEGRALS_ROUTES_POLAR_RULE_H_

#include <array>

#include "integrals/routes/averages.h"
#include "integrals/rules/estimate.h"

namespace integrals {

// The averages at the angle psi (radians, in [0, pi]), each refined by
// doubling the rule until two successive estimates agree to `rtol` or the
// work limit is reached; the error of a value that did not get there exceeds
// rtol times the value.

// Over the inner disc: inner_both, inner_only.
std::array<Estimate, 2> polar_inner_averages(const Geometry& g, double psi,
                                             double rtol);
// Over the ring, r2 > r1: ring_both, ring_only.
std::array<Estimate, 2> polar_ring_averages(const Geometry& g, double psi,
                                            double rtol);
// All four; with r2 == r1 the ring averages are NaN.
RegionAverages polar_averages(const Geometry& g, double psi, double rtol);

}  // namespace integrals

#endif  // INTEGRALS_ROUTES_POLAR_RULE_H_
