// The averages at one angle, from the routes of the integrals, with the
// accuracy they reached checked.
#ifndef INTEGRALS_ROUTES_ANGLE_AVERAGES_H_
#define INTEGRALS_ROUTES_ANGLE_AVERAGES_H_

#include <array>

#include "integrals/routes/angle.h"
#include "integrals/routes/averages.h"
#include "integrals/rules/estimate.h"

namespace integrals {

// The six values and their largest relative error, from the four estimates
// and the rounding that no rule removes (rounding_floors).
Averages combine(const Geometry& g, RegionAverages r);

// The relative rounding error of each average, however fine the rule, in
// the order inner_both, inner_only, ring_both, ring_only: path lengths come
// from differences of lengths the size of the radii, good to about epsilon
// times those, and the exponential turns an error d in the exponent into a
// relative error d. So epsilon times the largest exponent of the average's
// own media: the coefficients times the diameters, and for a point of the
// inner disc the ring's coefficient times the longest part of a line in the
// ring, sqrt(r2^2 - r1^2).
std::array<double, 4> rounding_floors(const Geometry& g);

// The averages at `angle_deg` to the relative accuracy rtol; throws
// NotConverged when the work limit comes first.
Averages angle_averages(const Geometry& g, double angle_deg, double rtol);

// The same at a reduced angle; a failure names the angle in degrees.
Averages angle_averages(const Geometry& g, Angle angle, double rtol);

}  // namespace integrals

#endif  // INTEGRALS_ROUTES_ANGLE_AVERAGES_H_
