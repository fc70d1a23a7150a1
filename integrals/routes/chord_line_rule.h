// The corrections of chord_rule.h as one-dimensional integrals. Along the
// incoming line at distance u the outgoing line's distance
// v = x sin psi + u cos psi is linear in the position x, and the integrand
// is a product f(u) g(v) (the transmission G = H(u) H(v) of the outer medium,
// with H(h) = exp(-stc (s2(h) + h tan(psi/2))), times e_u - 1 and e_v - 1).
// With dx = dv / sin psi the integral along the line is
// f(u) [A(v_hi) - A(v_lo)] / sin psi, A an antiderivative of g made once per
// angle: a Chebyshev series in chi, v = R sin chi, on which g R cos chi is
// smooth. Of `single`, x runs over [s1(u), s2(u)]; of `both`, over the part
// of it with p . b = x cos psi - u sin psi < 0, and v is cut to |v| < r1.
#ifndef INTEGRALS_ROUTES_CHORD_LINE_RULE_H_
#define INTEGRALS_ROUTES_CHORD_LINE_RULE_H_

#include <array>
#include <optional>

#include "integrals/routes/angle.h"
#include "integrals/rules/estimate.h"

namespace integrals {

// The correction 2 single + both for the two inner media, as
// chord_corrections() takes them, when each is within rtol of scale[m].
// Declines (nullopt) near psi = 0 and pi, where the difference of the
// antiderivatives over an interval as short as sin psi loses the digits,
// in media strong enough for the factors to overflow or for the series to
// need more than their largest degree, and where the rule does not reach
// rtol.
std::optional<std::array<Estimate, 2>> chord_line_corrections(
    double r1, double r2, double stc, std::array<double, 2> kappa, Angle angle,
    std::array<double, 2> scale, double rtol);

}  // namespace integrals

#endif  // INTEGRALS_ROUTES_CHORD_LINE_RULE_H_
