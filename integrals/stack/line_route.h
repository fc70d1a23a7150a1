// The line route over one layer: the integral over the incoming lines'
// distance u (panels between the breaks of u_breaks.h) of the integral
// along each line over the layer's points on it. Along a line the
// transmission is the product of the incoming line's factor, exponential
// in the position s, and the outgoing line's, analytic in s but where the
// outgoing line is tangent to an inner circle: the line is cut there into
// panels whose ends are made smooth (end_map.h) and, in strong media,
// graded toward the thin layer next to each end where the paths are short
// (panel_rule.h). Both rules raise their order until the changes settle.
#ifndef INTEGRALS_STACK_LINE_ROUTE_H_
#define INTEGRALS_STACK_LINE_ROUTE_H_

#include <cstddef>

#include "integrals/routes/angle.h"
#include "integrals/rules/estimate.h"
#include "integrals/stack/stack.h"

namespace integrals {

struct LayerIntegral {
  Estimate integral;  // of the transmission over the layer's points in the
                      // band
  Estimate area;      // of those points
};

// Layer k at the angle, the integral to the relative accuracy rtol where the
// rules' largest orders allow; the area to far better. Where the band
// misses the layer both are 0.
LayerIntegral line_integral(const Stack& s, std::size_t k, Angle a,
                            double rtol);

}  // namespace integrals

#endif  // INTEGRALS_STACK_LINE_ROUTE_H_
