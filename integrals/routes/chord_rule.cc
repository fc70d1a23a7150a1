#include "integrals/routes/chord_rule.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "integrals/routes/chord_breaks.h"
#include "integrals/rules/end_map.h"
#include "integrals/rules/gauss_legendre.h"
#include "integrals/rules/order_sequence.h"
#include "integrals/rules/tanh_sinh.h"

namespace integrals {

namespace {

constexpr int kFirstLevel = 4;
constexpr int kLastLevel = 12;
// The Gauss-Legendre orders along the chords at each level.
constexpr int kAlongOrders[] = {10, 13, 16, 20, 24, 30, 36, 45, 54};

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

// Gauss-Legendre in x through the substitution of end_map.h that smooths
// both ends: half-integer powers of the distance from either end, such as
// the square root of e_v - 1 where the outgoing line touches the inner
// circle, become smooth. That is all the integral along a chord has at the
// w that break the range of w, so one rule serves in both directions.
struct AlongNode {
  double from_lo;  // the fraction of the panel from its lower end
  double from_hi;  // and from its upper end
  double weight;   // with the substitution's slope in it
};

// The rules of one level: the one above, and tanh-sinh along the chords next
// to the corner where the outgoing line touches the outer circle at the
// chord's end.
struct Level {
  std::vector<AlongNode> along;
  std::vector<TanhSinhNode> corner;
};

Level make_level(int level) {
  Level rules{{}, tanh_sinh_rule(level)};
  for (const GaussNode& n : gauss_legendre(kAlongOrders[level - kFirstLevel])) {
    const EndMapPoint m = end_map(SmoothEnds::kBoth, n.x);
    rules.along.push_back({m.from_lo, m.from_hi, n.weight * m.slope});
  }
  return rules;
}

// The rules of every level, made once: they depend on the level alone.
const Level& level_rules(int level) {
  static const std::vector<Level> levels = [] {
    std::vector<Level> all;
    for (int l = kFirstLevel; l <= kLastLevel; ++l) {
      all.push_back(make_level(l));
    }
    return all;
  }();
  return levels[static_cast<std::size_t>(level - kFirstLevel)];
}

// A node along the chord: x, s2 - x (exact near the outer circle, where a
// strongly attenuating ring leaves only the paths that start there), and its
// weight with the panel's length in it.
struct ChordNode {
  double x, to_circle, weight;
};

// The nodes of the panel [lo, hi] of the chord ending at s2. Near the corner
// the outgoing path's own length has a square-root point at distance
// |w - w*| from the end, which only the tanh-sinh rule resolves there.
void panel_nodes(double lo, double hi, double s2, bool corner,
                 const Level& level, std::vector<ChordNode>& nodes) {
  nodes.clear();
  const double len = hi - lo;
  if (corner && hi == s2) {
    for (const TanhSinhNode& n : level.corner) {
      const double x = tanh_sinh_point(n, lo, hi);
      nodes.push_back(
          {x, n.upper ? 0.5 * len * n.from_end : s2 - x, 0.5 * len * n.weight});
    }
    return;
  }
  for (const AlongNode& n : level.along) {
    const double x = lo + len * n.from_lo;
    nodes.push_back({x, hi == s2 ? len * n.from_hi : s2 - x, len * n.weight});
  }
}

// The factor e_u - 1 of one medium on one chord: e_u = exp(a).
struct Growth {
  double a;
  double expm1_a;
};

// exp(e0) (e^a - 1), g = exp(e0). Where the inner disc attenuates far less
// than the ring, e^a alone overflows while exp(e0) underflows; their product
// stands for a difference of transmissions, each at most 1, and is taken as
// that difference.
double excess(double g, double e0, Growth u) {
  return u.a <= 1.0 ? g * u.expm1_a : std::exp(e0 + u.a) - g;
}

// exp(e0) (e^a - 1)(e^b - 1) the same way.
double excess2(double g, double e0, Growth u, double b) {
  if (u.a <= 1.0 && b <= 1.0) return g * u.expm1_a * std::expm1(b);
  return excess(std::exp(e0 + b), e0 + b, u) - excess(g, e0, u);
}

// The integrals along the chord at distance u of G (e_u - 1) and
// G (e_u - 1)(e_v - 1) for both media, over x; the x at which the outgoing
// line touches the inner circle split it, for there e_v - 1 has a
// square-root end. `nodes` is room for one panel's nodes.
Sums along_chord(const ChordSetting& s, double u, double s1,
                 const std::array<Growth, 2>& growth, bool corner,
                 const Level& level, std::vector<ChordNode>& nodes) {
  const double s2 = std::sqrt(s.ring_area + s1 * s1);
  // In ascending order: with sin psi > 0 the outgoing line's distance grows
  // with x.
  std::array<double, 4> xs = {s1};
  std::size_t count = 1;
  for (double side : {-1.0, 1.0}) {
    // At sin psi = 0 this is infinite or NaN, and never inside.
    const double x = (side * s.r1 - u * s.cos_psi) / s.sin_psi;
    if (x > s1 && x < s2) xs[count++] = x;
  }
  xs[count++] = s2;
  Sums sums;
  for (std::size_t i = 0; i + 1 < count; ++i) {
    panel_nodes(xs[i], xs[i + 1], s2, corner, level, nodes);
    for (const ChordNode& n : nodes) {
      const double inside = n.to_circle * (s2 + n.x);  // r2^2 - |p|^2
      const double along = n.x * s.cos_psi - u * s.sin_psi;
      const double chord_half = std::sqrt(inside + along * along);
      const double out =
          along > 0.0 ? inside / (chord_half + along) : chord_half - along;
      const double e0 = -s.stc * (n.x + s2 + out);
      const double g = std::exp(e0);
      const double v = std::fabs(n.x * s.sin_psi + u * s.cos_psi);
      const bool crosses = along < 0.0 && v < s.r1;
      const double s1v = crosses ? std::sqrt((s.r1 - v) * (s.r1 + v)) : 0.0;
      for (std::size_t m = 0; m < 2; ++m) {
        sums.single[m] += n.weight * excess(g, e0, growth[m]);
        if (crosses) {
          sums.both[m] +=
              n.weight * excess2(g, e0, growth[m], -2 * s.kappa[m] * s1v);
        }
      }
    }
  }
  return sums;
}

Sums chord_sums(const ChordSetting& s, const std::vector<double>& breaks,
                double w_star, const Level& level) {
  Sums total;
  std::vector<ChordNode> nodes;
  for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
    const double lo = breaks[i], hi = breaks[i + 1];
    if (hi <= lo) continue;
    const bool corner = lo == w_star || hi == w_star;
    Sums panel;
    for (const AlongNode& n : level.along) {
      const double w = lo + (hi - lo) * n.from_lo;
      const double s1 = s.r1 * std::cos(w);
      std::array<Growth, 2> growth;
      for (std::size_t m = 0; m < 2; ++m) {
        const double a = -2 * s.kappa[m] * s1;
        growth[m] = {a, std::expm1(a)};
      }
      // du = r1 cos w dw = s1 dw.
      panel.add(
          along_chord(s, s.r1 * std::sin(w), s1, growth, corner, level, nodes),
          n.weight * s1);
    }
    total.add(panel, hi - lo);
  }
  return total;
}

}  // namespace

std::array<Estimate, 2> chord_corrections(double r1, double r2, double stc,
                                          std::array<double, 2> kappa,
                                          Angle angle,
                                          std::array<double, 2> scale,
                                          double rtol) {
  const ChordSetting s = chord_setting(r1, r2, stc, kappa, angle);
  const std::vector<double> breaks = chord_breaks(r1, r2, s.cos_psi, angle);
  const double w_star = corner_w(r1, r2, s.cos_psi);
  return raise_order(
      kLastLevel - kFirstLevel + 1, Settling::kThreeOrders,
      [&](std::size_t i) {
        const int level = kFirstLevel + static_cast<int>(i);
        const Sums now = chord_sums(s, breaks, w_star, level_rules(level));
        return std::array<double, 2>{2 * now.single[0] + now.both[0],
                                     2 * now.single[1] + now.both[1]};
      },
      [&](const std::array<Estimate, 2>& e) {
        return e[0].error <= rtol * scale[0] && e[1].error <= rtol * scale[1];
      });
}

}  // namespace integrals
