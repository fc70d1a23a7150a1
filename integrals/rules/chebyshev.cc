#include "integrals/rules/chebyshev.h"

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

// cos(pi m / n), m = 0 .. 2n - 1, made once for each degree asked for: a
// table per thread, so that threads share nothing. The reference holds
// until the next call.
const std::vector<double>& cosine_table(int n) {
  thread_local std::vector<std::vector<double>> tables;
  for (const std::vector<double>& t : tables) {
    if (t.size() == 2 * static_cast<std::size_t>(n)) return t;
  }
  std::vector<double> cosines(static_cast<std::size_t>(2 * n));
  for (int m = 0; m < 2 * n; ++m) {
    cosines[static_cast<std::size_t>(m)] =
        lobatto_point(n, m <= n ? m : 2 * n - m);
  }
  tables.push_back(std::move(cosines));
  return tables.back();
}

// The barycentric weight lambda_j of the points of degree n: (-1)^j, halved
// at the ends.
double barycentric_weight(int n, int j) {
  const double sign = j % 2 == 0 ? 1.0 : -1.0;
  return j == 0 || j == n ? 0.5 * sign : sign;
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

LobattoBasis::LobattoBasis(int n)
    : points_(lobatto_points(n)), terms_(points_.size()) {}

void LobattoBasis::at(double t) {
  const int n = static_cast<int>(points_.size()) - 1;
  sum_ = 0.0;
  node_ = -1;
  for (int j = 0; j <= n; ++j) {
    const double d = t - points_[static_cast<std::size_t>(j)];
    if (d == 0.0) {
      node_ = j;
      return;
    }
    terms_[static_cast<std::size_t>(j)] = barycentric_weight(n, j) / d;
    sum_ += terms_[static_cast<std::size_t>(j)];
  }
}

double LobattoBasis::interpolate(std::span<const double> values) const {
  if (node_ >= 0) return values[static_cast<std::size_t>(node_)];
  double num = 0.0;
  for (std::size_t j = 0; j < terms_.size(); ++j) num += terms_[j] * values[j];
  return num / sum_;
}

double LobattoBasis::carried_error(std::span<const double> errors) const {
  if (node_ >= 0) return errors[static_cast<std::size_t>(node_)];
  double num = 0.0;
  for (std::size_t j = 0; j < terms_.size(); ++j) {
    num += std::fabs(terms_[j]) * errors[j];
  }
  return num / std::fabs(sum_);
}

double lobatto_interpolate(std::span<const double> values, double t) {
  LobattoBasis basis(static_cast<int>(values.size()) - 1);
  basis.at(t);
  return basis.interpolate(values);
}

// The coefficients a_k of the interpolant sum a_k T_k, k = 0 .. n, by the
// discrete cosine sums over the points. cos(pi (n - j) k / n) is
// (-1)^k cos(pi j k / n), so the points j and n - j enter together, as their
// sum for even k and their difference for odd k; cos(pi j k / n) comes from
// the table of cos(pi m / n), m = j k mod 2n. For an even n, k and n - k
// have the same parity and cos(pi j (n - k) / n) is (-1)^j cos(pi j k / n):
// the terms of odd and of even j, summed apart, give both coefficients.
std::vector<double> chebyshev_coefficients(std::span<const double> values) {
  const int n = static_cast<int>(values.size()) - 1;
  const std::vector<double>& cosines = cosine_table(n);
  const int pairs = (n - 1) / 2;
  std::vector<double> sums(static_cast<std::size_t>(pairs + 1));
  std::vector<double> differences(sums.size());
  for (int j = 1; j <= pairs; ++j) {
    sums[static_cast<std::size_t>(j)] = values[j] + values[n - j];
    differences[static_cast<std::size_t>(j)] = values[j] - values[n - j];
  }
  std::vector<double> a(values.size());
  // a_k from the sum of its paired terms.
  const auto finish = [&](int k, double paired_sum) {
    const bool even = k % 2 == 0;
    double sum =
        0.5 * (values[0] + (even ? 1.0 : -1.0) * values[n]) + paired_sum;
    // The middle point of an even n: cos(pi k / 2).
    if (n % 2 == 0 && even) sum += (k % 4 == 0 ? 1.0 : -1.0) * values[n / 2];
    a[static_cast<std::size_t>(k)] = sum * ((k == 0 || k == n) ? 1.0 : 2.0) / n;
  };
  const bool mirrored = n % 2 == 0;
  for (int k = 0; k <= (mirrored ? n / 2 : n); ++k) {
    const std::vector<double>& paired = k % 2 == 0 ? sums : differences;
    double odd = 0.0, even = 0.0;  // the terms of odd and of even j
    // m = j k mod 2n, stepped without a division.
    const auto next = [&](int m) {
      return m + k < 2 * n ? m + k : m + k - 2 * n;
    };
    for (int j = 1, m = k; j <= pairs; j += 2) {
      odd += paired[static_cast<std::size_t>(j)] *
             cosines[static_cast<std::size_t>(m)];
      m = next(m);
      if (j + 1 <= pairs) {
        even += paired[static_cast<std::size_t>(j) + 1] *
                cosines[static_cast<std::size_t>(m)];
        m = next(m);
      }
    }
    finish(k, odd + even);
    if (mirrored && 2 * k < n) finish(n - k, even - odd);
  }
  return a;
}

double interpolation_error(std::span<const double> values) {
  return coefficients_error(chebyshev_coefficients(values));
}

double coefficients_error(std::span<const double> coefficients) {
  const int n = static_cast<int>(coefficients.size()) - 1;
  std::vector<double> a(coefficients.begin(), coefficients.end());
  for (double& c : a) c = std::fabs(c);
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

}  // namespace integrals
