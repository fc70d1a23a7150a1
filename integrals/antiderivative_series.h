// The antiderivative of a smooth function on [-1, 1] as a Chebyshev series:
// the function interpolated at the Chebyshev-Lobatto points, the series
// integrated term by term (exactly), then summed by Clenshaw's recurrence.
#ifndef INTEGRALS_ANTIDERIVATIVE_SERIES_H_
#define INTEGRALS_ANTIDERIVATIVE_SERIES_H_

#include <span>
#include <vector>

namespace integrals {

class AntiderivativeSeries {
 public:
  // From the values of the function at the points lobatto_point(n, j),
  // j = 0 .. n (n = values.size() - 1 >= 2).
  explicit AntiderivativeSeries(std::span<const double> values);

  // The integral of the interpolant from -1 to t.
  double operator()(double t) const;

  // Twice the sum of the moduli of the interpolant's coefficients of degree
  // 3n/4 and above: for an analytic function a bound of the interpolant's
  // own error at every t, so twice it bounds that of the integral over
  // [-1, 1] and of any difference of two values.
  double tail() const { return tail_; }

 private:
  std::vector<double> coefficients_;  // of T_0 .. T_(n+1)
  double tail_ = 0.0;
};

}  // namespace integrals

#endif  // INTEGRALS_ANTIDERIVATIVE_SERIES_H_
