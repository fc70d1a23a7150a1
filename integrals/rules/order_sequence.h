// A rule's estimates at rising orders, until they settle: the one loop of
// every rule that raises its order, with the error of its last estimate
// from the changes between orders (estimate.h).
#ifndef INTEGRALS_RULES_ORDER_SEQUENCE_H_
#define INTEGRALS_RULES_ORDER_SEQUENCE_H_

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

#include "integrals/rules/estimate.h"

namespace integrals {

// How the changes give the error: sequence_error, which needs three orders
// that agree, or fast_sequence_error, which accepts an order once the
// changes fall steeply, for integrands analytic around their intervals.
enum class Settling { kThreeOrders, kFast };

namespace order_sequence_detail {

// The estimates of a rule's values: an array for a fixed number of values,
// a vector otherwise.
template <class V>
struct EstimatesOf;
template <std::size_t M>
struct EstimatesOf<std::array<double, M>> {
  using type = std::array<Estimate, M>;
  static type sized(std::size_t) { return {}; }
};
template <>
struct EstimatesOf<std::vector<double>> {
  using type = std::vector<Estimate>;
  static type sized(std::size_t n) { return type(n); }
};

}  // namespace order_sequence_detail

// Evaluates values(i), the estimates of the rule's i-th order (an array or
// a vector of doubles, the same size each time), for i = 0 .. count - 1
// until done(estimates) holds or the orders run out, and returns the last
// estimates with their errors (infinite after one order). An order for
// which extends(i) holds is the Kronrod extension of the one before; with
// Settling::kFast its error is extension_error's.
template <class Values, class Done, class Extends>
auto raise_order(std::size_t count, Settling settling, Values values, Done done,
                 Extends extends) {
  using V = decltype(values(std::size_t{0}));
  using Of = order_sequence_detail::EstimatesOf<V>;
  constexpr double kInf = std::numeric_limits<double>::infinity();
  typename Of::type out{};
  V previous{}, last_change{}, change_before{};
  for (std::size_t i = 0; i < count; ++i) {
    const V now = values(i);
    if (i == 0) {
      out = Of::sized(now.size());
      previous = last_change = change_before = now;
      for (std::size_t m = 0; m < now.size(); ++m) {
        last_change[m] = change_before[m] = kInf;
      }
    }
    for (std::size_t m = 0; m < now.size(); ++m) {
      const double change = i > 0 ? std::fabs(now[m] - previous[m]) : kInf;
      out[m] = {now[m], settling == Settling::kThreeOrders
                            ? sequence_error(change, last_change[m])
                        : extends(i)
                            ? extension_error(change, last_change[m])
                            : fast_sequence_error(change, last_change[m],
                                                  change_before[m])};
      change_before[m] = last_change[m];
      last_change[m] = change;
    }
    previous = now;
    if (done(out)) break;
  }
  return out;
}

template <class Values, class Done>
auto raise_order(std::size_t count, Settling settling, Values values,
                 Done done) {
  return raise_order(count, settling, values, done,
                     [](std::size_t) { return false; });
}

// An order of a rule: the n-point Gauss rule, or the Kronrod extension of
// the order before it (gauss_kronrod.h), whose nodes hold that order's.
struct RuleOrder {
  int n = 0;
  bool extends = false;
};

// raise_order over `orders`: pass(i, extended) makes the sums of order i
// over its nodes, or with `extended` over the nodes of its extension, as a
// pair: with the Gauss rule's weights, and with the extension's (the same
// without). An order that extends the one before takes the second sums of
// that one's pass, and no pass of its own.
template <class Pass, class Done>
auto raise_rule_order(std::span<const RuleOrder> orders, Settling settling,
                      Pass pass, Done done) {
  using Sums = decltype(pass(std::size_t{0}, false).first);
  Sums extension{};
  return raise_order(
      orders.size(), settling,
      [&](std::size_t i) {
        if (orders[i].extends) return extension;
        const bool extended = i + 1 < orders.size() && orders[i + 1].extends;
        auto [gauss, extended_sums] = pass(i, extended);
        extension = extended_sums;
        return gauss;
      },
      done, [&](std::size_t i) { return orders[i].extends; });
}

}  // namespace integrals

#endif  // INTEGRALS_RULES_ORDER_SEQUENCE_H_
