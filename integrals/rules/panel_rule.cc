#include "integrals/rules/panel_rule.h"

#include <cmath>
#include <map>
#include <tuple>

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

// The unit rule of a substitution, made once per thread for the ends at
// the panel's ends or none, on the fly for the others.
const std::vector<PanelPoint>& unit_rule(double beyond_lo, double beyond_hi,
                                         int n,
                                         std::vector<PanelPoint>& scratch) {
  const bool cached = (beyond_lo == 0.0 || beyond_lo == kSmooth) &&
                      (beyond_hi == 0.0 || beyond_hi == kSmooth);
  thread_local std::map<std::tuple<bool, bool, int>, std::vector<PanelPoint>>
      rules;
  std::vector<PanelPoint>* rule = &scratch;
  if (cached) {
    auto [it, inserted] =
        rules.try_emplace({beyond_lo == 0.0, beyond_hi == 0.0, n});
    if (!inserted) return it->second;
    rule = &it->second;
  }
  rule->clear();
  for (const GaussNode& g : gauss_legendre(n)) {
    const EndMapPoint m = end_map(beyond_lo, beyond_hi, g.x);
    rule->push_back({m.from_lo, m.from_hi, g.weight * m.slope});
  }
  return *rule;
}

// The sub-panel of the panel [0, len] that keeps the distances a from its
// lower end and b from its upper end, of width w; the singular points lie
// lo_beyond before 0 and hi_beyond past len. Each node's distance from
// either end is exact where the sub-panel's edge on that side is.
struct SubPanel {
  double a, b, w;
};

void add_sub_panel(SubPanel sp, double lo_beyond, double hi_beyond, int n,
                   std::vector<PanelPoint>& out) {
  std::vector<PanelPoint> scratch;
  for (const PanelPoint& p :
       unit_rule(beyond_in_lengths(lo_beyond + sp.a, sp.w),
                 beyond_in_lengths(hi_beyond + sp.b, sp.w), n, scratch)) {
    out.push_back(
        {sp.a + sp.w * p.from_lo, sp.b + sp.w * p.from_hi, sp.w * p.weight});
  }
}

}  // namespace

void panel_rule(double len, PanelEnd lo, PanelEnd hi, int n,
                std::vector<PanelPoint>& out) {
  out.clear();
  const int cuts_lo = cuts_for(len, lo.layer);
  const int cuts_hi = cuts_for(len, hi.layer);
  // The cuts are exact binary fractions of len from their end: len 4^-i.
  const auto cut = [len](int i) { return std::ldexp(len, -2 * i); };
  for (int i = cuts_lo; i >= 1; --i) {
    const double a = i == cuts_lo ? 0.0 : cut(i + 1);
    add_sub_panel({a, len - cut(i), cut(i) - a}, lo.beyond, hi.beyond, n, out);
  }
  const double a = cuts_lo > 0 ? cut(1) : 0.0;
  const double b = cuts_hi > 0 ? cut(1) : 0.0;
  add_sub_panel({a, b, len - a - b}, lo.beyond, hi.beyond, n, out);
  for (int i = 1; i <= cuts_hi; ++i) {
    const double b = i == cuts_hi ? 0.0 : cut(i + 1);
    add_sub_panel({len - cut(i), b, cut(i) - b}, lo.beyond, hi.beyond, n, out);
  }
}

}  // namespace integrals
