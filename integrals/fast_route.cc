#include "integrals/fast_route.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "integrals/chord_line_rule.h"
#include "integrals/chord_rule.h"
#include "integrals/disc_rule.h"

namespace integrals {

namespace {

constexpr double kPi = std::numbers::pi;
// Below this a disc rule's own rounding takes over.
constexpr double kFinestDiscRtol = 1e-15;

Estimate average(Estimate integral, double area) {
  return {integral.value / area, integral.error / area};
}

Estimate difference(Estimate a, Estimate b) {
  // The rounding of the two values stays in their difference.
  const double rounding = 4 * std::numeric_limits<double>::epsilon() *
                          (std::fabs(a.value) + std::fabs(b.value));
  return {a.value - b.value, a.error + b.error + rounding};
}

// Where the inner disc and the ring attenuate very differently, e_u and e_v
// change within a layer at the tangents to the inner circle, 1 / (kappa r1)
// thin in the square root of the distance: beyond kappa r1 = 100 the chord
// rule's largest orders no longer resolve it, unless the ring is so dark
// that every path through the inner disc underflows anyway.
bool chords_in_reach(const Geometry& g) {
  const double kappa_r1 = std::max(std::fabs(g.sts - g.stc), g.stc) * g.r1;
  return kappa_r1 <= 100.0 || g.stc * (g.r2 - g.r1) > 350.0;
}

void ring_averages(const Geometry& g, Angle angle, double rtol,
                   RegionAverages& out) {
  const double area = kPi * (g.r2 - g.r1) * (g.r2 + g.r1);
  // The ring's share of the outer disc bounds what the difference keeps.
  const double share = area / (kPi * g.r2 * g.r2);
  // A quarter of the tolerance for each disc, half for the corrections.
  const double disc_rtol = std::max(rtol * share / 4, kFinestDiscRtol);
  const Estimate outer =
      disc_integral({g.r2, g.r2, g.stc, 0.0}, angle, disc_rtol);
  const Estimate inner =
      disc_integral({g.r1, g.r2, g.stc, g.stc}, angle, disc_rtol);
  const Estimate plain = difference(outer, inner);
  const double scale = std::fabs(plain.value);
  const std::array<double, 2> kappa = {g.sts - g.stc, -g.stc};
  const std::optional<std::array<Estimate, 2>> lines = chord_line_corrections(
      g.r1, g.r2, g.stc, kappa, angle, {scale, scale}, rtol / 2);
  // Out of the chord rule's reach its levels can agree by chance: the plain
  // route takes the ring over, and the chord rule is not run at all.
  if (!lines && !chords_in_reach(g)) {
    const double inf = std::numeric_limits<double>::infinity();
    out.ring_both = out.ring_only = average({plain.value, inf}, area);
    return;
  }
  const std::array<Estimate, 2> c =
      lines ? *lines
            : chord_corrections(g.r1, g.r2, g.stc, kappa, angle, {scale, scale},
                                rtol / 2);
  std::array<Estimate, 2> ring;
  for (std::size_t m = 0; m < 2; ++m) {
    ring[m] = {plain.value + c[m].value, plain.error + c[m].error};
  }
  out.ring_both = average(ring[0], area);
  out.ring_only = average(ring[1], area);
}

}  // namespace

RegionAverages fast_averages(const Geometry& g, Angle angle, double rtol) {
  RegionAverages out;
  const double area = kPi * g.r1 * g.r1;
  out.inner_both =
      average(disc_integral({g.r1, g.r2, g.sts, g.stc}, angle, rtol), area);
  out.inner_only =
      average(disc_integral({g.r1, g.r2, g.sts, 0.0}, angle, rtol), area);
  if (g.r2 > g.r1) {
    ring_averages(g, angle, rtol, out);
  } else {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    out.ring_both = out.ring_only = {nan, 0.0};
  }
  return out;
}

}  // namespace integrals
