// The antiderivatives in v against a plain quadrature of the outgoing
// line's factor written from its definition: between each pair of
// circles, v = p + (q - p)(1 - cos phi) / 2 makes the square roots of the
// lengths analytic in phi, and a Gauss-Legendre rule of high order in phi
// converges to rounding.
#include "integrals/stack/outgoing_series.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "gtest/gtest.h"
#include "integrals/rules/gauss_legendre.h"

namespace integrals {
namespace {

// g's exponent at v for layer k: the outgoing line from a point of the layer
// at v leaves through every circle j >= k and, before its nearest point,
// crosses every inner circle whole; the part linear in its position taken
// out.
double exponent(const Stack& s, std::size_t k, Turn t, bool before, double v) {
  double e = (s.mu_in[k] - s.mu_out[k] * t.cos_psi) / t.sin_psi * v;
  for (std::size_t j = 0; j < s.layers(); ++j) {
    if (j < k && !before) continue;
    const double h2 = s.radius[j] * s.radius[j] - v * v;
    if (h2 <= 0.0) continue;
    const double next = j + 1 < s.layers() ? s.mu_out[j + 1] : 0.0;
    e -= (j < k ? 2.0 : 1.0) * (s.mu_out[j] - next) * std::sqrt(h2);
  }
  return e;
}

// The integral of g e^-offset from lo to hi, cut at every circle and at
// distances 10^-7 .. 10^-1 on both sides of each, so that no piece lies
// closer to a circle beyond its ends than a ninth of its length where the
// circles are at least 10^-7 apart.
double plain_integral(const Stack& s, std::size_t k, Turn t, bool before,
                      double offset, double lo, double hi) {
  std::vector<double> cuts = {lo, hi};
  for (double r : s.radius) {
    for (double c : {r, -r}) {
      for (double d = 0.0; d < 0.2; d = d == 0.0 ? 1e-7 : 10 * d) {
        for (double at : {c - d, c + d}) {
          if (lo < at && at < hi) cuts.push_back(at);
        }
      }
    }
  }
  std::sort(cuts.begin(), cuts.end());
  double sum = 0.0;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const double p = cuts[i], q = cuts[i + 1];
    for (const GaussNode& n : gauss_legendre(96)) {
      const double phi = std::numbers::pi / 2 * (1.0 + n.x);
      const double v = p + (q - p) * (1.0 - std::cos(phi)) / 2;
      sum += n.weight * std::numbers::pi / 2 * (q - p) / 2 * std::sin(phi) *
             std::exp(exponent(s, k, t, before, v) - offset);
    }
  }
  return sum;
}

TEST(OutgoingSeries, DifferencesMatchAPlainQuadratureOfTheFactor) {
  const struct {
    Stack s;
    std::size_t k;
    double psi_deg;
  } rows[] = {
      {{{1.0}, {0.7}, {1.3}, {-1.0, 1.0}}, 0, 40.0},
      {{{0.5, 0.9, 1.0}, {0.0, 0.8, 0.3}, {0.0, 1.0, 0.3}, {-1.0, 1.0}},
       1,
       121.0},
      {{{0.5, 0.9, 1.0}, {0.0, 0.8, 0.3}, {0.0, 1.0, 0.3}, {-1.0, 1.0}},
       2,
       8.0},
      // A thin strong wall outside the layer, and strong outer layers that
      // leave g far below the least normal double before its shift.
      {{{0.9, 0.91, 1.0}, {0.4, 6.0, 0.2}, {0.4, 6.0, 0.2}, {-1.0, 1.0}},
       0,
       75.0},
      {{{0.2, 1.0}, {0.0, 0.0}, {800.0, 800.0}, {-1.0, 1.0}}, 0, 90.0},
      // A strong wall a millionth thick outside the layer, and a strong
      // skin as thin round it: the exponent's terms of the thin layer's
      // two circles are hundreds to a million times what they cancel to.
      {{{0.6, 0.600001, 1.0}, {0.5, 200.0, 0.1}, {0.8, 50.0, 0.1}, {-1.0, 1.0}},
       0,
       45.0},
      {{{0.8, 0.999999, 1.0},
        {0.2, 0.5, 3000.0},
        {0.2, 0.5, 3000.0},
        {-1.0, 1.0}},
       1,
       100.0},
  };
  for (const auto& [s, k, psi_deg] : rows) {
    SCOPED_TRACE(testing::Message() << "layer " << k << " at " << psi_deg);
    const double psi = psi_deg * std::numbers::pi / 180.0;
    const Turn t{std::cos(psi), std::sin(psi)};
    const std::optional<OutgoingSeries> o = outgoing_series(s, k, t, 1e-10);
    ASSERT_TRUE(o.has_value());
    const double r = s.radius[k];
    for (bool before : {false, true}) {
      const std::optional<VAntiderivative>& g = o->g[before ? 1 : 0];
      if (!g) {
        EXPECT_EQ(k, 0u);  // the disc has one function
        continue;
      }
      // The comparison in a scale of its own, where g keeps to normal
      // doubles: its largest exponent on a fine grid.
      double offset = -std::numeric_limits<double>::infinity();
      for (int i = 0; i <= 1000; ++i) {
        offset =
            std::max(offset, exponent(s, k, t, before, r * (i / 500.0 - 1)));
      }
      const double whole = plain_integral(s, k, t, before, offset, -r, r);
      for (auto [a, b] : {std::pair{-r, r},
                          {-0.3 * r, 0.8 * r},
                          {0.95 * r, r},
                          {-r, -0.999 * r}}) {
        SCOPED_TRACE(testing::Message()
                     << before << " [" << a << ", " << b << "]");
        const Estimate e = g->between(a, b);
        const double plain = plain_integral(s, k, t, before, offset, a, b);
        const double scale = std::exp(g->shift() - offset);
        const double value = e.value * scale;
        const double error = e.error * scale;
        // Good to far below rtol of g's whole integral, however small the
        // stretch, and within the bound it states.
        EXPECT_LE(error, 1e-10 * whole);
        EXPECT_NEAR(value, plain, error + 1e-13 * plain);
      }
    }
  }
}

TEST(OutgoingSeries, ChordsAcrossAThinLayerKeepTheirDigits) {
  // A wall of a thousandth of the radius round a strong core: a chord
  // across it spans a stretch of v of its thickness times sin psi, a
  // ten-thousandth of g's range. Its difference must hold rtol of such a
  // chord's integral where g is at its largest (1, after the shift),
  // however large the integral of the panel it lies in.
  // Within a degree of 0 and of 180 the stretch is a hundredth of that
  // again.
  const Stack s{{1.0, 1.001}, {5.0, 0.1}, {5.0, 0.1}, {-1.001, 1.001}};
  const std::size_t k = 1;
  const struct {
    double psi_deg, rtol;
  } rows[] = {{15.6, 1e-11},
              {40.0, 1e-11},
              {150.0, 1e-11},
              {179.9, 1e-10},
              {0.3, 1e-10}};
  for (const auto [psi_deg, rtol] : rows) {
    const double psi = psi_deg * std::numbers::pi / 180.0;
    const Turn t{std::cos(psi), std::sin(psi)};
    const std::optional<OutgoingSeries> o = outgoing_series(s, k, t, rtol);
    ASSERT_TRUE(o.has_value());
    const double stretch = 0.001 * t.sin_psi;
    for (bool before : {false, true}) {
      const VAntiderivative& g = *o->g[before ? 1 : 0];
      for (double centre : {-0.6, 0.0, 0.35, 0.8}) {
        SCOPED_TRACE(testing::Message()
                     << psi_deg << " degrees, " << before << " at " << centre);
        const double a = centre - stretch / 2, b = centre + stretch / 2;
        const Estimate e = g.between(a, b);
        const double plain = plain_integral(s, k, t, before, g.shift(), a, b);
        EXPECT_LE(e.error, rtol * stretch);
        EXPECT_NEAR(e.value, plain, e.error + 1e-14 * plain);
      }
    }
  }
}

}  // namespace
}  // namespace integrals
