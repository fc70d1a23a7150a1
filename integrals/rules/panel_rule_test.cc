#include "integrals/rules/panel_rule.h"

#include <cmath>
#include <vector>

#include "gtest/gtest.h"

namespace integrals {
namespace {

// f(x) = sqrt(x + a) + sqrt(len - x + b) + e^(-x / layer): half-integer
// powers about points a before the lower end and b past the upper end, and
// a thin layer next to the lower end.
struct Case {
  const char* name;
  double len, a, b, layer;
};

double f(const Case& c, double from_lo, double from_hi) {
  return std::sqrt(from_lo + c.a) + std::sqrt(from_hi + c.b) +
         std::exp(-from_lo / c.layer);
}

double exact(const Case& c) {
  const auto root_part = [&](double d) {
    return 2.0 / 3 * (std::pow(c.len + d, 1.5) - std::pow(d, 1.5));
  };
  return root_part(c.a) + root_part(c.b) +
         c.layer * -std::expm1(-c.len / c.layer);
}

// The extension integrates what the Gauss rule does on the same points,
// and more closely; its Gauss weights are the Gauss rule's own.
TEST(PanelRule, TheExtensionHoldsTheGaussRuleAndIntegratesBetter) {
  const Case cases[] = {
      {"points_at_both_ends", 2.0, 0.0, 0.0, 1e3},
      {"one_point_near", 1.0, 0.05, 5.0, 1e3},
      {"points_near_both_ends", 0.5, 0.01, 0.02, 1e3},
      {"thin_layer", 3.0, 0.0, 10.0, 1e-4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PanelEnd lo{c.a, c.layer < c.len / 16 ? c.layer : kSmooth};
    const PanelEnd hi{c.b <= 4 * c.len ? c.b : kSmooth, kSmooth};
    std::vector<PanelPoint> gauss, extended;
    panel_rule(c.len, lo, hi, 13, gauss);
    panel_rule(c.len, lo, hi, 13, extended, true);
    double g = 0.0, embedded = 0.0, k = 0.0;
    for (const PanelPoint& p : gauss) {
      EXPECT_EQ(p.gauss_weight, p.weight);
      g += p.weight * f(c, p.from_lo, p.from_hi);
    }
    std::size_t shared = 0;
    for (const PanelPoint& p : extended) {
      const double y = f(c, p.from_lo, p.from_hi);
      embedded += p.gauss_weight * y;
      k += p.weight * y;
      if (p.gauss_weight != 0.0) ++shared;
    }
    EXPECT_EQ(shared, gauss.size());
    EXPECT_NEAR(embedded, g, 1e-14 * std::fabs(g));
    const double want = exact(c);
    EXPECT_NEAR(k, want, 1e-13 * want);
    EXPECT_LE(std::fabs(k - want), std::fabs(g - want) + 1e-15 * want);
  }
}

}  // namespace
}  // namespace integrals
