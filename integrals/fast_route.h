// The fast route to the averages: the inner disc on the rectangle of the
// line distances (disc_rule.h), the ring as the outer disc less the inner one,
// both in the ring's medium, plus the corrections for lines that cross the
// inner disc (chord_rule.h).
#ifndef INTEGRALS_FAST_ROUTE_H_
#define INTEGRALS_FAST_ROUTE_H_

#include "integrals/angle.h"
#include "integrals/averages.h"
#include "integrals/estimate.h"

namespace integrals {

// The four averages with their error estimates. A value the work limit kept
// from rtol carries a larger error: a very thin ring loses its digits to the
// difference of the two discs, a very strong medium needs more than the
// rules' largest orders. With r2 == r1 the ring averages are NaN.
RegionAverages fast_averages(const Geometry& g, Angle angle, double rtol);

}  // namespace integrals

#endif  // INTEGRALS_FAST_ROUTE_H_
