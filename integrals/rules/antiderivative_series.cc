#include "integrals/rules/antiderivative_series.h"

#include <array>
#include <cmath>
#include <utility>

#include "integrals/rules/chebyshev.h"

namespace integrals {

namespace {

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
                                           double negligible)
    : AntiderivativeSeries(
          of_coefficients(chebyshev_coefficients(values), negligible)) {}

AntiderivativeSeries AntiderivativeSeries::of_coefficients(
    std::span<const double> a, double negligible) {
  AntiderivativeSeries out;
  const std::size_t n = a.size() - 1;
  for (std::size_t k = (3 * n + 3) / 4; k <= n; ++k) {
    out.tail_ += std::fabs(a[k]);
  }
  out.tail_ *= 2;
  // Integral of T_0 is T_1, of T_1 is T_2 / 4, of T_k is
  // T_(k+1) / (2 (k+1)) - T_(k-1) / (2 (k-1)).
  std::vector<double>& c = out.coefficients_;
  c.assign(n + 2, 0.0);
  for (std::size_t k = 1; k <= n + 1; ++k) {
    const double below = k == 1 ? 2 * a[0] : a[k - 1];
    const double above = k + 1 <= n ? a[k + 1] : 0.0;
    c[k] = (below - above) / (2.0 * static_cast<double>(k));
  }
  while (c.size() > 2 && out.dropped_ + std::fabs(c.back()) <= negligible) {
    const double k = static_cast<double>(c.size() - 1);
    out.dropped_ += std::fabs(c.back());
    out.dropped_slope_ += k * k * std::fabs(c.back());
    c.pop_back();
  }
  // The constant that makes the value of the terms kept at -1 zero:
  // T_k(-1) = (-1)^k.
  double at_minus_one = 0.0;
  for (std::size_t k = 1; k < c.size(); ++k) {
    at_minus_one += k % 2 == 0 ? c[k] : -c[k];
  }
  c[0] = -at_minus_one;
  return out;
}

double AntiderivativeSeries::operator()(double t) const {
  return series_at<1>(coefficients_, {t})[0];
}

double AntiderivativeSeries::difference(double hi, double lo) const {
  const std::array<double, 2> at = series_at<2>(coefficients_, {hi, lo});
  return at[0] - at[1];
}

}  // namespace integrals
