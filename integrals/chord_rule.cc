#include "integrals/chord_rule.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "integrals/tanh_sinh.h"

namespace integrals {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kFirstLevel = 2;
constexpr int kLastLevel = 6;

struct Setting {
  double r1, r2, stc;
  std::array<double, 2> kappa;
  double cos_psi, sin_psi;
  double ring_area;  // r2^2 - r1^2
};

// The sums of G (e_u - 1) and G (e_u - 1)(e_v - 1) for both media.
struct Sums {
  std::array<double, 2> single = {0.0, 0.0};
  std::array<double, 2> both = {0.0, 0.0};
  void add(const Sums& o, double factor) {
    for (std::size_t m = 0; m < 2; ++m) {
      single[m] += factor * o.single[m];
      both[m] += factor * o.both[m];
    }
  }
};

// The w at which the integral along the chord is not smooth: where the
// outgoing line from the chord's outer end touches the outer circle, where
// the outgoing line from its inner end touches the inner circle (w = pi/2 -
// psi), and where that from its outer end touches the inner circle (p on the
// outer circle at azimuth phi with x > 0).
std::vector<double> chord_breaks(const Setting& s, Angle a) {
  std::vector<double> breaks = {-kPi / 2, kPi / 2};
  auto add_u = [&](double u) {
    if (std::fabs(u) < s.r1) breaks.push_back(std::asin(u / s.r1));
  };
  add_u(s.r2 * s.cos_psi);
  if (a.psi > 0.0 && a.rest > 0.0) breaks.push_back(a.rest - kPi / 2);
  const double w1 = std::asin(s.r1 / s.r2);
  for (double phi : {a.psi - w1, a.psi + w1, w1 - a.rest, -w1 - a.rest}) {
    if (std::cos(phi) > 0.0) add_u(-s.r2 * std::sin(phi));
  }
  std::sort(breaks.begin(), breaks.end());
  return breaks;
}

// The sums along the chord's part in the ring at distance u, as integrals
// over x; the x at which the outgoing line touches the inner circle split
// it, for there e_v - 1 has a square-root end.
Sums along_chord(const Setting& s, double u, double s1,
                 const std::vector<TanhSinhNode>& rule) {
  const double s2 = std::sqrt(s.ring_area + s1 * s1);
  std::vector<double> xs = {s1, s2};
  for (double side : {-1.0, 1.0}) {
    // At sin psi = 0 this is infinite or NaN, and never inside.
    const double x = (side * s.r1 - u * s.cos_psi) / s.sin_psi;
    if (x > s1 && x < s2) xs.push_back(x);
  }
  std::sort(xs.begin(), xs.end());
  Sums sums;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    const double lo = xs[i], hi = xs[i + 1];
    const double half = 0.5 * (hi - lo);
    Sums panel;
    for (const TanhSinhNode& n : rule) {
      const double x = tanh_sinh_point(n, lo, hi);
      // s2 - x exactly near the outer circle, where a strongly attenuating
      // ring leaves only the paths that start there.
      const double to_circle = n.upper && hi == s2 ? half * n.from_end : s2 - x;
      const double inside = to_circle * (s2 + x);  // r2^2 - |p|^2
      const double along = x * s.cos_psi - u * s.sin_psi;
      const double chord_half = std::sqrt(inside + along * along);
      const double out =
          along > 0.0 ? inside / (chord_half + along) : chord_half - along;
      const double g = n.weight * std::exp(-s.stc * (x + s2 + out));
      const double v = std::fabs(x * s.sin_psi + u * s.cos_psi);
      const bool crosses = along < 0.0 && v < s.r1;
      const double s1v = crosses ? std::sqrt((s.r1 - v) * (s.r1 + v)) : 0.0;
      for (std::size_t m = 0; m < 2; ++m) {
        panel.single[m] += g;
        if (crosses) panel.both[m] += g * std::expm1(-2 * s.kappa[m] * s1v);
      }
    }
    sums.add(panel, half);
  }
  return sums;
}

Sums chord_sums(const Setting& s, const std::vector<double>& breaks,
                const std::vector<TanhSinhNode>& rule) {
  Sums total;
  for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
    const double lo = breaks[i], hi = breaks[i + 1];
    if (hi <= lo) continue;
    Sums panel;
    for (const TanhSinhNode& n : rule) {
      const double w = tanh_sinh_point(n, lo, hi);
      const double s1 = s.r1 * std::cos(w);
      const Sums along = along_chord(s, s.r1 * std::sin(w), s1, rule);
      for (std::size_t m = 0; m < 2; ++m) {
        // du = r1 cos w dw = s1 dw.
        const double f = n.weight * s1 * std::expm1(-2 * s.kappa[m] * s1);
        panel.single[m] += f * along.single[m];
        panel.both[m] += f * along.both[m];
      }
    }
    total.add(panel, 0.5 * (hi - lo));
  }
  return total;
}

}  // namespace

std::array<ChordCorrections, 2> chord_corrections(
    double r1, double r2, double stc, std::array<double, 2> kappa, Angle angle,
    std::array<double, 2> scale, double rtol) {
  const Setting s{r1,
                  r2,
                  stc,
                  kappa,
                  -std::cos(angle.rest),
                  std::sin(angle.psi <= angle.rest ? angle.psi : angle.rest),
                  (r2 - r1) * (r2 + r1)};
  const std::vector<double> breaks = chord_breaks(s, angle);
  std::array<ChordCorrections, 2> out;
  Sums previous;
  for (int level = kFirstLevel; level <= kLastLevel; ++level) {
    const Sums now = chord_sums(s, breaks, tanh_sinh_rule(level));
    bool done = level > kFirstLevel;
    for (std::size_t m = 0; m < 2; ++m) {
      const double inf = std::numeric_limits<double>::infinity();
      const bool first = level == kFirstLevel;
      out[m].single = {
          now.single[m],
          first ? inf : std::fabs(now.single[m] - previous.single[m])};
      out[m].both = {now.both[m],
                     first ? inf : std::fabs(now.both[m] - previous.both[m])};
      done = done && out[m].single.error <= rtol * scale[m] &&
             out[m].both.error <= rtol * scale[m];
    }
    if (done) break;
    previous = now;
  }
  return out;
}

}  // namespace integrals
