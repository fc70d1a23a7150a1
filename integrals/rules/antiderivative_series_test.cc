#include "integrals/rules/antiderivative_series.h"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "integrals/rules/chebyshev.h"

namespace integrals {
namespace {

std::vector<double> values_at_points(int n,
                                     const std::function<double(double)>& f) {
  std::vector<double> values;
  for (int j = 0; j <= n; ++j) values.push_back(f(lobatto_point(n, j)));
  return values;
}

// Against antiderivatives known in closed form, from -1: a polynomial of the
// interpolant's degree (exact), an entire function (to rounding; an even and
// an odd number of points, which pair differently, and an odd half degree,
// whose middle coefficient pairs with itself), and one
// with poles at +-i/5 near the interval, whose error the bound must cover;
// the degrees give both parities of the series' length.
TEST(AntiderivativeSeries, MatchesKnownIntegralsWithinItsBound) {
  const struct {
    const char* name;
    int n;
    std::function<double(double)> f, integral;  // integral from -1
  } cases[] = {
      {"t^5 - 3 t^2", 8, [](double t) { return std::pow(t, 5) - 3 * t * t; },
       [](double t) {
         return (std::pow(t, 6) - 1) / 6 - (std::pow(t, 3) + 1);
       }},
      {"exp", 24, [](double t) { return std::exp(t); },
       [](double t) { return std::exp(t) - std::exp(-1.0); }},
      {"exp, odd degree", 25, [](double t) { return std::exp(t); },
       [](double t) { return std::exp(t) - std::exp(-1.0); }},
      {"exp, odd half degree", 18, [](double t) { return std::exp(t); },
       [](double t) { return std::exp(t) - std::exp(-1.0); }},
      {"runge", 40, [](double t) { return 1 / (1 + 25 * t * t); },
       [](double t) { return (std::atan(5 * t) + std::atan(5.0)) / 5; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AntiderivativeSeries series(values_at_points(c.n, c.f), 0.0);
    const double bound = series.difference_error() + 1e-15;
    for (double t : {-1.0, -0.7, -0.1, 0.0, 0.33, 0.9, 1.0}) {
      EXPECT_NEAR(series(t), c.integral(t), bound) << t;
    }
    // Integrals between two points, the two sums taken together.
    for (const auto& [lo, hi] : {std::pair{-0.7, 0.9}, std::pair{0.33, -0.1},
                                 std::pair{-1.0, 1.0}, std::pair{0.2, 0.2}}) {
      EXPECT_NEAR(series.difference(hi, lo), c.integral(hi) - c.integral(lo),
                  2 * bound)
          << lo << ".." << hi;
    }
  }
  // The polynomial's and the entire function's tails are at rounding level.
  EXPECT_LT(AntiderivativeSeries(
                values_at_points(24, [](double t) { return std::exp(t); }), 0.0)
                .tail(),
            1e-14);
}

// Dropping the trailing terms moves no value, and no difference over a
// stretch of t, by more than the bounds allow; the terms kept are still 0
// at -1, so a value is a difference from there. Over a short stretch the
// bound falls with its width, far below the terms dropped.
TEST(AntiderivativeSeries, DroppedTermsStayWithinTheirBound) {
  const std::vector<double> values =
      values_at_points(64, [](double t) { return std::cos(3 * t) / (2 + t); });
  const AntiderivativeSeries full(values, 0.0);
  for (double negligible : {1e-12, 1e-8, 1e-4}) {
    SCOPED_TRACE(negligible);
    const AntiderivativeSeries cut(values, negligible);
    ASSERT_GT(cut.dropped(), 0.0);
    EXPECT_NEAR(cut(-1.0), 0.0, 1e-16);
    for (double t : {-0.95, -0.2, 0.4, 1.0}) {
      EXPECT_LE(std::fabs(cut(t) - full(t)),
                std::fmin(2 * negligible, cut.dropped_over(t + 1.0)) + 1e-15);
    }
    for (double width : {1e-6, 1e-3, 0.1}) {
      for (double lo : {-1.0, -0.3, 0.5}) {
        const double hi = lo + width;
        EXPECT_LE(std::fabs(cut.difference(hi, lo) - full.difference(hi, lo)),
                  cut.dropped_over(width) + 1e-15)
            << lo << " + " << width;
      }
    }
    EXPECT_LT(cut.dropped_over(1e-6), 1e-2 * cut.dropped());
    EXPECT_LE(cut.difference_error(), full.difference_error() + 2 * negligible);
  }
}

}  // namespace
}  // namespace integrals
