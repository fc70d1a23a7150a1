#include "integrals/chebyshev.h"

#include <cmath>
#include <vector>

#include "gtest/gtest.h"

namespace integrals {
namespace {

double chebyshev_t(int k, double t) { return std::cos(k * std::acos(t)); }

std::vector<double> sampled(int n, double (*f)(double)) {
  std::vector<double> v;
  for (int j = 0; j <= n; ++j) v.push_back(f(lobatto_point(n, j)));
  return v;
}

TEST(Chebyshev, PointsOfDegreeNAreTheEvenPointsOfDegreeTwoN) {
  for (int n : {1, 8, 16, 32}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(lobatto_point(n, 0), 1.0);
    EXPECT_EQ(lobatto_point(n, n), -1.0);
    for (int j = 0; j <= n; ++j) {
      EXPECT_EQ(lobatto_point(2 * n, 2 * j), lobatto_point(n, j));
      EXPECT_NEAR(lobatto_point(n, j), std::cos(M_PI * j / n), 1e-15);
    }
  }
}

// A single Chebyshev polynomial T_k: its interpolant of degree n >= k is
// itself, and its coefficients are one 1 at degree k.
TEST(Chebyshev, InterpolatesAndExpandsEachChebyshevPolynomial) {
  for (int n : {4, 16, 64}) {
    for (int k = 0; k <= n; ++k) {
      SCOPED_TRACE(testing::Message() << "n " << n << " k " << k);
      std::vector<double> v;
      for (int j = 0; j <= n; ++j) {
        v.push_back(chebyshev_t(k, lobatto_point(n, j)));
      }
      for (double t : {-0.99, -0.3, 0.123, 0.77}) {
        EXPECT_NEAR(lobatto_interpolate(v, t), chebyshev_t(k, t), 1e-13);
      }
      const bool in_tail = 4 * k >= 3 * n;
      EXPECT_NEAR(chebyshev_tail(v), in_tail ? 1.0 : 0.0, 1e-13);
    }
  }
}

// exp(t) = I0(1) + 2 sum_k Ik(1) T_k(t): the tail of its interpolant of
// degree n is close to the Bessel series' own, summed here term by term.
TEST(Chebyshev, TailOfTheExponentialMatchesItsBesselCoefficients) {
  auto bessel_i = [](int k) {
    double term = 1.0, sum = 0.0;
    for (int m = 1; m <= k; ++m) term /= 2.0 * m;  // (1/2)^k / k!
    for (int m = 0; m < 30; ++m) {
      sum += term;
      term /= 4.0 * (m + 1) * (m + 1 + k);
    }
    return sum;
  };
  for (int n : {8, 12, 16}) {
    SCOPED_TRACE(n);
    double expected = 0.0;
    for (int k = (3 * n + 3) / 4; k <= n; ++k) expected += 2 * bessel_i(k);
    const std::vector<double> v =
        sampled(n, [](double t) { return std::exp(t); });
    EXPECT_NEAR(chebyshev_tail(v), expected, 0.01 * expected + 1e-16);
    EXPECT_NEAR(lobatto_interpolate(v, 0.3), std::exp(0.3),
                2 * chebyshev_tail(v) + 1e-15);
  }
}

TEST(Chebyshev, LebesgueBoundGrowsLikeTheLogarithm) {
  EXPECT_NEAR(lebesgue_bound(16), 1.0 + 2.0 / M_PI * std::log(17.0), 1e-15);
  EXPECT_LT(lebesgue_bound(96), 4.0);
}

// The Lebesgue constant measured: the largest sum of the moduli of the
// Lagrange basis polynomials, each as the plain product over the points
// cos(pi j / n), sampled across every gap between neighbouring points. The
// bound must hold at every degree the interpolants use, and stay close
// enough to be worth the node tolerance it buys.
TEST(Chebyshev, LebesgueBoundHoldsForTheMeasuredConstant) {
  for (int n : {12, 24, 48, 96}) {
    SCOPED_TRACE(n);
    std::vector<double> x;
    for (int j = 0; j <= n; ++j) x.push_back(std::cos(M_PI * j / n));
    double measured = 0.0;
    for (int gap = 0; gap < n; ++gap) {
      for (int s = 1; s < 16; ++s) {
        const double t = x[gap] + (x[gap + 1] - x[gap]) * s / 16.0;
        double sum = 0.0;
        for (int j = 0; j <= n; ++j) {
          double l = 1.0;
          for (int k = 0; k <= n; ++k) {
            if (k != j) l *= (t - x[k]) / (x[j] - x[k]);
          }
          sum += std::fabs(l);
        }
        measured = std::fmax(measured, sum);
      }
    }
    EXPECT_LE(measured, lebesgue_bound(n));
    EXPECT_GT(measured, lebesgue_bound(n) - 0.5);
  }
}

}  // namespace
}  // namespace integrals
