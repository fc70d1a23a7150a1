// The averages at one angle, from the routes of the integrals, with the
// accuracy they reached checked.
#ifndef INTEGRALS_ANGLE_AVERAGES_H_
#define INTEGRALS_ANGLE_AVERAGES_H_

#include "integrals/estimate.h"
#include "integrals/transmission.h"

namespace integrals {

// The angle in radians in [0, pi] with the same averages as `angle_deg`: they
// are even in the angle and have period 360 degrees.
double reduced_angle(double angle_deg);

// The six values and their largest relative error, from the four estimates.
Averages combine(const RegionAverages& r);

// The averages at `angle_deg` to the relative accuracy rtol; throws
// NotConverged when the work limit comes first.
Averages angle_averages(const Geometry& g, double angle_deg, double rtol);

}  // namespace integrals

#endif  // INTEGRALS_ANGLE_AVERAGES_H_
