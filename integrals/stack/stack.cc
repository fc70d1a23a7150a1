#include "integrals/stack/stack.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace integrals {

double Stack::strongest() const {
  double mu = 0.0;
  for (std::size_t k = 0; k < layers(); ++k) {
    mu = std::max({mu, mu_in[k], mu_out[k]});
  }
  return mu;
}

double Stack::same_point() const {
  double thinnest = radius[0];
  for (std::size_t k = 1; k < layers(); ++k) {
    thinnest = std::min(thinnest, radius[k] - radius[k - 1]);
  }
  return std::min(1e-12 * radius.back(), 1e-3 * thinnest);
}

double band_arc(Band b, double r) {
  // u = r sin(phi) in [lo, hi]: twice the arc from asin(lo / r) to
  // asin(hi / r), each clamped to [-pi/2, pi/2].
  const auto arc_to = [r](double u) {
    return u >= r    ? std::numbers::pi / 2
           : u <= -r ? -std::numbers::pi / 2
                     : std::asin(u / r);
  };
  return 2 * (arc_to(b.hi) - arc_to(b.lo));
}

Turn turn_of(Angle a) {
  return {-std::cos(a.rest), std::sin(a.psi <= a.rest ? a.psi : a.rest)};
}

}  // namespace integrals
