// The antiderivative of a smooth function on [-1, 1] as a Chebyshev series:
// the function interpolated at the Chebyshev-Lobatto points, the series
// integrated term by term (exactly), then summed by Clenshaw's recurrence.
#ifndef INTEGRALS_RULES_ANTIDERIVATIVE_SERIES_H_
#define INTEGRALS_RULES_ANTIDERIVATIVE_SERIES_H_

#include <span>
#include <vector>

namespace integrals {

class AntiderivativeSeries {
 public:
  // From the values of the function at the points lobatto_point(n, j),
  // j = 0 .. n (n = values.size() - 1 >= 2). Trailing terms of the
  // antiderivative whose moduli sum to `negligible` or less are dropped:
  // they cost time at every value and change none by more than that.
  AntiderivativeSeries(std::span<const double> values, double negligible);

  // The same from the interpolant's coefficients, chebyshev_coefficients of
  // the values, where they are at hand.
  static AntiderivativeSeries of_coefficients(std::span<const double> a,
                                              double negligible);

  // The integral of the interpolant from -1 to t.
  double operator()(double t) const;

  // The integral from lo to hi: (*this)(hi) - (*this)(lo), the two sums in
  // one pass over the coefficients.
  double difference(double hi, double lo) const;

  // Twice the sum of the moduli of the interpolant's coefficients of degree
  // 3n/4 and above: for an analytic function a bound of the interpolant's
  // own error at every t.
  double tail() const { return tail_; }

  // The sum of the moduli of the terms dropped: a bound of what dropping
  // them moves any value.
  double dropped() const { return dropped_; }

  // A bound of what dropping them moves a difference of two values `width`
  // apart in t: the kept terms are 0 at -1 as the whole series is, and
  // |T_k(a) - T_k(b)| <= min(2, k^2 |a - b|) (Markov: |T_k'| <= k^2). A
  // difference over a short stretch keeps its digits where the terms
  // dropped are far larger than the stretch's integral.
  double dropped_over(double width) const {
    const double along = dropped_slope_ * width;
    return along < 2 * dropped_ ? along : 2 * dropped_;
  }

  // A bound of the error of any difference of two values: twice the tail
  // (the integral runs over at most the length 2) and twice what was
  // dropped.
  double difference_error() const { return 2 * (tail_ + dropped_); }

 private:
  AntiderivativeSeries() = default;

  std::vector<double> coefficients_;  // of T_0 .. T_(n+1)
  double tail_ = 0.0;
  double dropped_ = 0.0;
  double dropped_slope_ = 0.0;  // the sum of k^2 |c_k| over them
};

}  // namespace integrals

#endif  // INTEGRALS_RULES_ANTIDERIVATIVE_SERIES_H_
