// A computed integral or average with an estimate of its absolute error.
#ifndef INTEGRALS_RULES_ESTIMATE_H_
#define INTEGRALS_RULES_ESTIMATE_H_

#include <cmath>

namespace integrals {

struct Estimate {
  double value = 0.0;
  double error = 0.0;  // absolute, >= 0

  double relative_error() const {
    return error == 0.0 ? 0.0 : error / std::fabs(value);
  }
  bool within(double rtol) const { return error <= rtol * std::fabs(value); }
};

// The error of the last of a sequence of estimates from a rule of rising
// order, given its last two changes (infinite when there are none yet). Two
// successive orders can agree by chance, but seldom three: the larger of
// the two changes. And where the changes shrink slowly, what is still to
// come: the tail of the geometric series they start.
inline double sequence_error(double change, double last_change) {
  const double ratio = change / last_change;
  const double tail =
      ratio < 0.9 ? change * ratio / (1.0 - ratio) : 10.0 * change;
  return std::fmax(std::fmax(change, last_change), tail);
}

// The error of a Kronrod extension of the order before it, given its change
// and the one before: the change measures the error of the Gauss rule
// inside it, which the extension (exact to half as high a degree again)
// betters. Where the change is a hundredth of the one before or less, the
// change; two orders seldom agree by chance so far below the change before
// them, and no more than 1e4 times below it is taken.
inline double extension_error(double change, double last_change) {
  if (change <= 0.01 * last_change) {
    return std::fmax(change, 1e-4 * last_change);
  }
  return sequence_error(change, last_change);
}

// The same for a Gauss or tanh-sinh rule on integrands analytic around
// their intervals (the discs' tensor rule, the chord line rule's and the
// polar rule's panels), which converges at least geometrically and mostly
// faster, given the change before the last two as well: once the changes
// have begun to fall, the last estimate is better than the one before,
// whose error the last change measures, and the bound of the extension
// holds.
inline double fast_sequence_error(double change, double last_change,
                                  double change_before) {
  if (std::isfinite(change_before) && last_change <= change_before) {
    return extension_error(change, last_change);
  }
  return sequence_error(change, last_change);
}

// Whether the fast sequence error holds for integrands that hold the length
// of a line in a ring, sqrt(r_outer^2 - r^2 + (r cos w)^2) for a line at
// distance r sin w: a ring thinner than this puts its branch points within
// sqrt(r_outer^2 - r^2) of the ends w = +-pi/2, where rules of low order
// can agree on a value that all of them miss.
inline bool ring_resolved(double r, double r_outer) {
  return (r_outer - r) * (r_outer + r) >= r * r;
}

// The averages over the inner disc and over the ring at one angle.
struct RegionAverages {
  Estimate inner_both;
  Estimate inner_only;
  Estimate ring_both;
  Estimate ring_only;
};

}  // namespace integrals

#endif  // INTEGRALS_RULES_ESTIMATE_H_
