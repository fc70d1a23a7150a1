// The fast route over a disc. A point p of the disc of radius R is described
// by the signed distances u = R sin w and v = R sin chi of its incoming and
// outgoing lines from the centre (dA = du dv / sin psi). The disc becomes the
// rectangle |chi - w| <= psi, |chi + w| <= pi - psi, on which the path length
// inside the disc,
//   L = R [cos(w - psi/2) + cos(chi - psi/2)] / cos(psi/2),
// is entire in w and chi. Rotated and scaled onto the square
//   (chi - w) / 2 = (psi / 2) tau,  (chi + w) / 2 = ((pi - psi) / 2) rho,
// with tau, rho in [-1, 1], the integral is a tensor Gauss-Legendre rule.
#ifndef INTEGRALS_ROUTES_DISC_RULE_H_
#define INTEGRALS_ROUTES_DISC_RULE_H_

#include "integrals/routes/angle.h"
#include "integrals/rules/estimate.h"

namespace integrals {

// The transmission of paths through points of the disc of radius r, both
// lines cut at a concentric outer circle of radius r_outer >= r: coefficient
// mu inside the disc, mu_outer between the circles.
struct DiscMedia {
  double r = 0.0;
  double r_outer = 0.0;
  double mu = 0.0;
  double mu_outer = 0.0;
};

// The integral of the transmission over the disc (not yet divided by its
// area), the order raised until two successive orders agree to rtol. The
// work limit keeps the rule small: a value that does not get there carries
// an error above rtol, for the caller to take another route.
Estimate disc_integral(const DiscMedia& m, Angle angle, double rtol);

}  // namespace integrals

#endif  // INTEGRALS_ROUTES_DISC_RULE_H_
