#include "integrals/rules/order_sequence.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <numbers>
#include <utility>

#include "gtest/gtest.h"
#include "integrals/rules/gauss_kronrod.h"
#include "integrals/rules/gauss_legendre.h"

namespace integrals {
namespace {

struct Integrand {
  const char* name;
  std::function<double(double)> f;
  double exact;  // over [-1, 1]
};

// Gauss rules with a Kronrod extension among them: where the extension
// settles, its error stands without a third change; the error claimed must
// hold for analytic integrands near and far from their singular points,
// and for one that oscillates.
TEST(RaiseRuleOrder, ErrorsAfterAKronrodExtensionHold) {
  constexpr RuleOrder kOrders[] = {{9, false},  {13, false}, {13, true},
                                   {40, false}, {56, false}, {80, false}};
  const Integrand cases[] = {
      {"exponential", [](double x) { return std::exp(x); },
       std::numbers::e - 1 / std::numbers::e},
      {"poles_at_0.2i", [](double x) { return 1 / (1 + 25 * x * x); },
       2 * std::atan(5.0) / 5},
      {"branch_point_0.01_out", [](double x) { return std::sqrt(x + 1.01); },
       2.0 / 3 * (std::pow(2.01, 1.5) - std::pow(0.01, 1.5))},
      {"fifteen_waves", [](double x) { return std::cos(30 * x); },
       std::sin(30.0) / 15}};
  for (const Integrand& c : cases) {
    SCOPED_TRACE(c.name);
    for (double rtol : {1e-6, 1e-10, 1e-13}) {
      SCOPED_TRACE(rtol);
      int nodes = 0;
      const auto e = raise_rule_order(
          kOrders, Settling::kFast,
          [&](std::size_t i, bool extended) {
            using Sums = std::array<double, 1>;
            std::pair<Sums, Sums> sums{};
            if (extended) {
              for (const KronrodNode& k : gauss_kronrod(kOrders[i].n)) {
                sums.first[0] += k.gauss_weight * c.f(k.x);
                sums.second[0] += k.weight * c.f(k.x);
                ++nodes;
              }
            } else {
              for (const GaussNode& g : gauss_legendre(kOrders[i].n)) {
                sums.first[0] += g.weight * c.f(g.x);
                ++nodes;
              }
              sums.second = sums.first;
            }
            return sums;
          },
          [&](const std::array<Estimate, 1>& e) { return e[0].within(rtol); });
      // The changes measure the rules' errors, not the sums' rounding.
      const double rounding = 8e-16 * std::fabs(c.exact);
      EXPECT_LE(std::fabs(e[0].value - c.exact), e[0].error + rounding);
      if (e[0].within(rtol)) {
        EXPECT_LE(std::fabs(e[0].value - c.exact),
                  rtol * std::fabs(c.exact) + rounding);
      }
      if (c.name[0] == 'e') {
        // The extension settles an entire function, in one pass after the
        // first order.
        EXPECT_EQ(nodes, 9 + 27);
      }
    }
  }
}

}  // namespace
}  // namespace integrals
