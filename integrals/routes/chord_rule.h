// The corrections that turn the transmission of the outer medium alone into
// that of the ring with the inner disc in it. A point p of the ring whose
// incoming line crosses the inner disc behind it lies on that line at
// x = p . a in [s1(u), s2(u)], with u its distance from the centre and
// s_k(u) = sqrt(R_k^2 - u^2); with u = R1 sin w, the point runs over w in
// [-pi/2, pi/2] and x along the chord's part in the ring.
//
// With G the transmission when the whole outer disc has coefficient stc and
// e_u = exp(-2 kappa s1(u)), e_v the same for the outgoing line:
//   single = integral over those points of G (e_u - 1),
//   both   = the same over those whose outgoing line crosses the inner disc
//            ahead of p too, of G (e_u - 1)(e_v - 1).
// The points whose outgoing line alone crosses give `single` again (follow
// the path backwards), so the ring's integral is that of G plus
// 2 single + both.
#ifndef INTEGRALS_ROUTES_CHORD_RULE_H_
#define INTEGRALS_ROUTES_CHORD_RULE_H_

#include <array>

#include "integrals/routes/angle.h"
#include "integrals/rules/estimate.h"

namespace integrals {

// The correction 2 single + both for two inner media at once (they share G):
// kappa[m] is the excess of the inner coefficient over stc, negative when the
// inner disc attenuates less. Raises the level of the rules (Gauss-Legendre
// in both directions with square-root ends made smooth, tanh-sinh next to
// the corner where the outgoing line touches the outer circle) until two
// successive levels agree to rtol relative to scale[m], the size of the
// ring's integral, or the work limit is reached.
std::array<Estimate, 2> chord_corrections(double r1, double r2, double stc,
                                          std::array<double, 2> kappa,
                                          Angle angle,
                                          std::array<double, 2> scale,
                                          double rtol);

}  // namespace integrals

#endif  // INTEGRALS_ROUTES_CHORD_RULE_H_
