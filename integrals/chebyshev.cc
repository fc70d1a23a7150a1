#include "integrals/chebyshev.h"

#include <cmath>
#include <map>
#include <numbers>

namespace integrals {

namespace {

constexpr double kPi = std::numbers::pi;
// The rate of decay per degree of the Chebyshev coefficients beyond which
// their fit is not trusted, and the factor on what the fit leaves beyond n.
constexpr double kSlowestRate = 0.8;
constexpr double kSafety = 4.0;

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

double interpolation_error(std::span<const double> values) {
  const int n = static_cast<int>(values.size()) - 1;
  std::vector<double> a;  // the moduli of the coefficients
  for (int k = 0; k <= n; ++k) {
    double c = 0.0;
    for (int j = 0; j <= n; ++j) {
      const double half = (j == 0 || j == n) ? 0.5 : 1.0;
      c += half * values[j] * cos_pi_ratio(static_cast<long>(j) * k, n);
    }
    a.push_back(std::fabs(c * (k == n ? 1.0 : 2.0) / n));
  }
  const int quarter = n / 4;
  double top = 0.0, below = 0.0, last_sum = 0.0;
  for (int k = n - quarter + 1; k <= n; ++k) {
    top = std::fmax(top, a[k]);
    last_sum += a[k];
  }
  for (int k = n - 2 * quarter + 1; k <= n - quarter; ++k) {
    below = std::fmax(below, a[k]);
  }
  if (top == 0.0) return 0.0;
  const double q = std::pow(top / below, 1.0 / quarter);
  if (!(q <= kSlowestRate)) return 2 * last_sum;
  double at_n = 0.0;  // the last quarter carried on to degree n
  for (int k = n - quarter + 1; k <= n; ++k) {
    at_n = std::fmax(at_n, a[k] * std::pow(q, n - k));
  }
  return 2 * kSafety * at_n * q / (1.0 - q);
}

double lebesgue_bound(int n) { return 2.0 / kPi * std::log(n + 1.0) + 1.0; }

}  // namespace integrals
