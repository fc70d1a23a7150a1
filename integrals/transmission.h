// Converged averages of the transmission of broken paths in the plane
// geometry of two concentric circles: an inner disc of radius r1 with
// attenuation coefficient sts inside an outer circle of radius r2 >= r1, the
// ring between them with coefficient stc. A path comes in along a straight
// line from the outer circle to a point p and leaves from p along a second
// line, turned by the angle psi, to the outer circle; with p uniform over a
// region, the averaged transmission is a function of psi alone.
#ifndef INTEGRALS_TRANSMISSION_H_
#define INTEGRALS_TRANSMISSION_H_

#include <span>
#include <vector>

#include "integrals/argument_checks.h"
#include "integrals/routes/averages.h"

namespace integrals {

// The averages at each angle (degrees, any real), each to the relative
// accuracy `rtol`. The arguments must pass their checks (argument_checks.h;
// std::invalid_argument otherwise). `threads` == 0 uses every core; the
// values do not depend on the number of threads.
std::vector<Averages> transmission(const Geometry& g,
                                   std::span<const double> angles_deg,
                                   double rtol = kDefaultRtol,
                                   unsigned threads = 0);

}  // namespace integrals

#endif  // INTEGRALS_TRANSMISSION_H_
