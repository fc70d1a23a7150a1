// The outgoing line's factor of the transmission to the points of one layer,
// integrated once per angle in the outgoing line's distance v.
//
// For a point p = (s, u) of layer k the outgoing line crosses every circle
// j >= k from p outwards, a length h_j(v) - w with h_j(v) = sqrt(r_j^2 - v^2),
// and where p lies before the line's point nearest the centre (w < 0) every
// inner circle j < k whole, 2 h_j(v) where |v| < r_j. Along a chord of the
// layer the incoming line's exponent is linear in s, and with
// s = (u cos psi - v) / sin psi and w = (u - v cos psi) / sin psi the
// transmission factors into one of u and one of v:
//
//   T = exp(-base + mu_in[k] s_lo + q_u u) g(v),
//   g(v) = exp(q_v v - sum_j beta_j L_j(v)),  beta_j = mu_out[j] - mu_out[j+1],
//
// with L_j = h_j for j >= k and, before the nearest point, 2 h_j for j < k
// (the lengths of the outgoing line inside each disc, w taken out); g's
// largest exponent moves into the factor of u, so that g keeps to normal
// doubles however strongly the outer layers attenuate. As
// ds = -dv / sin psi, the integral along any piece of a chord is a
// difference of an antiderivative of g: Chebyshev series on the panels of v
// between the circles, each end at a circle smoothed (end_map.h), made here
// once for the angle.
#ifndef INTEGRALS_STACK_OUTGOING_SERIES_H_
#define INTEGRALS_STACK_OUTGOING_SERIES_H_

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "integrals/rules/antiderivative_series.h"
#include "integrals/rules/end_map.h"
#include "integrals/rules/estimate.h"
#include "integrals/stack/stack.h"

namespace integrals {

// An antiderivative of g over the panels of v, and the bound of its error.
class VAntiderivative {
 public:
  struct Panel {
    double lo = 0.0, hi = 0.0;
    SmoothEnds ends = SmoothEnds::kNeither;
    AntiderivativeSeries series;
    double total = 0.0;  // the integral over the whole panel
    // A difference of the values at t_a and t_b is good to
    // spread |t_b - t_a| + series.dropped_over(|t_b - t_a|) + rounding: the
    // interpolant's error integrated, the terms dropped and the rounding of
    // the sums.
    double spread = 0.0;
    double rounding = 0.0;
  };

  VAntiderivative(std::vector<Panel> panels, double shift)
      : panels_(std::move(panels)), shift_(shift) {}

  // The integral of g e^-shift from lo to hi (clamped to the panels; 0
  // where hi <= lo), its error the sum of the bounds over the panels it
  // spans.
  Estimate between(double lo, double hi) const;
  // The exponent taken out of g: its largest value, so that the series
  // keep to normal doubles however strongly the outer layers attenuate.
  double shift() const { return shift_; }

 private:
  // The series' argument at v in the panel.
  static double coordinate(const Panel& p, double v);

  std::vector<Panel> panels_;
  double shift_ = 0.0;
};

struct OutgoingSeries {
  double q_u = 0.0;
  double q_v = 0.0;
  // The largest the terms of g's exponent can be: its values are rounded
  // to a few epsilon of that.
  double exponent_size = 0.0;
  // g with the outgoing line past its nearest point (w >= 0), and before
  // it (w < 0): the same function for the disc, which has no inner circle.
  std::array<std::optional<VAntiderivative>, 2> g;
};

// The series of layer k at the turn t (0 < sin psi), each panel's error
// far below rtol of its largest values. Declines
// (nullopt) where the factors' exponents could leave double precision (psi
// near 0 or pi with unlike coefficients in and out, or near pi at all,
// strong media) or a panel's series needs more than the largest degree (a
// layer much thinner than the one inside it).
std::optional<OutgoingSeries> outgoing_series(const Stack& s, std::size_t k,
                                              Turn t, double rtol);

}  // namespace integrals

#endif  // INTEGRALS_STACK_OUTGOING_SERIES_H_
