// The average of one layer of a stack (stack_request.h) at one angle: the
// stack in units of its outer radius, the line route (stack/line_route.h)
// and the polar route where that stops short, their quotient of the
// layer's integral and its area within the rounding of the path lengths.
#ifndef INTEGRALS_LAYER_ANGLE_H_
#define INTEGRALS_LAYER_ANGLE_H_

#include <cstddef>
#include <string>

#include "integrals/routes/angle.h"
#include "integrals/routes/averages.h"
#include "integrals/rules/estimate.h"
#include "integrals/stack/stack.h"
#include "integrals/stack_request.h"

namespace integrals {

// Whether a path turned by angle_deg turns clockwise: between 180 and 360
// degrees, modulo 360.
bool turns_clockwise(double angle_deg);

// The request's stack for a path turned by angle_deg, in units of its
// outer radius, mirrored past 180 degrees (the band's reflection turns the
// path the other way). Throws NotConverged (routes/averages.h) where it lies
// out of reach of every rule.
Stack stack_at(const StackRequest& r, double angle_deg);

// The average of layer k (0 at the centre) of a stack from stack_at() at
// the angle (angle_deg the same, for messages), its error estimated, to
// rtol where the work limit allows; NaN where the beam misses the layer.
// Throws NotConverged where every path to it is too strongly attenuated for
// double precision.
Estimate layer_average(const Stack& s, std::size_t k, Angle a, double rtol,
                       double angle_deg);

// The failure of layer k (0 at the centre) at the angle, out of reach for
// the reason `why`.
NotConverged layer_out_of_reach(std::size_t k, double angle_deg,
                                const std::string& why);

// The same from the request, which must pass its checks
// (argument_checks.h).
Estimate layer_average_at(const StackRequest& request, std::size_t k,
                          double angle_deg, double rtol);

}  // namespace integrals

#endif  // INTEGRALS_LAYER_ANGLE_H_
