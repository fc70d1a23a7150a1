#include "integrals/rules/tanh_sinh.h"

#include <cmath>
#include <numbers>

namespace integrals {

namespace {

// Beyond |t| = 3.5 the nodes lie within 1e-22 of the ends and the weights
// are below 1e-21.
constexpr double kMaxT = 3.5;

}  // namespace

std::vector<TanhSinhNode> tanh_sinh_rule(int level) {
  const double h = std::pow(2.0, -0.5 * level);
  const int n = static_cast<int>(std::ceil(kMaxT / h));
  std::vector<TanhSinhNode> rule;
  rule.reserve(2 * static_cast<std::size_t>(n) + 1);
  for (int j = -n; j <= n; ++j) {
    const double t = j * h;
    const double u = std::numbers::pi / 2 * std::sinh(t);
    const double cu = std::cosh(u);
    // x = tanh(u), 1 - |x| = exp(-|u|) / cosh(u).
    const double from_end = std::exp(-std::fabs(u)) / cu;
    const double weight = h * std::numbers::pi / 2 * std::cosh(t) / (cu * cu);
    rule.push_back({from_end, j > 0, weight});
  }
  return rule;
}

}  // namespace integrals
