#include "integrals/rules/chebyshev.h"

#include <cmath>
#include <random>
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
    }
  }
}

// The estimate against the interpolant's error measured on a fine grid, at
// every degree the interpolants use: functions analytic near [-1, 1] (an
// entire one, poles at different distances), powers of the distance to an
// end (half-integer, as at an event angle seen without the quadratic map),
// and a kink of the third derivative inside. The estimate must hold, and
// where the coefficients fall geometrically stay within a factor 100 of the
// error, so that it costs no doubling of the degree.
TEST(Chebyshev, InterpolationErrorBoundsTheMeasuredError) {
  const struct {
    const char* name;
    double (*f)(double);
    bool geometric;
  } rows[] = {
      {"exp", [](double t) { return std::exp(t); }, true},
      {"pole at 1.5", [](double t) { return 1.0 / (1.5 - t); }, true},
      {"poles at +-0.3i", [](double t) { return 1.0 / (0.09 + t * t); }, true},
      {"(1-t)^4.5", [](double t) { return std::pow(1.0 - t, 4.5); }, false},
      {"(1-t)^2.5", [](double t) { return std::pow(1.0 - t, 2.5); }, false},
      {"(1+t)^1.5", [](double t) { return std::pow(1.0 + t, 1.5); }, false},
      {"|t-0.3|^3", [](double t) { return std::pow(std::fabs(t - 0.3), 3); },
       false},
  };
  for (const auto& row : rows) {
    for (int n : {12, 16, 24, 48, 96}) {
      SCOPED_TRACE(testing::Message() << row.name << " n " << n);
      const std::vector<double> v = sampled(n, row.f);
      double measured = 0.0;
      for (int i = 0; i <= 4000; ++i) {
        const double t = -1.0 + i / 2000.0;
        measured = std::fmax(measured,
                             std::fabs(lobatto_interpolate(v, t) - row.f(t)));
      }
      const double estimate = interpolation_error(v);
      // The values' own rounding, which no estimate sees below it.
      const double rounding = 1e-14;
      EXPECT_GE(estimate + rounding, measured);
      if (row.geometric) {
        EXPECT_LE(estimate, 100 * measured + rounding);
      }
    }
  }
}

// The Lagrange basis as the plain product over the points cos(pi j / n),
// sampled across every gap between neighbouring points and at the points
// themselves: the carried error of given errors is the sum of their
// products with the moduli of the basis, and with every error 1 it is the
// Lebesgue function, whose largest value must stay below the 4 that the
// error budget assumes up to degree 96.
TEST(Chebyshev, CarriedErrorIsTheSumOverTheModuliOfTheBasis) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> error(0.0, 1.0);
  for (int n : {12, 24, 48, 96}) {
    SCOPED_TRACE(n);
    std::vector<double> x, errors, ones(static_cast<std::size_t>(n) + 1, 1.0);
    for (int j = 0; j <= n; ++j) {
      x.push_back(std::cos(M_PI * j / n));
      errors.push_back(error(rng));
    }
    LobattoBasis basis(n);
    double lebesgue = 0.0;
    for (int gap = 0; gap < n; ++gap) {
      for (int s = 0; s < 16; ++s) {
        const double t = x[gap] + (x[gap + 1] - x[gap]) * s / 16.0;
        double sum = 0.0, weighted = 0.0;
        for (int j = 0; j <= n; ++j) {
          double l = 1.0;
          for (int k = 0; k <= n; ++k) {
            if (k != j) l *= (t - x[k]) / (x[j] - x[k]);
          }
          sum += std::fabs(l);
          weighted += std::fabs(l) * errors[j];
        }
        basis.at(t);
        EXPECT_NEAR(basis.carried_error(errors), weighted, 1e-12 * weighted);
        EXPECT_NEAR(basis.carried_error(ones), sum, 1e-12 * sum);
        lebesgue = std::fmax(lebesgue, sum);
      }
    }
    EXPECT_LT(lebesgue, 4.0);
  }
}

}  // namespace
}  // namespace integrals
