// The line route's averages, along the lines by the antiderivatives in v or
// by the rule along each line, against the plain polar route, which assumes
// nothing of the integrand's form: stacks with unlike coefficients in and
// out, holes, beams off the centre, a thin layer, six layers; angles from
// next to 0, where the outgoing lines' distances crowd into a short range,
// to next to 180 degrees, where the factors of u and of v grow apart.
#include "integrals/stack/line_route.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "gtest/gtest.h"
#include "integrals/rules/error_budget.h"
#include "integrals/stack/polar_route.h"

namespace integrals {
namespace {

struct Case {
  const char* name;
  Stack stack;
};

const Case kCases[] = {
    {"disc, unlike in and out", {{1.0}, {0.7}, {1.3}, {-1.0, 1.0}}},
    {"hollow core, sample, wall, centred beam",
     {{0.5, 0.9, 1.0}, {0.0, 0.8, 0.3}, {0.0, 1.0, 0.3}, {-0.75, 0.75}}},
    {"hollow ring, beam off the centre",
     {{0.6, 1.0}, {0.0, 2.0}, {0.0, 0.5}, {-0.2, 0.9}}},
    {"thin strong wall between weak layers",
     {{0.9, 0.91, 1.0}, {0.4, 6.0, 0.2}, {0.4, 6.0, 0.2}, {-1.0, 1.0}}},
    {"six layers",
     {{0.2, 0.35, 0.6, 0.62, 0.9, 1.0},
      {2.0, 0.0, 0.9, 8.0, 0.3, 1.5},
      {1.1, 0.0, 1.5, 8.8, 0.7, 0.1},
      {-0.45, 0.85}}},
    {"strong disc in a ring",
     {{0.5, 1.0}, {40.0, 1.0}, {25.0, 2.0}, {-1.0, 1.0}}},
};

Angle angle_of(double deg) {
  const double psi = deg * std::numbers::pi / 180.0;
  return {psi, (180.0 - deg) * std::numbers::pi / 180.0};
}

TEST(LineRoute, AveragesAgreeWithThePlainPolarRoute) {
  constexpr double kRtol = 1e-9;
  for (const Case& c : kCases) {
    const Stack& s = c.stack;
    for (double deg : {0.02, 1.0, 33.0, 90.0, 121.0, 170.0, 179.6, 179.99}) {
      for (std::size_t k = 0; k < s.layers(); ++k) {
        SCOPED_TRACE(testing::Message()
                     << c.name << ", layer " << k << ", angle " << deg);
        const Angle a = angle_of(deg);
        const LayerIntegral li = line_integral(s, k, a, kRtol / 4);
        const Estimate polar = polar_layer_averages(
            s, {Media{s.mu_in, s.mu_out}}, k, a, kRtol / 4)[0];
        const double line = li.integral.value / li.area.value;
        const double line_error = li.integral.error / li.integral.value +
                                  li.area.error / li.area.value;
        ASSERT_LE(line_error, kRtol / 4);
        ASSERT_LE(polar.relative_error(), kRtol / 4);
        EXPECT_LE(std::fabs(line - polar.value),
                  (line_error + polar.relative_error() + 1e-14) * polar.value)
            << line << " against " << polar.value;
      }
    }
  }
}

// The area of the disc of radius r between the lines u = lo and u = hi:
// the integral of the chord 2 sqrt(r^2 - u^2), in closed form.
double disc_area_between(double r, double lo, double hi) {
  const auto primitive = [r](double u) {
    const double x = std::clamp(u, -r, r);
    return x * std::sqrt(r * r - x * x) + r * r * std::asin(x / r);
  };
  return primitive(hi) - primitive(lo);
}

// The area of layer k that the band holds, in closed form.
double layer_area(const Stack& s, std::size_t k) {
  const double outer = disc_area_between(s.radius[k], s.band.lo, s.band.hi);
  if (k == 0) return outer;
  return outer - disc_area_between(s.radius[k - 1], s.band.lo, s.band.hi);
}

// The rule's area, which its own orders take where the lines' nodes leave
// it short, against the closed form: within its error estimate, and that
// within its share of the tolerance. The thin wall of a strong disc is
// where the lines' integral settles before the area does.
TEST(LineRoute, AreaIsTheLayersAreaInTheBand) {
  constexpr double kRtol = 1e-9 / 4;
  std::vector<Case> cases(std::begin(kCases), std::end(kCases));
  cases.push_back({"thin wall of a strong disc",
                   {{1.0 / 1.001, 1.0}, {5.0, 0.1}, {5.0, 0.1}, {-1.0, 1.0}}});
  for (const Case& c : cases) {
    const Stack& s = c.stack;
    for (double deg : {1.0, 33.0, 90.0, 170.0, 179.99}) {
      for (std::size_t k = 0; k < s.layers(); ++k) {
        SCOPED_TRACE(testing::Message()
                     << c.name << ", layer " << k << ", angle " << deg);
        const Estimate area = line_integral(s, k, angle_of(deg), kRtol).area;
        const double exact = layer_area(s, k);
        EXPECT_LE(area.error, kRtol * kLayerAreaShare * exact);
        EXPECT_LE(std::fabs(area.value - exact), area.error + 1e-14 * exact)
            << area.value << " against " << exact;
      }
    }
  }
}

}  // namespace
}  // namespace integrals
