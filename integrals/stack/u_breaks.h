// Where the integral along the incoming line at distance u over the points
// of one layer is not analytic in u: the panels of the rule in u.
//
// Along the line the points of layer k run over one chord, or two where the
// line crosses the hole inside the layer; the transmission along them is
// analytic but where the outgoing line from a point is tangent to an inner
// circle (behind the point of contact: there the full chord of that circle
// appears on one side). So the integral changes its form in u where the
// line is tangent to a circle of the layer or inside it (u = +-radius[j],
// j <= k), and where one of those outgoing tangents meets a circle of the
// layer, or the outgoing line from a point of a circle of the layer is
// tangent to that circle itself. The beam's band limits u.
#ifndef INTEGRALS_STACK_U_BREAKS_H_
#define INTEGRALS_STACK_U_BREAKS_H_

#include <cstddef>
#include <vector>

#include "integrals/stack/stack.h"

namespace integrals {

struct UBreak {
  double u = 0.0;
  // The integral may go like a half-integer power of the distance to it
  // (false at an edge of the band that is no other break).
  bool singular = true;
  // The distance to the nearest other point where the integral, or its
  // continuation past the range, is singular: a rule needs to grade toward
  // the break where that is small.
  double room = 0.0;
};

// The breaks of layer k within the band, ascending, the first and last the
// ends of the range of u; empty where the band misses the layer.
std::vector<UBreak> u_breaks(const Stack& s, std::size_t k, Turn t);

}  // namespace integrals

#endif  // INTEGRALS_STACK_U_BREAKS_H_
