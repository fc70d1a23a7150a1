// A computed integral or average with an estimate of its absolute error.
#ifndef INTEGRALS_ESTIMATE_H_
#define INTEGRALS_ESTIMATE_H_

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

// The averages over the inner disc and over the ring at one angle.
struct RegionAverages {
  Estimate inner_both;
  Estimate inner_only;
  Estimate ring_both;
  Estimate ring_only;
};

}  // namespace integrals

#endif  // INTEGRALS_ESTIMATE_H_
