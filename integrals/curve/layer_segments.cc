#include "integrals/curve/layer_segments.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace integrals {

namespace {

constexpr double kPi = std::numbers::pi;

// The theta of the points of circle m whose incoming line is singular there:
// u = +-r_i for the circles i <= m, past the point of contact (s >= 0) and
// inside the band, and u at a band edge that crosses the circle, on both
// sides.
std::vector<double> incoming_thetas(const Stack& s, std::size_t m) {
  const double r_m = s.radius[m];
  std::vector<double> out;
  for (std::size_t i = 0; i <= m; ++i) {
    for (const double x : {-s.radius[i], s.radius[i]}) {
      if (s.band.lo <= x && x <= s.band.hi) out.push_back(std::asin(x / r_m));
    }
  }
  for (const double e : {s.band.lo, s.band.hi}) {
    if (std::fabs(e) < r_m) {
      const double theta = std::asin(e / r_m);
      out.push_back(theta);
      out.push_back(kPi - theta);
    }
  }
  return out;
}

}  // namespace

std::vector<double> layer_events(const Stack& s, std::size_t k) {
  std::vector<double> out;
  for (std::size_t m = k == 0 ? 0 : k - 1; m <= k; ++m) {
    const double r_m = s.radius[m];
    for (const double theta : incoming_thetas(s, m)) {
      for (std::size_t j = 0; j <= m; ++j) {
        for (const double y : {-s.radius[j], s.radius[j]}) {
          // phi = theta - psi with v = r_m sin phi = y and w = r_m cos phi
          // <= 0.
          const double phi = kPi - std::asin(y / r_m);
          double psi = theta - phi;
          if (psi < -kPi) psi += 2 * kPi;
          if (psi > 0.0 && psi < kPi) out.push_back(psi);
        }
      }
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<PsiSegment> layer_segments(const Stack& s, std::size_t k) {
  const std::vector<double> events = layer_events(s, k);
  // The disc that the band holds whole has no event: its average is even
  // and of period 2 pi, analytic at 0 and pi as well. Elsewhere 0 and pi
  // are such points where the tangents to a circle meet themselves.
  const bool analytic_ends = k == 0 && band_arc(s.band, s.radius[0]) == 2 * kPi;
  std::vector<PsiEvent> all = {{0.0, false, !analytic_ends},
                               {kPi, !analytic_ends, false}};
  for (const double psi : events) all.push_back({psi, true, true});
  return segments_between(all);
}

}  // namespace integrals
