#include "integrals/stack/line_route.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "integrals/rules/error_budget.h"
#include "integrals/rules/order_sequence.h"
#include "integrals/rules/panel_rule.h"
#include "integrals/stack/outgoing_series.h"
#include "integrals/stack/u_breaks.h"

namespace integrals {

namespace {

// The orders of the rule in u where the series give the integral along
// each line, and its error with it: the 13-point rule and its Kronrod
// extension from one pass, after the 9-point rule that first shows the
// change. Most panels end there, on 36 lines.
constexpr RuleOrder kSeriesOrders[] = {{9, false},  {13, false}, {13, true},
                                       {40, false}, {56, false}, {80, false}};
// With the rule along each line, of the same order as the rule in u and
// raised with it: Gauss rules only, so that every change measures both.
constexpr RuleOrder kRuleOrders[] = {{6, false},  {9, false},  {13, false},
                                     {19, false}, {28, false}, {40, false},
                                     {56, false}, {80, false}};
// The first order is made for every panel before any is raised, and so
// cannot leave an extension's sums for the next.
static_assert(!kSeriesOrders[1].extends && !kRuleOrders[1].extends);
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kEps = std::numeric_limits<double>::epsilon();

// A node of a panel in u: u = end + offset, the end the nearer of the
// panel's two, the offset's modulus exact.
struct UPoint {
  double u = 0.0;
  double end = 0.0;
};

// r - |u| for a node: |end| - |u| is the node's distance from its end,
// exactly, where both have one sign; there r - |end| carries the digits.
double gap(double r, const UPoint& p) {
  const double a = std::fabs(p.u);
  if ((p.end > 0.0 && p.u >= 0.0) || (p.end < 0.0 && p.u <= 0.0)) {
    return (r - std::fabs(p.end)) + (std::fabs(p.end) - a);
  }
  return r - a;
}

double half_chord(double r, double g) {
  return g > 0.0 ? std::sqrt(g * (2 * r - g)) : 0.0;
}

// What an end of a panel along the line is: the layer's outer or inner
// circle, or the point where the outgoing line is tangent to circle j.
enum class EndKind { kOuter, kInner, kTangent };

struct SEnd {
  double s = 0.0;
  EndKind kind = EndKind::kOuter;
  std::size_t j = 0;
};

// The incoming line at u inside layer k, and what does not change along it.
struct Line {
  const Stack* stack = nullptr;
  std::size_t k = 0;
  Turn turn;
  double u = 0.0;
  std::array<double, kMaxLayers> h{};  // half-chords of every circle
  double gap_in = 0.0;                 // r_in - |u|
  bool hole = false;                   // the line crosses the inner circle
  // The incoming exponent at the lower end of each of the line's chords in
  // the layer (the second only with a hole).
  std::array<double, 2> base{};
  double same = 0.0;  // Stack::same_point()
};

Line line_at(const Stack& s, std::size_t k, Turn t, double same,
             const UPoint& p) {
  Line l;
  l.stack = &s;
  l.same = same;
  l.k = k;
  l.turn = t;
  l.u = p.u;
  for (std::size_t j = 0; j < s.layers(); ++j) {
    l.h[j] = half_chord(s.radius[j], gap(s.radius[j], p));
  }
  l.gap_in = k == 0 ? -std::fabs(p.u) : gap(s.inner_radius(k), p);
  l.hole = k > 0 && l.gap_in > 0.0;
  // Entering: every layer outside k, from its circle to the next one in.
  double outside = 0.0;
  for (std::size_t j = k + 1; j < s.layers(); ++j) {
    outside += s.mu_in[j] * (l.h[j] - l.h[j - 1]);
  }
  l.base[0] = outside;
  if (l.hole) {
    // Through layer k, then across every inner layer whole.
    double across = s.mu_in[k] * (l.h[k] - l.h[k - 1]);
    for (std::size_t j = 0; j < k; ++j) {
      across += 2 * s.mu_in[j] * (l.h[j] - (j == 0 ? 0.0 : l.h[j - 1]));
    }
    l.base[1] = outside + across;
  }
  return l;
}

// A line as the rule along it takes it: with the positions where the
// outgoing line is tangent to a circle, behind its point of contact or not,
// the singular points of the transmission along the line and of its
// continuation past the layer, where the rule cuts and grades its panels.
struct RuleLine : Line {
  std::array<double, 2 * kMaxLayers> tangent{};
  std::size_t tangents = 0;
};

RuleLine with_tangents(const Line& line) {
  RuleLine l{line};
  const Turn& t = l.turn;
  if (t.sin_psi > 0.0) {
    for (const double r : l.stack->radius) {
      for (double side : {-1.0, 1.0}) {
        l.tangent[l.tangents++] = (l.u * t.cos_psi - side * r) / t.sin_psi;
      }
    }
  }
  return l;
}

// A panel along the line: its ends, the incoming exponent at its lower end,
// and for a tangent end whether the panel lies inside that circle's
// outgoing chords (|v| < r_j).
struct SPanel {
  SEnd lo, hi;
  double base = 0.0;
  bool lo_inside = false, hi_inside = false;
  PanelEnd lo_end, hi_end;
};

double outgoing_distance(const Line& l, double s) {
  return l.u * l.turn.cos_psi - s * l.turn.sin_psi;
}

// The transmission at the node of panel P at distances d_lo and d_hi from
// its ends.
double transmission_at(const Line& l, const SPanel& P, double d_lo,
                       double d_hi) {
  const Stack& st = *l.stack;
  const std::size_t k = l.k;
  const bool near_lo = d_lo <= d_hi;
  const SEnd& near = near_lo ? P.lo : P.hi;
  const double d = near_lo ? d_lo : d_hi;
  const double s = near_lo ? P.lo.s + d_lo : P.hi.s - d_hi;
  const double h_out = l.h[k];
  const double r_out = st.radius[k];
  // r_out^2 - |p|^2 and |p|^2 - r_in^2, exact from the circle beside the
  // node.
  const double g_out = near.kind == EndKind::kOuter ? d * (2 * h_out - d)
                                                    : (h_out - s) * (h_out + s);
  double g_in = 0.0;
  if (k > 0) {
    const double r_in = st.radius[k - 1];
    const double h_in = l.h[k - 1];
    if (near.kind == EndKind::kInner) {
      g_in = d * (2 * h_in + d);
    } else if (l.hole) {
      g_in = (std::fabs(s) - h_in) * (std::fabs(s) + h_in);
    } else {
      g_in = -l.gap_in * (2 * r_in - l.gap_in) + s * s;
    }
  }
  const double w = s * l.turn.cos_psi + l.u * l.turn.sin_psi;
  // The outgoing line's length inside each disc, then the exponent from
  // their differences.
  double exponent = P.base + st.mu_in[k] * d_lo;
  double previous = 0.0;
  for (std::size_t j = 0; j < st.layers(); ++j) {
    double inside = 0.0;
    if (j >= k) {
      const double r_j = st.radius[j];
      const double g = (r_j - r_out) * (r_j + r_out) + g_out;
      const double chord = std::sqrt(std::fmax(g + w * w, 0.0));
      inside = w > 0.0 ? (chord + w > 0.0 ? g / (chord + w) : 0.0) : chord - w;
    } else if (w < 0.0) {
      const double r_j = st.radius[j];
      const double r_in = st.radius[k - 1];
      double h2;
      if (near.kind == EndKind::kTangent && near.j == j) {
        const bool in = near_lo ? P.lo_inside : P.hi_inside;
        const double e = d * l.turn.sin_psi;
        h2 = in ? e * (2 * r_j - e) : 0.0;
      } else {
        h2 = w * w - ((r_in - r_j) * (r_in + r_j) + g_in);
      }
      inside = h2 > 0.0 ? 2 * std::sqrt(h2) : 0.0;
    }
    exponent += st.mu_out[j] * (inside - previous);
    previous = inside;
  }
  return std::exp(-exponent);
}

// The thin layer next to an end of a panel where paths are short enough to
// matter in a strong medium: a few attenuation lengths along a line; across
// lines next to a tangent, where a line's chord goes like the square root
// of the distance, the square of that over the radius.
double skin_along(const Stack& s) { return 4.0 / s.strongest(); }
double skin_across(const Stack& s) {
  const double mu = s.strongest();
  return std::fmin(4.0 / mu, 16.0 / (mu * mu * s.radius.back()));
}

// The thin layer next to a point where the outgoing line is tangent to
// circle j: there its chord in layer j goes like the square root of the
// distance, and a strong medium turns within the square of an attenuation
// length over the radius.
double tangent_skin(const Stack& s, std::size_t j) {
  const double mu = s.mu_out[j];
  if (!(mu > 0.0)) return kSmooth;
  return std::fmin(4.0 / mu, 16.0 / (mu * mu * s.radius[j]));
}

// An end of a panel, singular itself or not, with the nearest other
// singular point `room` away: a singular end is graded down to that
// distance, so that the sub-panels next to it see both points no closer
// than their own length.
PanelEnd end_of(bool singular, double room, double skin) {
  return singular ? PanelEnd{0.0, std::fmin(skin, room)} : PanelEnd{room, skin};
}

// The singular points along the line seen from an end of a panel: whether
// one lies at the end (up to rounding), the thinnest skin of those that
// do, and the distance to the nearest other.
struct Room {
  bool touching = false;
  double skin = kSmooth;
  double room = kSmooth;
};

Room room_at(const RuleLine& l, double s) {
  Room r;
  for (std::size_t i = 0; i < l.tangents; ++i) {
    const double d = std::fabs(l.tangent[i] - s);
    if (d <= l.same) {
      r.touching = true;
      r.skin = std::fmin(r.skin, tangent_skin(*l.stack, i / 2));
    } else {
      r.room = std::fmin(r.room, d);
    }
  }
  return r;
}

// The panels of one chord [lo, hi] of the line, cut where the outgoing line
// is tangent to an inner circle behind its point of contact, graded toward
// an end where a singular point lies close beyond it or the medium leaves
// only a thin layer there.
void add_panels(const RuleLine& l, SEnd lo, SEnd hi, double base, double skin,
                std::vector<SPanel>& panels) {
  const Stack& st = *l.stack;
  std::array<SEnd, 2 + 2 * kMaxLayers> ends;
  std::size_t count = 0;
  ends[count++] = lo;
  ends[count++] = hi;
  for (std::size_t i = 0; i < l.tangents; ++i) {
    const std::size_t j = i / 2;
    const double s = l.tangent[i];
    const double w = s * l.turn.cos_psi + l.u * l.turn.sin_psi;
    if (j < l.k && s - lo.s > l.same && hi.s - s > l.same && w < 0.0) {
      ends[count++] = {s, EndKind::kTangent, j};
    }
  }
  std::sort(ends.begin(), ends.begin() + static_cast<std::ptrdiff_t>(count),
            [](const SEnd& a, const SEnd& b) { return a.s < b.s; });
  for (std::size_t i = 0; i + 1 < count; ++i) {
    SPanel P;
    P.lo = ends[i];
    P.hi = ends[i + 1];
    P.base = base + st.mu_in[l.k] * (ends[i].s - lo.s);
    const double len = P.hi.s - P.lo.s;
    if (!(len > 0.0)) continue;
    const double mid_v =
        std::fabs(outgoing_distance(l, 0.5 * (P.lo.s + P.hi.s)));
    if (P.lo.kind == EndKind::kTangent) {
      P.lo_inside = mid_v < st.radius[P.lo.j];
    }
    if (P.hi.kind == EndKind::kTangent) {
      P.hi_inside = mid_v < st.radius[P.hi.j];
    }
    // The chord of an inner circle starts with a square root where the
    // panel lies inside its outgoing tangents.
    const Room lo_room = room_at(l, P.lo.s), hi_room = room_at(l, P.hi.s);
    // Every end within a few attenuation lengths; next to a tangent, where
    // the chord goes like a square root, within that tangent's skin too.
    double lo_skin = std::fmin(skin, lo_room.skin);
    double hi_skin = std::fmin(skin, hi_room.skin);
    if (P.lo_inside) lo_skin = std::fmin(lo_skin, tangent_skin(st, P.lo.j));
    if (P.hi_inside) hi_skin = std::fmin(hi_skin, tangent_skin(st, P.hi.j));
    P.lo_end = end_of(P.lo_inside || lo_room.touching, lo_room.room, lo_skin);
    P.hi_end = end_of(P.hi_inside || hi_room.touching, hi_room.room, hi_skin);
    panels.push_back(P);
  }
}

// The panels of the line's chords in the layer, into `panels`.
void panels_of(const RuleLine& l, double skin, std::vector<SPanel>& panels) {
  panels.clear();
  const double h_out = l.h[l.k];
  if (l.hole) {
    const double h_in = l.h[l.k - 1];
    add_panels(l, {-h_out, EndKind::kOuter}, {-h_in, EndKind::kInner},
               l.base[0], skin, panels);
    add_panels(l, {h_in, EndKind::kInner}, {h_out, EndKind::kOuter}, l.base[1],
               skin, panels);
  } else {
    add_panels(l, {-h_out, EndKind::kOuter}, {h_out, EndKind::kOuter},
               l.base[0], skin, panels);
  }
}

// The integral along the line over the layer's points, by the n-point
// rule on each panel.
double along_line(const Line& line, int n, std::vector<PanelPoint>& rule) {
  if (!(line.h[line.k] > 0.0)) return 0.0;
  const RuleLine l = with_tangents(line);
  thread_local std::vector<SPanel> panels;
  panels_of(l, skin_along(*l.stack), panels);
  double sum = 0.0;
  for (const SPanel& P : panels) {
    panel_rule(P.hi.s - P.lo.s, P.lo_end, P.hi_end, n, rule);
    for (const PanelPoint& p : rule) {
      sum += p.weight * transmission_at(l, P, p.from_lo, p.from_hi);
    }
  }
  return sum;
}

// f(lo, hi, base) for each of the line's chords in the layer, base the
// incoming exponent at its lower end: one across the layer, or two either
// side of the inner circle where the line crosses it.
template <class F>
void for_each_chord(const Line& l, F f) {
  const double h_out = l.h[l.k];
  if (l.hole) {
    const double h_in = l.h[l.k - 1];
    f(-h_out, -h_in, l.base[0]);
    f(h_in, h_out, l.base[1]);
  } else {
    f(-h_out, h_out, l.base[0]);
  }
}

// The integral along the line over the layer's points from the
// antiderivatives in v of the outgoing line's factor, each chord cut where
// the outgoing line passes its point nearest the centre (w = 0), before
// which it crosses the inner circles whole.
Estimate along_line_by_series(const Line& l, const OutgoingSeries& o) {
  Estimate sum;
  if (!(l.h[l.k] > 0.0)) return sum;
  const Turn& t = l.turn;
  const double mu = l.stack->mu_in[l.k];
  const VAntiderivative& after = *o.g[0];
  const VAntiderivative& before = o.g[1] ? *o.g[1] : after;
  // The factors' exponents are rounded to a few epsilon of their sizes,
  // which near 0 and pi grow like 1 / sin psi.
  const auto add_piece = [&](double lo, double hi, double exponent,
                             const VAntiderivative& g) {
    if (!(lo < hi)) return;
    const Estimate e =
        g.between(outgoing_distance(l, hi), outgoing_distance(l, lo));
    const double front = std::exp(exponent + g.shift()) / t.sin_psi;
    const double rounding =
        4 * kEps *
        (std::fabs(exponent) + std::fabs(g.shift()) + o.exponent_size);
    sum.value += front * e.value;
    sum.error += front * (e.error + rounding * std::fabs(e.value));
  };
  const auto add_chord = [&](double lo, double hi, double base) {
    const double exponent = -base + mu * lo + o.q_u * l.u;
    if (t.cos_psi == 0.0) {
      add_piece(lo, hi, exponent, l.u < 0.0 ? before : after);
      return;
    }
    // w = s cos psi + u sin psi changes sign at s = -u tan psi.
    const double s_w = -l.u * t.sin_psi / t.cos_psi;
    const bool rising = t.cos_psi > 0.0;
    add_piece(lo, std::min(hi, s_w), exponent, rising ? before : after);
    add_piece(std::max(lo, s_w), hi, exponent, rising ? after : before);
  };
  for_each_chord(l, add_chord);
  return sum;
}

// The exponent of the coefficients `mu` along the line from where it
// enters the outer circle to the position s: each layer's share of the
// stretch, layer j's parts of the line being -h_j..-h_(j-1) and
// h_(j-1)..h_j (h_(j-1) = 0 where the line misses circle j - 1).
double exponent_to(const Line& l, const std::vector<double>& mu, double s) {
  double e = 0.0, inner = 0.0;
  for (std::size_t j = 0; j < mu.size(); ++j) {
    const double outer = l.h[j];
    e += mu[j] * ((std::clamp(s, -outer, -inner) + outer) +
                  (std::clamp(s, inner, outer) - inner));
    inner = outer;
  }
  return e;
}

// The integral along the line over the layer's points where the outgoing
// line runs along it, straight on (psi = 0) or back (psi = pi): along each
// of the line's chords in the layer the exponent is linear in s, and the
// integral is exp(-E) L (1 - e^-x) / x, x = |slope| L, from the chord's end
// where the exponent E is the smaller.
Estimate along_line_straight(const Line& l) {
  Estimate sum;
  if (!(l.h[l.k] > 0.0)) return sum;
  const Stack& st = *l.stack;
  const bool back = l.turn.cos_psi < 0.0;
  // Straight on, the path out from s is the path in to -s mirrored.
  const auto exponent = [&](double s) {
    return exponent_to(l, st.mu_in, s) +
           exponent_to(l, st.mu_out, back ? s : -s);
  };
  const double slope = st.mu_in[l.k] + (back ? 1.0 : -1.0) * st.mu_out[l.k];
  const auto add_chord = [&](double lo, double hi, double) {
    const double length = hi - lo;
    const double e = exponent(slope >= 0.0 ? lo : hi);
    const double x = std::fabs(slope) * length;
    const double fraction = x > 0.0 ? -std::expm1(-x) / x : 1.0;
    const double value = std::exp(-e) * length * fraction;
    sum.value += value;
    // The exponent is rounded to a few epsilon of its terms.
    sum.error += 4 * kEps * (2.0 + e + x) * value;
  };
  for_each_chord(l, add_chord);
  return sum;
}

// The length of the line's chords in the layer.
double chord_length(const Line& l) {
  return 2 * (l.h[l.k] - (l.hole ? l.h[l.k - 1] : 0.0));
}

// The same for the incoming line at the node, without the rest of the line:
// the integrand of the layer's area where it is integrated alone.
double chord_length_at(const Stack& s, std::size_t k, const UPoint& p) {
  const double outer = half_chord(s.radius[k], gap(s.radius[k], p));
  if (k == 0) return 2 * outer;
  const double r_in = s.radius[k - 1];
  return 2 * (outer - half_chord(r_in, gap(r_in, p)));
}

// The layer's integral by the rule in u, of the orders `orders`, over the
// integrals along the lines that along(line, n) gives at the n-th order,
// with a bound of their error that the rule adds to its own; the area from
// the same nodes, or by a rule of its own where they leave it short.
template <class Along>
LayerIntegral u_integral(const Stack& s, std::size_t k, Turn t, double rtol,
                         std::span<const RuleOrder> orders, Along along) {
  const std::vector<UBreak> breaks = u_breaks(s, k, t);
  LayerIntegral out;
  if (breaks.size() < 2) return out;
  const std::size_t panels = breaks.size() - 1;
  std::vector<PanelPoint> rule;
  const double skin = skin_across(s);
  // Next to a break where no line is tangent, the integral along the lines
  // may still turn within a few attenuation lengths in a strong medium:
  // where the outgoing line from a line's first point turns from leaving
  // the stack at once to crossing it.
  const double turn_skin = skin_along(s);
  const double same = s.same_point();
  // The sums of at(node) over the panel in u between breaks i and i + 1, by
  // the n-th order or with its extension (raise_rule_order).
  const auto over_panel = [&](std::size_t i, std::size_t n, bool extended,
                              auto at) {
    const UBreak lo = breaks[i], hi = breaks[i + 1];
    const PanelEnd lo_end =
        end_of(lo.singular, lo.room, lo.singular ? skin : turn_skin);
    const PanelEnd hi_end =
        end_of(hi.singular, hi.room, hi.singular ? skin : turn_skin);
    panel_rule(hi.u - lo.u, lo_end, hi_end, orders[n].n, rule, extended);
    using Sums = decltype(at(UPoint{}));
    std::pair<Sums, Sums> sums{};
    for (const PanelPoint& p : rule) {
      const UPoint up = p.from_lo <= p.from_hi ? UPoint{lo.u + p.from_lo, lo.u}
                                               : UPoint{hi.u - p.from_hi, hi.u};
      const Sums value = at(up);
      for (std::size_t m = 0; m < value.size(); ++m) {
        sums.first[m] += p.gauss_weight * value[m];
        sums.second[m] += p.weight * value[m];
      }
    }
    return sums;
  };
  // The integral, the area and the bound of the errors along the lines.
  using LineSums = std::array<double, 3>;
  const auto line_sums = [&](std::size_t i, std::size_t n, bool extended) {
    return over_panel(i, n, extended, [&](const UPoint& up) {
      const Line l = line_at(s, k, t, same, up);
      const Estimate e = along(l, n);
      return LineSums{e.value, chord_length(l), e.error};
    });
  };
  const auto area_within = [&](const Estimate& a) {
    return a.within(rtol * kLayerAreaShare);
  };
  // A panel whose paths are far weaker than the others' needs its digits
  // only as far as they show in the layer's integral: each panel's error
  // within rtol / 2 of its own integral plus its share of the whole, first
  // seen from the lowest orders. The errors then add up to rtol of the
  // whole; where the first view was wrong, the whole's error says so.
  std::vector<std::pair<LineSums, LineSums>> lowest(panels);
  double whole = 0.0;
  for (std::size_t i = 0; i < panels; ++i) {
    lowest[i] = line_sums(i, 0, false);
    whole += lowest[i].first[0];
  }
  const double share = std::fabs(whole) / static_cast<double>(panels);
  for (std::size_t i = 0; i < panels; ++i) {
    // The rules in u and along the lines raised together, until the
    // integral reaches its tolerance.
    const auto e = raise_rule_order(
        orders, Settling::kFast,
        [&](std::size_t n, bool extended) {
          return n == 0 ? lowest[i] : line_sums(i, n, extended);
        },
        [&](const std::array<Estimate, 3>& e) {
          // The errors along the lines do not fall with the order: past half
          // the panel's tolerance they are beyond its help.
          const double tol = rtol / 2 * (std::fabs(e[0].value) + share);
          return e[0].error + std::fmin(e[2].value, tol / 2) <= tol;
        });
    // The area, where the nodes of the lines left it short, by its own
    // rule: the chord lengths cost two square roots a node, not a line's
    // integral, and no panel's integral goes higher for the area's sake.
    Estimate area = e[1];
    if (!area_within(area)) {
      area = raise_rule_order(
          orders, Settling::kFast,
          [&](std::size_t n, bool extended) {
            return over_panel(i, n, extended, [&](const UPoint& up) {
              return std::array<double, 1>{chord_length_at(s, k, up)};
            });
          },
          [&](const std::array<Estimate, 1>& a) {
            return area_within(a[0]);
          })[0];
    }
    out.integral.value += e[0].value;
    out.integral.error += e[0].error + e[2].value;
    out.area.value += area.value;
    out.area.error += area.error;
  }
  if (!(out.integral.value > 0.0)) {
    // Every transmission is positive: a sum of zeros missed where the
    // paths get through.
    out.integral.error = kInf;
  }
  return out;
}

// The layer's integral by the rule along each line.
LayerIntegral integral_by_rule(const Stack& s, std::size_t k, Turn t,
                               double rtol) {
  std::vector<PanelPoint> along_rule;
  return u_integral(
      s, k, t, rtol, kRuleOrders, [&](const Line& l, std::size_t n) {
        return Estimate{along_line(l, kRuleOrders[n].n, along_rule), 0.0};
      });
}

}  // namespace

LayerIntegral line_integral(const Stack& s, std::size_t k, Angle a,
                            double rtol) {
  const Turn t = turn_of(a);
  if (!(t.sin_psi > 0.0)) {
    return u_integral(
        s, k, t, rtol, kSeriesOrders,
        [](const Line& l, std::size_t) { return along_line_straight(l); });
  }
  // Along the lines by the antiderivatives in v where they can be made;
  // else, or where they leave too large an error, by a rule along each line.
  if (const std::optional<OutgoingSeries> o = outgoing_series(s, k, t, rtol)) {
    const LayerIntegral by_series = u_integral(
        s, k, t, rtol, kSeriesOrders, [&](const Line& l, std::size_t) {
          return along_line_by_series(l, *o);
        });
    if (by_series.integral.within(rtol)) return by_series;
    const LayerIntegral by_rule = integral_by_rule(s, k, t, rtol);
    return by_rule.integral.relative_error() <
                   by_series.integral.relative_error()
               ? by_rule
               : by_series;
  }
  return integral_by_rule(s, k, t, rtol);
}

}  // namespace integrals
