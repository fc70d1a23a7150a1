/*
 * Packs one angle's data for the chord rules and lists the w where their integrand breaks: the
 * corner w*, the inner end's tangency and the outer end's tangencies with the inner circle.
 */
#include "integrals/routes/chord_breaks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace integrals {

namespace {

constexpr double kPi = std::numbers::pi;

}  // namespace

ChordSetting chord_setting(double r1, double r2, double stc,
                           std::array<double, 2> kappa, Angle angle) {
  // (r2 - r1)(r2 + r1) keeps a thin ring's area accurate where r2^2 - r1^2 would cancel.
  return {r1,
          r2,
          stc,
          kappa,
          -std::cos(angle.rest),
          std::sin(angle.psi <= angle.rest ? angle.psi : angle.rest),
          (r2 - r1) * (r2 + r1),
          angle};
}

double corner_w(double r1, double r2, double cos_psi) {
  const double u = r2 * cos_psi;
  return std::fabs(u) < r1 ? std::asin(u / r1)
                           : std::numeric_limits<double>::quiet_NaN();
}

std::vector<double> chord_breaks(double r1, double r2, double cos_psi,
                                 Angle a) {
  std::vector<double> breaks = {-kPi / 2, kPi / 2};
  auto add_u = [&](double u) {
    if (std::fabs(u) < r1) breaks.push_back(std::asin(u / r1));
  };
  if (const double w = corner_w(r1, r2, cos_psi); !std::isnan(w)) {
    breaks.push_back(w);
  }
  if (a.psi > 0.0 && a.rest > 0.0) breaks.push_back(a.rest - kPi / 2);
  // p on the outer circle at azimuth phi with x > 0.
  const double w1 = std::asin(r1 / r2);
  // Each phi is an outer-circle azimuth whose outgoing line touches the inner circle; only x > 0
  // and distances inside the inner disc count. Equal breaks survive the sort.
  for (double phi : {a.psi - w1, a.psi + w1, w1 - a.rest, -w1 - a.rest}) {
    if (std::cos(phi) > 0.0) add_u(-r2 * std::sin(phi));
  }
  std::sort(breaks.begin(), breaks.end());
  return breaks;
}

}  // namespace integrals
