#include "integrals/rules/gauss_legendre.h"

#include <cmath>
#include <numbers>

#include "integrals/rules/kept_rule.h"

namespace integrals {

namespace {

// Newton's method on the Legendre polynomial P_n from the asymptotic guess
// of each root; P_n and its derivative by the three-term recurrence. Once a
// step is below 1e-12 the root is exact to rounding (the convergence is
// quadratic), and the derivative for the weight is taken there once more.
// The roots are symmetric: those of the upper half mirror the lower half's.
std::vector<GaussNode> compute_rule(int n) {
  std::vector<GaussNode> rule(static_cast<std::size_t>(n));
  for (int i = 0; i < (n + 1) / 2; ++i) {
    double x = -std::cos(std::numbers::pi * (i + 0.75) / (n + 0.5));
    double derivative = 1.0;
    bool last = false;
    for (int iteration = 0;; ++iteration) {
      double p0 = 1.0, p1 = x;
      for (int k = 2; k <= n; ++k) {
        const double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
        p0 = p1;
        p1 = p2;
      }
      derivative = n * (x * p1 - p0) / (x * x - 1.0);
      if (last) break;
      const double step = p1 / derivative;
      x -= step;
      last = std::fabs(step) < 1e-12 || iteration == 100;
    }
    const double weight = 2.0 / ((1.0 - x * x) * derivative * derivative);
    rule[static_cast<std::size_t>(i)] = {x, weight};
    rule[static_cast<std::size_t>(n - 1 - i)] = {-x, weight};
  }
  return rule;
}

}  // namespace

const std::vector<GaussNode>& gauss_legendre(int n) {
  return kept_rule<compute_rule>(n);
}

}  // namespace integrals
