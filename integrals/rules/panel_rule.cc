#include "integrals/rules/panel_rule.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "integrals/rules/gauss_kronrod.h"
#include "integrals/rules/gauss_legendre.h"

namespace integrals {

namespace {

constexpr int kMostCuts = 40;
// A singular point further than this many lengths of a sub-panel from it
// leaves the rule's convergence as good as analytic.
constexpr double kFar = 4.0;

int cuts_for(double len, double layer) {
  if (!(layer < len / 16)) return 0;
  const double cuts = std::ceil(std::log(16 * len / layer) / std::log(4.0));
  return static_cast<int>(std::fmin(cuts, kMostCuts));
}

// A singular point at distance d past an end of a sub-panel of length w, as
// the substitution takes it: in units of w, or none when far.
double beyond_in_lengths(double d, double w) {
  return d <= kFar * w ? d / w : kSmooth;
}

// The n-point Gauss rule on [-1, 1], or its Kronrod extension, with the
// Gauss rule's weights beside the rule's own; kept per thread, so that the
// panels take them with no lock.
const std::vector<KronrodNode>& nodes_of(int n, bool extended) {
  thread_local std::map<std::pair<int, bool>, std::vector<KronrodNode>> rules;
  auto [it, inserted] = rules.try_emplace({n, extended});
  if (inserted && extended) {
    it->second = gauss_kronrod(n);
  } else if (inserted) {
    for (const GaussNode& g : gauss_legendre(n)) {
      it->second.push_back({g.x, g.weight, g.weight});
    }
  }
  return it->second;
}

// The point of a unit rule at node x, through the substitution m.
PanelPoint mapped(const EndMapPoint& m, const KronrodNode& x) {
  return {m.from_lo, m.from_hi, x.weight * m.slope, x.gauss_weight * m.slope};
}

// The unit rule of the substitution at the ends, made once per thread.
const std::vector<PanelPoint>& end_rule(SmoothEnds ends, int n, bool extended) {
  thread_local std::map<std::tuple<SmoothEnds, int, bool>,
                        std::vector<PanelPoint>>
      rules;
  auto [it, inserted] = rules.try_emplace({ends, n, extended});
  if (inserted) {
    for (const KronrodNode& x : nodes_of(n, extended)) {
      it->second.push_back(mapped(end_map(ends, x.x), x));
    }
  }
  return it->second;
}

// The unit rule for singular points beyond_lo before the lower end and
// beyond_hi past the upper end (0 at the end, kSmooth none), into `out`:
// the end substitutions where the points lie at the ends or nowhere, else
// the substitution about a near point, on each half where both ends have
// one.
void unit_rule(double beyond_lo, double beyond_hi, int n, bool extended,
               std::vector<PanelPoint>& out) {
  out.clear();
  const bool lo = beyond_lo < kSmooth, hi = beyond_hi < kSmooth;
  if ((!lo || beyond_lo == 0.0) && (!hi || beyond_hi == 0.0)) {
    out = end_rule(smooth_ends(lo, hi), n, extended);
    return;
  }
  if (lo && hi) {
    // Each half about its own end's point, in half lengths, with half the
    // nodes: each resolves one end only.
    const std::vector<KronrodNode>& g =
        nodes_of(std::max(3, (n + 1) / 2), extended);
    for (const KronrodNode& x : g) {
      const PanelPoint p = mapped(near_point_map(2 * beyond_lo, x.x), x);
      out.push_back({p.from_lo / 2, 0.5 + p.from_hi / 2, p.weight / 2,
                     p.gauss_weight / 2});
    }
    for (const KronrodNode& x : g) {
      const PanelPoint p = mapped(near_point_map(2 * beyond_hi, x.x), x);
      out.push_back({0.5 + p.from_hi / 2, p.from_lo / 2, p.weight / 2,
                     p.gauss_weight / 2});
    }
    return;
  }
  for (const KronrodNode& x : nodes_of(n, extended)) {
    const PanelPoint p =
        mapped(near_point_map(lo ? beyond_lo : beyond_hi, x.x), x);
    out.push_back(
        lo ? p : PanelPoint{p.from_hi, p.from_lo, p.weight, p.gauss_weight});
  }
}

// The sub-panel of the panel [0, len] that keeps the distances a from its
// lower end and b from its upper end, of width w; the singular points lie
// lo_beyond before 0 and hi_beyond past len. Each node's distance from
// either end is exact where the sub-panel's edge on that side is.
struct SubPanel {
  double a, b, w;
};

void add_sub_panel(SubPanel sp, double lo_beyond, double hi_beyond, int n,
                   bool extended, std::vector<PanelPoint>& out) {
  thread_local std::vector<PanelPoint> unit;
  unit_rule(beyond_in_lengths(lo_beyond + sp.a, sp.w),
            beyond_in_lengths(hi_beyond + sp.b, sp.w), n, extended, unit);
  for (const PanelPoint& p : unit) {
    out.push_back({sp.a + sp.w * p.from_lo, sp.b + sp.w * p.from_hi,
                   sp.w * p.weight, sp.w * p.gauss_weight});
  }
}

}  // namespace

void panel_rule(double len, PanelEnd lo, PanelEnd hi, int n,
                std::vector<PanelPoint>& out, bool extended) {
  out.clear();
  const int cuts_lo = cuts_for(len, lo.layer);
  const int cuts_hi = cuts_for(len, hi.layer);
  // The cuts are exact binary fractions of len from their end: len 4^-i.
  const auto cut = [len](int i) { return std::ldexp(len, -2 * i); };
  for (int i = cuts_lo; i >= 1; --i) {
    const double a = i == cuts_lo ? 0.0 : cut(i + 1);
    add_sub_panel({a, len - cut(i), cut(i) - a}, lo.beyond, hi.beyond, n,
                  extended, out);
  }
  const double a = cuts_lo > 0 ? cut(1) : 0.0;
  const double b = cuts_hi > 0 ? cut(1) : 0.0;
  add_sub_panel({a, b, len - a - b}, lo.beyond, hi.beyond, n, extended, out);
  for (int i = 1; i <= cuts_hi; ++i) {
    const double b = i == cuts_hi ? 0.0 : cut(i + 1);
    add_sub_panel({len - cut(i), b, cut(i) - b}, lo.beyond, hi.beyond, n,
                  extended, out);
  }
}

}  // namespace integrals
