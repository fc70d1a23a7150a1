// Where the corrections for lines that cross the inner disc (chord_rule.h)
// are not smooth in w, the angle of the incoming line's distance
// u = r1 sin w from the centre, w in [-pi/2, pi/2]; cos_psi = cos(angle.psi).
#ifndef INTEGRALS_ROUTES_CHORD_BREAKS_H_
#define INTEGRALS_ROUTES_CHORD_BREAKS_H_

#include <array>
#include <vector>

#include "integrals/routes/angle.h"

namespace integrals {

// The data of both chord rules at one angle: the radii, the ring's
// coefficient, the excess kappa[m] of each inner medium over it, and the
// angle's cosine and sine, the sine from whichever of psi and pi - psi is
// the smaller.
struct ChordSetting {
  double r1, r2, stc;
  std::array<double, 2> kappa;
  double cos_psi, sin_psi;
  double ring_area;  // r2^2 - r1^2
  Angle angle;
};

ChordSetting chord_setting(double r1, double r2, double stc,
                           std::array<double, 2> kappa, Angle angle);

// The w* at which the outgoing line from the chord's outer end (p on the
// outer circle) touches the outer circle, NaN where there is none.
double corner_w(double r1, double r2, double cos_psi);

// -pi/2, pi/2 and, in ascending order between them: w*, where the outgoing
// line from the chord's inner end touches the inner circle (w = pi/2 - psi),
// and where that from its outer end touches the inner circle.
std::vector<double> chord_breaks(double r1, double r2, double cos_psi, Angle a);

}  // namespace integrals

#endif  // INTEGRALS_ROUTES_CHORD_BREAKS_H_
