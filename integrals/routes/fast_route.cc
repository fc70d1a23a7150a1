#include "integrals/routes/fast_route.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "integrals/routes/chord_line_rule.h"
#include "integrals/routes/chord_rule.h"
#include "integrals/routes/disc_rule.h"
#include "integrals/rules/error_budget.h"

namespace integrals {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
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

double ring_area(const Geometry& g) {
  return kPi * (g.r2 - g.r1) * (g.r2 + g.r1);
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

}  // namespace

DiscParts disc_parts(const Geometry& g, Angle angle, double rtol) {
  DiscParts d;
  d.inner_both = disc_integral({g.r1, g.r2, g.sts, g.stc}, angle, rtol);
  d.inner_only = disc_integral({g.r1, g.r2, g.sts, 0.0}, angle, rtol);
  if (!(g.r2 > g.r1)) {
    d.ring_plain = {kNaN, 0.0};
    return d;
  }
  // The ring's part of the outer disc bounds what the difference keeps.
  const double part = ring_area(g) / (kPi * g.r2 * g.r2);
  const double disc_rtol = std::max(rtol * part * kDiscShare, kFinestDiscRtol);
  d.ring_plain =
      difference(disc_integral({g.r2, g.r2, g.stc, 0.0}, angle, disc_rtol),
                 disc_integral({g.r1, g.r2, g.stc, g.stc}, angle, disc_rtol));
  return d;
}

std::optional<RingCorrections> ring_corrections(const Geometry& g, Angle angle,
                                                double scale, double rtol,
                                                ChordRules rules) {
  const std::array<double, 2> kappa = {g.sts - g.stc, -g.stc};
  const std::optional<RingCorrections> lines = chord_line_corrections(
      g.r1, g.r2, g.stc, kappa, angle, {scale, scale}, rtol);
  if (lines || rules == ChordRules::kLineOnly) return lines;
  // Out of the chord rule's reach its levels can agree by chance: it is not
  // run at all.
  if (!chords_in_reach(g)) return std::nullopt;
  return chord_corrections(g.r1, g.r2, g.stc, kappa, angle, {scale, scale},
                           rtol);
}

RegionAverages region_averages(const Geometry& g, const DiscParts& d,
                               const std::optional<RingCorrections>& c) {
  RegionAverages out;
  const double inner_area = kPi * g.r1 * g.r1;
  out.inner_both = average(d.inner_both, inner_area);
  out.inner_only = average(d.inner_only, inner_area);
  if (!(g.r2 > g.r1)) {
    out.ring_both = out.ring_only = {kNaN, 0.0};
    return out;
  }
  const Estimate& plain = d.ring_plain;
  if (!c) {
    out.ring_both = out.ring_only = average({plain.value, kInf}, ring_area(g));
    return out;
  }
  std::array<Estimate, 2> ring;
  for (std::size_t m = 0; m < 2; ++m) {
    ring[m] = {plain.value + (*c)[m].value, plain.error + (*c)[m].error};
  }
  out.ring_both = average(ring[0], ring_area(g));
  out.ring_only = average(ring[1], ring_area(g));
  return out;
}

RegionAverages fast_averages(const Geometry& g, Angle angle, double rtol) {
  const DiscParts d = disc_parts(g, angle, rtol);
  std::optional<RingCorrections> c;
  if (g.r2 > g.r1) {
    // The corrections to their share, relative to the ring's size.
    c = ring_corrections(g, angle, std::fabs(d.ring_plain.value),
                         rtol * kCorrectionsShare);
  }
  return region_averages(g, d, c);
}

}  // namespace integrals
