#include "integrals/stack/polar_route.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "integrals/routes/azimuth_breaks.h"
#include "integrals/routes/path_lengths.h"
#include "integrals/rules/order_sequence.h"
#include "integrals/rules/tanh_sinh.h"

namespace integrals {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kFirstLevel = 4;
// The work limit: about 450 nodes per panel and direction.
constexpr int kLastLevel = 12;

// The azimuths at which the integrand at radius r has a kink or a near
// singularity: where a line is tangent to an inner circle, where a line's
// distance from the centre is extreme, and where the band's edges cut the
// circle of radius r. Sorted, from -pi/2 round to 3pi/2.
std::vector<AzimuthBreak> azimuth_breaks(const Stack& s, double r, double psi) {
  std::vector<AzimuthBreak> breaks = extreme_breaks(psi);
  for (double radius : s.radius) {
    if (!(radius < r)) break;
    add_tangent_breaks(radius, r, psi, breaks);
  }
  for (double edge : {s.band.lo, s.band.hi}) {
    if (std::fabs(edge) < r) {
      const double t = std::asin(edge / r);
      breaks.push_back({t});
      breaks.push_back({kPi - t});
    }
  }
  close_breaks(breaks);
  return breaks;
}

// The radii inside the layer at which the azimuthal integral is not smooth
// in r: where a tangent of the incoming line to an inner circle, or an edge
// of the band, meets a tangent of the outgoing line to an inner circle, and
// where an edge of the band touches the circle of radius r.
std::vector<double> radius_breaks(const Stack& s, std::size_t k, Turn t) {
  const double lo = s.inner_radius(k), hi = s.radius[k];
  std::vector<double> breaks = {lo, hi};
  auto add = [&](double r) {
    if (r > lo && r < hi) breaks.push_back(r);
  };
  std::vector<double> us = {s.band.lo, s.band.hi}, vs;
  for (std::size_t j = 0; j < k; ++j) {
    for (double side : {-1.0, 1.0}) {
      us.push_back(side * s.radius[j]);
      vs.push_back(side * s.radius[j]);
    }
  }
  if (t.sin_psi > 0.0) {
    for (double u : us) {
      for (double v : vs) {
        // |p|^2 sin^2 psi = u^2 - 2 u v cos psi + v^2.
        add(std::sqrt(std::fmax(u * u - 2 * u * v * t.cos_psi + v * v, 0.0)) /
            t.sin_psi);
      }
    }
  }
  add(std::fabs(s.band.lo));
  add(std::fabs(s.band.hi));
  std::sort(breaks.begin(), breaks.end());
  breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
  return breaks;
}

// The exponent of one media at a point: the lengths of both rays inside
// each disc, the layers' shares their differences.
double exponent(const Media& m, const std::vector<double>& in_len,
                const std::vector<double>& out_len) {
  double e = 0.0;
  for (std::size_t j = 0; j < in_len.size(); ++j) {
    const double in_prev = j == 0 ? 0.0 : in_len[j - 1];
    const double out_prev = j == 0 ? 0.0 : out_len[j - 1];
    e += m.in[j] * std::fmax(in_len[j] - in_prev, 0.0) +
         m.out[j] * std::fmax(out_len[j] - out_prev, 0.0);
  }
  return e;
}

struct Setting {
  const Stack& stack;
  const std::vector<Media>& media;
  std::size_t k;
  double psi;
};

// The integrals of each media's transmission over the circle at radius r,
// gaps[j] the radius of circle j less r.
void circle_integrals(const Setting& st, double r,
                      const std::vector<double>& gaps,
                      const std::vector<TanhSinhNode>& rule,
                      std::vector<double>& sums) {
  const Stack& s = st.stack;
  std::fill(sums.begin(), sums.end(), 0.0);
  const std::vector<AzimuthBreak> breaks = azimuth_breaks(s, r, st.psi);
  std::vector<double> in_len(s.layers()), out_len(s.layers());
  std::vector<double> panel(st.media.size());
  for (std::size_t j = 0; j + 1 < breaks.size(); ++j) {
    const AzimuthBreak& lo = breaks[j];
    const AzimuthBreak& hi = breaks[j + 1];
    if (hi.angle <= lo.angle) continue;
    const double u_mid = r * std::sin(0.5 * (lo.angle + hi.angle));
    if (u_mid < s.band.lo || u_mid > s.band.hi) continue;
    std::fill(panel.begin(), panel.end(), 0.0);
    for (const TanhSinhNode& n : rule) {
      const TanhSinhOffset a = tanh_sinh_offset(n, lo.angle, hi.angle);
      const AzimuthBreak& end = n.upper ? hi : lo;
      const double angle = a.value();
      const Ray in{-r * std::cos(angle),
                   r * below_one(angle, a.offset, end.in_extreme)};
      const Ray out{r * std::cos(angle - st.psi),
                    r * below_one(angle - st.psi, a.offset, end.out_extreme)};
      for (std::size_t c = 0; c < s.layers(); ++c) {
        in_len[c] = ray_length(r, gaps[c], in);
        out_len[c] = ray_length(r, gaps[c], out);
      }
      for (std::size_t m = 0; m < st.media.size(); ++m) {
        panel[m] +=
            n.weight * std::exp(-exponent(st.media[m], in_len, out_len));
      }
    }
    for (std::size_t m = 0; m < st.media.size(); ++m) {
      sums[m] += panel[m] * 0.5 * (hi.angle - lo.angle);
    }
  }
}

// The integrals of each media's transmission over the layer with one rule,
// and the layer's area in the band with the same rule. Sums are formed per
// panel and per circle: a single running sum of the millions of terms of
// the finest rules would lose 1e-13 to rounding.
std::vector<double> layer_integrals(const Setting& st,
                                    const std::vector<double>& rbreaks,
                                    const std::vector<TanhSinhNode>& rule) {
  const Stack& s = st.stack;
  const std::size_t count = st.media.size();
  std::vector<double> sums(count + 1, 0.0), circle(count), panel(count + 1);
  std::vector<double> gaps(s.layers());
  for (std::size_t i = 0; i + 1 < rbreaks.size(); ++i) {
    const double lo = rbreaks[i], hi = rbreaks[i + 1];
    std::fill(panel.begin(), panel.end(), 0.0);
    for (const TanhSinhNode& n : rule) {
      const TanhSinhOffset rn = tanh_sinh_offset(n, lo, hi);
      const double r = rn.value();
      // Exact where the node is near a circle: then its end is that radius.
      for (std::size_t c = 0; c < s.layers(); ++c) {
        gaps[c] = (s.radius[c] - rn.end) - rn.offset;
      }
      circle_integrals(st, r, gaps, rule, circle);
      for (std::size_t m = 0; m < count; ++m) {
        panel[m] += n.weight * r * circle[m];
      }
      panel[count] += n.weight * r * band_arc(s.band, r);
    }
    for (std::size_t m = 0; m <= count; ++m) {
      sums[m] += panel[m] * 0.5 * (hi - lo);
    }
  }
  return sums;
}

}  // namespace

std::vector<Estimate> polar_layer_averages(const Stack& stack,
                                           const std::vector<Media>& media,
                                           std::size_t k, Angle a,
                                           double rtol) {
  const Setting st{stack, media, k, a.psi};
  const std::vector<double> rbreaks = radius_breaks(stack, k, turn_of(a));
  const std::size_t count = media.size();
  bool missed = false;
  std::vector<Estimate> result = raise_order(
      kLastLevel - kFirstLevel + 1, Settling::kFast,
      [&](std::size_t i) {
        std::vector<double> sums = layer_integrals(
            st, rbreaks, tanh_sinh_rule(kFirstLevel + static_cast<int>(i)));
        const double area = sums[count];
        missed = !(area > 0.0);
        sums.pop_back();
        for (double& v : sums) v /= area;
        return sums;
      },
      [&](const std::vector<Estimate>& e) {
        if (missed) return true;
        for (const Estimate& x : e) {
          if (!x.within(rtol)) return false;
        }
        return true;
      });
  if (missed) return std::vector<Estimate>(count, {kNaN, 0.0});
  return result;
}

}  // namespace integrals
