#include "integrals/chebyshev.h"

#include <cmath>
#include <map>
#include <numbers>

namespace integrals {

namespace {

constexpr double kPi = std::numbers::pi;

// cos(pi m / n) for any integer m >= 0, from the point table's symmetry so
// that equal arguments give equal values.
double cos_pi_ratio(long m, int n) {
  m %= 2L * n;
  if (m > n) m = 2L * n - m;
  return lobatto_point(n, static_cast<int>(m));
}

}  // namespace

double lobatto_point(int n, int j) {
  // sin of the centred argument keeps the symmetry t_{n-j} = -t_j exact and
  // the middle point 0.
  return std::sin(kPi * (n - 2 * j) / (2.0 * n));
}

const std::vector<double>& lobatto_points(int n) {
  thread_local std::map<int, std::vector<double>> tables;
  auto [it, inserted] = tables.try_emplace(n);
  if (inserted) {
    for (int j = 0; j <= n; ++j) it->second.push_back(lobatto_point(n, j));
  }
  return it->second;
}

double lobatto_interpolate(std::span<const double> values, double t) {
  const int n = static_cast<int>(values.size()) - 1;
  const std::vector<double>& points = lobatto_points(n);
  double num = 0.0, den = 0.0;
  for (int j = 0; j <= n; ++j) {
    const double d = t - points[static_cast<std::size_t>(j)];
    if (d == 0.0) return values[j];
    double w = (j % 2 == 0 ? 1.0 : -1.0) / d;
    if (j == 0 || j == n) w *= 0.5;
    num += w * values[j];
    den += w;
  }
  return num / den;
}

double chebyshev_tail(std::span<const double> values) {
  const int n = static_cast<int>(values.size()) - 1;
  double tail = 0.0;
  for (int k = (3 * n + 3) / 4; k <= n; ++k) {
    double c = 0.0;
    for (int j = 0; j <= n; ++j) {
      const double half = (j == 0 || j == n) ? 0.5 : 1.0;
      c += half * values[j] * cos_pi_ratio(static_cast<long>(j) * k, n);
    }
    c *= (k == n ? 1.0 : 2.0) / n;
    tail += std::fabs(c);
  }
  return tail;
}

double lebesgue_bound(int n) { return 2.0 / kPi * std::log(n + 1.0) + 1.0; }

}  // namespace integrals
