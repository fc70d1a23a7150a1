#include "integrals/antiderivative_series.h"

#include <array>
#include <cmath>
#include <utility>

#include "integrals/chebyshev.h"

namespace integrals {

namespace {

// cos(pi m / n), m = 0 .. 2n - 1, made once for each degree asked for: a
// table per thread, so that threads share nothing. The reference holds
// until the next call.
const std::vector<double>& cosine_table(int n) {
  thread_local std::vector<std::vector<double>> tables;
  for (const std::vector<double>& t : tables) {
    if (t.size() == static_cast<std::size_t>(2 * n)) return t;
  }
  std::vector<double> cosines(static_cast<std::size_t>(2 * n));
  for (int m = 0; m < 2 * n; ++m) {
    cosines[static_cast<std::size_t>(m)] =
        lobatto_point(n, m <= n ? m : 2 * n - m);
  }
  tables.push_back(std::move(cosines));
  return tables.back();
}

// The coefficients a_k of the interpolant sum a_k T_k, k = 0 .. n, by the
// discrete cosine sums over the points. cos(pi (n - j) k / n) is
// (-1)^k cos(pi j k / n), so the points j and n - j enter together, as their
// sum for even k and their difference for odd k; cos(pi j k / n) comes from
// the table of cos(pi m / n), m = j k mod 2n. For an even n, k and n - k
// have the same parity and cos(pi j (n - k) / n) is (-1)^j cos(pi j k / n):
// the terms of odd and of even j, summed apart, give both coefficients.
std::vector<double> interpolant_coefficients(std::span<const double> values) {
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
        even += paired[static_cast<std::size_t>(j + 1)] *
                cosines[static_cast<std::size_t>(m)];
        m = next(m);
      }
    }
    finish(k, odd + even);
    if (mirrored && 2 * k < n) finish(n - k, even - odd);
  }
  return a;
}

// The sum of c_k T_k at each of the points t by Clenshaw's recurrence
// b_k = 2 t b_(k+1) - b_(k+2) + c_k, two steps a turn: the two last terms
// trade places instead of being copied, and the points share the loads.
template <std::size_t P>
std::array<double, P> series_at(std::span<const double> c,
                                std::array<double, P> t) {
  std::array<double, P> b1{}, b2{};  // b_(k+1), b_(k+2)
  std::size_t k = c.size() - 1;
  if (k % 2 == 1) {
    for (std::size_t p = 0; p < P; ++p) {
      b2[p] = 2 * t[p] * b1[p] - b2[p] + c[k];
    }
    std::swap(b1, b2);
    --k;
  }
  for (; k >= 2; k -= 2) {
    for (std::size_t p = 0; p < P; ++p) {
      b2[p] = 2 * t[p] * b1[p] - b2[p] + c[k];
      b1[p] = 2 * t[p] * b2[p] - b1[p] + c[k - 1];
    }
  }
  std::array<double, P> out;
  for (std::size_t p = 0; p < P; ++p) out[p] = t[p] * b1[p] - b2[p] + c[0];
  return out;
}

}  // namespace

AntiderivativeSeries::AntiderivativeSeries(std::span<const double> values,
                                           double negligible) {
  const std::vector<double> a = interpolant_coefficients(values);
  const std::size_t n = a.size() - 1;
  for (std::size_t k = (3 * n + 3) / 4; k <= n; ++k) tail_ += std::fabs(a[k]);
  tail_ *= 2;
  // Integral of T_0 is T_1, of T_1 is T_2 / 4, of T_k is
  // T_(k+1) / (2 (k+1)) - T_(k-1) / (2 (k-1)).
  coefficients_.assign(n + 2, 0.0);
  for (std::size_t k = 1; k <= n + 1; ++k) {
    const double below = k == 1 ? 2 * a[0] : a[k - 1];
    const double above = k + 1 <= n ? a[k + 1] : 0.0;
    coefficients_[k] = (below - above) / (2.0 * static_cast<double>(k));
  }
  // The constant that makes the value at -1 zero: T_k(-1) = (-1)^k.
  double at_minus_one = 0.0;
  for (std::size_t k = 1; k <= n + 1; ++k) {
    at_minus_one += k % 2 == 0 ? coefficients_[k] : -coefficients_[k];
  }
  coefficients_[0] = -at_minus_one;
  while (coefficients_.size() > 2 &&
         dropped_ + std::fabs(coefficients_.back()) <= negligible) {
    dropped_ += std::fabs(coefficients_.back());
    coefficients_.pop_back();
  }
}

double AntiderivativeSeries::operator()(double t) const {
  return series_at<1>(coefficients_, {t})[0];
}

double AntiderivativeSeries::difference(double hi, double lo) const {
  const std::array<double, 2> at = series_at<2>(coefficients_, {hi, lo});
  return at[0] - at[1];
}

}  // namespace integrals
