#include "integrals/routes/polar_rule.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "integrals/routes/azimuth_breaks.h"
#include "integrals/routes/path_lengths.h"
#include "integrals/rules/order_sequence.h"
#include "integrals/rules/tanh_sinh.h"

namespace integrals {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kFirstLevel = 4;
// The work limit: about 450 nodes per panel and direction.
constexpr int kLastLevel = 12;

// The attenuation coefficients of the inner disc and the ring for one
// average; "both" uses those of the geometry.
struct Media {
  double inner = 0.0;
  double ring = 0.0;
};

// The region of the points p: radii from lo to hi, and the two media whose
// averages are taken over it.
struct Region {
  double lo = 0.0;
  double hi = 0.0;
  std::array<Media, 2> media;
};

// The azimuths at which the integrand at radius r has a kink or a near
// singularity: where a line is tangent to the inner circle (once p is outside
// it), and where a line's distance from the centre is extreme. Sorted, in
// from -pi/2 round to 3pi/2.
std::vector<AzimuthBreak> azimuth_breaks(double r, double r1, double psi) {
  std::vector<AzimuthBreak> breaks = extreme_breaks(psi);
  if (r > r1) add_tangent_breaks(r1, r, psi, breaks);
  close_breaks(breaks);
  return breaks;
}

// The radii inside the region at which tangents of both lines to the inner
// circle meet: there the azimuthal integral is not smooth in r.
std::vector<double> radius_breaks(const Region& region, double r1, double psi) {
  std::vector<double> breaks = {region.lo, region.hi};
  for (double c : {std::cos(psi / 2), std::sin(psi / 2)}) {
    if (c > 0.0 && r1 / c > region.lo && r1 / c < region.hi) {
      breaks.push_back(r1 / c);
    }
  }
  std::sort(breaks.begin(), breaks.end());
  return breaks;
}

// The integrals of both media's transmission over the circle at the radial
// node rn, gap1 and gap2 the radii less its radius.
std::array<double, 2> circle_integrals(const Geometry& g, double psi,
                                       const Region& region, double r,
                                       double gap1, double gap2,
                                       const std::vector<TanhSinhNode>& rule) {
  std::array<double, 2> sums = {0.0, 0.0};
  const std::vector<AzimuthBreak> breaks = azimuth_breaks(r, g.r1, psi);
  for (std::size_t j = 0; j + 1 < breaks.size(); ++j) {
    const AzimuthBreak& lo = breaks[j];
    const AzimuthBreak& hi = breaks[j + 1];
    if (hi.angle <= lo.angle) continue;
    std::array<double, 2> panel = {0.0, 0.0};
    for (const TanhSinhNode& n : rule) {
      const TanhSinhOffset a = tanh_sinh_offset(n, lo.angle, hi.angle);
      const AzimuthBreak& end = n.upper ? hi : lo;
      const double angle = a.value();
      const Ray in{-r * std::cos(angle),
                   r * below_one(angle, a.offset, end.in_extreme)};
      const Ray out{r * std::cos(angle - psi),
                    r * below_one(angle - psi, a.offset, end.out_extreme)};
      const PathLengths len = path_lengths(r, gap1, gap2, in, out);
      for (std::size_t m = 0; m < 2; ++m) {
        const Media& md = region.media[m];
        panel[m] +=
            n.weight * std::exp(-md.inner * len.inner - md.ring * len.ring);
      }
    }
    for (std::size_t m = 0; m < 2; ++m) {
      sums[m] += panel[m] * 0.5 * (hi.angle - lo.angle);
    }
  }
  return sums;
}

// The integrals of both media's transmission over the region with one rule.
// Sums are formed per panel and per circle: a single running sum of the
// millions of terms of the finest rules would lose 1e-13 to rounding.
std::array<double, 2> region_integrals(const Geometry& g, double psi,
                                       const Region& region,
                                       const std::vector<TanhSinhNode>& rule) {
  std::array<double, 2> sums = {0.0, 0.0};
  const std::vector<double> breaks = radius_breaks(region, g.r1, psi);
  for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
    const double lo = breaks[i], hi = breaks[i + 1];
    std::array<double, 2> panel = {0.0, 0.0};
    for (const TanhSinhNode& n : rule) {
      const TanhSinhOffset rn = tanh_sinh_offset(n, lo, hi);
      const double r = rn.value();
      // Exact where the node is near a circle: then its end is that radius.
      const std::array<double, 2> circle =
          circle_integrals(g, psi, region, r, (g.r1 - rn.end) - rn.offset,
                           (g.r2 - rn.end) - rn.offset, rule);
      for (std::size_t m = 0; m < 2; ++m) {
        panel[m] += n.weight * r * circle[m];
      }
    }
    for (std::size_t m = 0; m < 2; ++m) sums[m] += panel[m] * 0.5 * (hi - lo);
  }
  return sums;
}

// Both averages over the region, the level of the rule raised until the
// changes from level to level show it converged (sequence errors).
std::array<Estimate, 2> region_averages(const Geometry& g, double psi,
                                        const Region& region, double rtol) {
  const double area = kPi * (region.hi - region.lo) * (region.hi + region.lo);
  return raise_order(
      kLastLevel - kFirstLevel + 1, Settling::kFast,
      [&](std::size_t i) {
        std::array<double, 2> sums = region_integrals(
            g, psi, region, tanh_sinh_rule(kFirstLevel + static_cast<int>(i)));
        for (double& v : sums) v /= area;
        return sums;
      },
      [&](const std::array<Estimate, 2>& e) {
        return e[0].within(rtol) && e[1].within(rtol);
      });
}

}  // namespace

std::array<Estimate, 2> polar_inner_averages(const Geometry& g, double psi,
                                             double rtol) {
  return region_averages(
      g, psi, {0.0, g.r1, {Media{g.sts, g.stc}, Media{g.sts, 0.0}}}, rtol);
}

std::array<Estimate, 2> polar_ring_averages(const Geometry& g, double psi,
                                            double rtol) {
  return region_averages(
      g, psi, {g.r1, g.r2, {Media{g.sts, g.stc}, Media{0.0, g.stc}}}, rtol);
}

RegionAverages polar_averages(const Geometry& g, double psi, double rtol) {
  RegionAverages out;
  const std::array<Estimate, 2> inner = polar_inner_averages(g, psi, rtol);
  out.inner_both = inner[0];
  out.inner_only = inner[1];
  if (g.r2 > g.r1) {
    const std::array<Estimate, 2> ring = polar_ring_averages(g, psi, rtol);
    out.ring_both = ring[0];
    out.ring_only = ring[1];
  } else {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    out.ring_both = out.ring_only = {nan, 0.0};
  }
  return out;
}

}  // namespace integrals
