// A rule's estimates at rising orders, until they settle: the one loop of
// every rule that raises its order, with the error of its last estimate
// from the changes between orders (estimate.h).
#ifndef INTEGRALS_RULES_ORDER_SEQUENCE_H_
#define INTEGRALS_RULES_ORDER_SEQUENCE_H_

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "integrals/rules/estimate.h"

namespace integrals {

// How the changes give the error: sequence_error, which needs three orders
// that agree, or fast_sequence_error, which accepts an order once the
// changes fall steeply, for integrands analytic around their intervals.
enum class Settling { kThreeOrders, kFast };

// Evaluates values(i), the M estimates of the rule's i-th order, for
// i = 0 .. count - 1 until done(estimates) holds or the orders run out, and
// returns the last estimates with their errors (infinite after one order).
template <std::size_t M, class Values, class Done>
std::array<Estimate, M> raise_order(std::size_t count, Settling settling,
                                    Values values, Done done) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  std::array<double, M> previous{};
  std::array<double, M> last_change, change_before;
  last_change.fill(kInf);
  change_before.fill(kInf);
  std::array<Estimate, M> out{};
  for (std::size_t i = 0; i < count; ++i) {
    const std::array<double, M> now = values(i);
    for (std::size_t m = 0; m < M; ++m) {
      const double change = i > 0 ? std::fabs(now[m] - previous[m]) : kInf;
      out[m] = {now[m],
                settling == Settling::kFast
                    ? fast_sequence_error(change, last_change[m],
                                          change_before[m])
                    : sequence_error(change, last_change[m])};
      change_before[m] = last_change[m];
      last_change[m] = change;
    }
    previous = now;
    if (done(out)) break;
  }
  return out;
}

}  // namespace integrals

#endif  // INTEGRALS_RULES_ORDER_SEQUENCE_H_
