#include "integrals/stack/u_breaks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace integrals {

std::vector<UBreak> u_breaks(const Stack& s, std::size_t k, Turn t) {
  const double r_out = s.radius[k];
  const double lo = std::max(s.band.lo, -r_out);
  const double hi = std::min(s.band.hi, r_out);
  if (!(lo < hi)) return {};
  // Every singular point, in the range or beyond it: the tangents to every
  // circle (those outside the layer's matter to the rule as its neighbours
  // when a layer is thin), and the points of the layer's circles where the
  // outgoing line touches a circle of the layer or inside it:
  // p = w b + v n, n = (-sin psi, cos psi), v = +-r_j,
  // w = -sqrt(r_m^2 - r_j^2).
  std::vector<double> points;
  for (double r : s.radius) {
    points.push_back(r);
    points.push_back(-r);
  }
  for (std::size_t m = k == 0 ? 0 : k - 1; m <= k; ++m) {
    const double r_m = s.radius[m];
    for (std::size_t j = 0; j <= m; ++j) {
      const double r_j = s.radius[j];
      const double w = -std::sqrt((r_m - r_j) * (r_m + r_j));
      for (double side : {-1.0, 1.0}) {
        points.push_back(w * t.sin_psi + side * r_j * t.cos_psi);
      }
    }
  }
  std::sort(points.begin(), points.end());
  const double same = s.same_point();
  points.erase(
      std::unique(points.begin(), points.end(),
                  [same](double a, double b) { return b - a <= same; }),
      points.end());
  std::vector<UBreak> breaks = {{lo, false}};
  for (double u : points) {
    if (u - lo > same && hi - u > same) breaks.push_back({u, true});
  }
  breaks.push_back({hi, false});
  for (UBreak& b : breaks) {
    b.room = std::numeric_limits<double>::infinity();
    b.singular = false;
    for (double u : points) {
      const double d = std::fabs(u - b.u);
      if (d <= same) {
        b.singular = true;
      } else {
        b.room = std::fmin(b.room, d);
      }
    }
  }
  return breaks;
}

}  // namespace integrals
