#include "integrals/stack/outgoing_series.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "integrals/rules/chebyshev.h"
#include "integrals/rules/graded_cuts.h"

namespace integrals {

namespace {

constexpr double kEps = std::numeric_limits<double>::epsilon();
constexpr int kFirstDegree = 16;
constexpr int kLastDegree = 256;
// A bound of the exponents of the factor of u and of g: each stays below
// e^300, and so their product below the largest double.
constexpr double kLargestExponent = 300.0;
// The most g may grow or fall along one panel, as an exponent: a difference
// of two values of a panel is good to a fraction of the panel's largest
// values, which then stay within e^2 of those at its ends.
constexpr double kPanelGrowth = 2.0;
// The points over [-r, r] at which g's largest exponent is sought.
constexpr int kShiftSamples = 32;
// The values of g are rounded to a few epsilon of the terms of their
// exponents, however much those cancel (a thin strong layer outside k,
// whose two circles' chords differ little): a series' terms are dropped up
// to this many epsilon of its largest values times (1 + the terms' size),
// what no rule could resolve anyway, and a fit that sums a quarter of the
// coefficients' noise reaches that.
constexpr double kNegligibleRounding = 64.0;
// The most panels of one series per radius (longest_panel).
constexpr double kMostPanelsPerRadius = 64.0;

// g at a point of the panel [lo, hi] at the distances d_lo and d_hi from its
// ends: each r_j^2 - v^2 from the panel's end nearest the point, where the
// end is often the circle itself, so that the square roots keep their
// digits next to it. Divided by e^shift, its largest value near 1.
struct Factor {
  const Stack* stack = nullptr;
  std::size_t k = 0;
  double q_v = 0.0;
  bool before = false;  // before the outgoing line's nearest point
  double shift = 0.0;

  double exponent(double lo, double hi, double d_lo, double d_hi) const {
    const Stack& st = *stack;
    const bool from_lo = d_lo <= d_hi;
    const double v = from_lo ? lo + d_lo : hi - d_hi;
    double e = q_v * v;
    for (std::size_t j = 0; j < st.layers(); ++j) {
      if (!counts(j)) continue;
      const double r = st.radius[j];
      const double minus = !from_lo && v >= 0.0 ? (r - hi) + d_hi : r - v;
      const double plus = from_lo && v < 0.0 ? (r + lo) + d_lo : r + v;
      const double h2 = minus * plus;
      if (!(h2 > 0.0)) continue;
      e -= beta(j) * std::sqrt(h2);
    }
    return e;
  }
  double operator()(double lo, double hi, double d_lo, double d_hi) const {
    return std::exp(exponent(lo, hi, d_lo, d_hi) - shift);
  }
  // The largest the exponent's terms can be.
  double terms_size() const {
    const Stack& st = *stack;
    double sum = std::fabs(q_v) * st.radius[k];
    for (std::size_t j = 0; j < st.layers(); ++j) {
      if (counts(j)) sum += std::fabs(beta(j)) * st.radius[j];
    }
    return sum;
  }
  // Whether circle j's chord L_j is in g: past the nearest point the inner
  // circles are not crossed.
  bool counts(std::size_t j) const { return j >= k || before; }
  // Its coefficient in g's exponent: beta_j, twice over for an inner circle
  // crossed whole.
  double beta(std::size_t j) const {
    const Stack& st = *stack;
    const double next = j + 1 < st.layers() ? st.mu_out[j + 1] : 0.0;
    return (j < k ? 2.0 : 1.0) * (st.mu_out[j] - next);
  }
};

// What the rounding of g's values leaves in a panel's series, in epsilon
// of its largest values.
double rounding_floor(const Factor& f) {
  return kNegligibleRounding * (1.0 + f.terms_size());
}

// The factor with its shift: the largest exponent over points spread over
// [-r, r], so that g keeps to normal doubles (and the error bounds, relative
// to its largest values, with it) where the paths' attenuation moves into
// the factor of u.
Factor shifted(const Stack& s, std::size_t k, double q_v, bool before) {
  Factor f{&s, k, q_v, before};
  const double r = s.radius[k];
  double largest = -std::numeric_limits<double>::infinity();
  for (const double t : lobatto_points(kShiftSamples)) {
    const double v = r * t;
    largest = std::max(largest, f.exponent(-r, r, v + r, r - v));
  }
  f.shift = largest;
  return f;
}

// The points of degree n through the substitution of the ends, made once
// per thread: every panel of every angle takes the same.
const std::vector<EndMapPoint>& series_points(SmoothEnds ends, int n) {
  thread_local std::map<std::pair<SmoothEnds, int>, std::vector<EndMapPoint>>
      tables;
  auto [it, inserted] = tables.try_emplace({ends, n});
  if (inserted) {
    for (const double t : lobatto_points(n)) {
      it->second.push_back(end_map(ends, t));
    }
  }
  return it->second;
}

// The antiderivative of f on the panel [lo, hi] through the substitution
// of its ends, the degree doubled (the points of each degree among the
// next one's) until the interpolant's error is below rtol / 16 of the
// largest values, times the shortest stretch of a chord across the layer
// over the panel's length where that is shorter, or near their rounding;
// nullopt past the largest degree. The terms dropped, up to as much, then
// move a chord's integral by at most rtol / 16 of it where g is near its
// largest values, however short the chord.
std::optional<VAntiderivative::Panel> panel_series(double lo, double hi,
                                                   SmoothEnds ends,
                                                   const Factor& f,
                                                   double stretch,
                                                   double rtol) {
  const double len = hi - lo;
  // The fit's tolerance in the largest values.
  const double relative = std::max(rtol / 16 * std::fmin(1.0, stretch / len),
                                   kEps * rounding_floor(f));
  std::vector<double> values;
  double peak = 0.0;
  for (int n = kFirstDegree; n <= kLastDegree; n *= 2) {
    std::vector<double> next(static_cast<std::size_t>(n + 1));
    const std::vector<EndMapPoint>& points = series_points(ends, n);
    for (std::size_t at = 0; at < next.size(); ++at) {
      if (n > kFirstDegree && at % 2 == 0) {
        next[at] = values[at / 2];
        continue;
      }
      const EndMapPoint& m = points[at];
      next[at] = f(lo, hi, len * m.from_lo, len * m.from_hi) * len * m.slope;
      peak = std::max(peak, std::fabs(next[at]));
    }
    values = std::move(next);
    const double negligible = relative * peak;
    const std::vector<double> a = chebyshev_coefficients(values);
    const double fit = coefficients_error(a);
    if (fit <= negligible) {
      AntiderivativeSeries series =
          AntiderivativeSeries::of_coefficients(a, negligible / 2);
      // g is positive: the antiderivative is largest at the panel's end.
      const double total = series(1.0);
      // The interpolant's error, fitted to the decay of its coefficients,
      // integrated over the stretch of a difference; the rounding of the
      // sums at both of its ends.
      return VAntiderivative::Panel{
          lo, hi, ends, std::move(series), total, fit, 8 * kEps * total};
    }
  }
  return std::nullopt;
}

// The distance from the circle's point `end` outwards, the way `side`
// points, to the nearest other circle: a singular point of g's continuation
// past a panel's end at the circle.
double room_beyond(const Stack& s, double end, double side) {
  double room = kSmooth;
  for (double r : s.radius) {
    for (double c : {r, -r}) {
      const double d = (c - end) * side;
      if (d > 0.0) room = std::min(room, d);
    }
  }
  return room;
}

// The pieces of the panel [lo, hi]: cut toward a singular end next to which
// another circle lies close beyond it (graded_cuts.h), then each piece into
// equal ones along which g grows or falls by at most kPanelGrowth, and no
// longer than `longest`.
std::vector<double> pieces_of(const Stack& s, double lo, double hi,
                              bool lo_singular, bool hi_singular, double q_v,
                              double longest) {
  const std::vector<double> ends =
      graded_cuts(lo, hi, lo_singular ? room_beyond(s, lo, -1.0) : kSmooth,
                  hi_singular ? room_beyond(s, hi, 1.0) : kSmooth);
  std::vector<double> out = {lo};
  for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
    const double a = ends[i], b = ends[i + 1];
    const double growth = std::fabs(q_v) * (b - a);
    const int equal = static_cast<int>(std::max(
        {1.0, std::ceil(growth / kPanelGrowth), std::ceil((b - a) / longest)}));
    for (int m = 1; m < equal; ++m) out.push_back(a + (b - a) * m / equal);
    out.push_back(b);
  }
  return out;
}

// The longest panel for the chords of a layer whose shortest stretch of v
// is `stretch`. A difference of two values of a panel carries the rounding
// of its sums and the terms dropped from its series, together up to about
// `rounding` epsilon (rounding_floor) of the panel's integral, however short
// its stretch (the terms dropped move a short one less: dropped_over); a chord
// across a thin layer spans a stretch of v of about the layer's thickness times
// sin psi. Panels that short keep those within rtol of such a chord's integral
// where g is near its largest values; no shorter than a 64th of the radius,
// which bounds their number.
double longest_panel(double r, double stretch, double rounding, double rtol) {
  const double longest = rtol * stretch / (kEps * rounding);
  return std::max(longest, r / kMostPanelsPerRadius);
}

// The antiderivative of g over [-r_k, r_k], with panels between the
// circles `cuts` (ascending, the ends among them), each end at a circle
// smoothed but the ends of the panels next to the centre that the circle
// inside them has: there g is analytic from the side of the panel; each
// panel in the pieces of pieces_of().
std::optional<VAntiderivative> antiderivative(const Stack& s,
                                              const std::vector<double>& cuts,
                                              const Factor& f, double stretch,
                                              double rtol) {
  const double longest =
      longest_panel(s.radius[f.k], stretch, rounding_floor(f), rtol);
  std::vector<VAntiderivative::Panel> panels;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const double lo = cuts[i], hi = cuts[i + 1];
    // The circle at a cut bounds g's square roots on the side away from
    // the centre.
    const bool lo_singular = lo < 0.0 || i == 0;
    const bool hi_singular = hi > 0.0 || i + 2 == cuts.size();
    const std::vector<double> pieces =
        pieces_of(s, lo, hi, lo_singular, hi_singular, f.q_v, longest);
    for (std::size_t m = 0; m + 1 < pieces.size(); ++m) {
      const SmoothEnds ends = smooth_ends(
          m == 0 && lo_singular, m + 2 == pieces.size() && hi_singular);
      std::optional<VAntiderivative::Panel> p =
          panel_series(pieces[m], pieces[m + 1], ends, f, stretch, rtol);
      if (!p) return std::nullopt;
      panels.push_back(std::move(*p));
    }
  }
  return VAntiderivative(std::move(panels), f.shift);
}

}  // namespace

double VAntiderivative::coordinate(const Panel& p, double v) {
  const double len = p.hi - p.lo;
  const double t =
      end_map_coordinate(p.ends, (v - p.lo) / len, (p.hi - v) / len);
  return std::clamp(t, -1.0, 1.0);
}

Estimate VAntiderivative::between(double lo, double hi) const {
  lo = std::max(lo, panels_.front().lo);
  hi = std::min(hi, panels_.back().hi);
  Estimate e;
  if (!(lo < hi)) return e;
  for (auto it =
           std::partition_point(panels_.begin(), panels_.end(),
                                [lo](const Panel& p) { return p.hi < lo; });
       it != panels_.end() && it->lo < hi; ++it) {
    const Panel& p = *it;
    const double t_lo = lo > p.lo ? coordinate(p, lo) : -1.0;
    const double t_hi = hi < p.hi ? coordinate(p, hi) : 1.0;
    // The series is 0 at t = -1, and `total` at 1.
    if (t_lo == -1.0) {
      e.value += t_hi == 1.0 ? p.total : p.series(t_hi);
    } else {
      e.value += t_hi == 1.0 ? p.total - p.series(t_lo)
                             : p.series.difference(t_hi, t_lo);
    }
    const double width = t_hi - t_lo;
    e.error += p.spread * width + p.series.dropped_over(width) + p.rounding;
  }
  return e;
}

std::optional<OutgoingSeries> outgoing_series(const Stack& s, std::size_t k,
                                              Turn t, double rtol) {
  if (!(t.sin_psi > 0.0)) return std::nullopt;
  OutgoingSeries o;
  o.q_u = (s.mu_out[k] - s.mu_in[k] * t.cos_psi) / t.sin_psi;
  o.q_v = (s.mu_in[k] - s.mu_out[k] * t.cos_psi) / t.sin_psi;
  const double r = s.radius[k];
  if ((std::fabs(o.q_u) + s.mu_in[k]) * r > kLargestExponent ||
      (std::fabs(o.q_v) + s.mu_out[k]) * r > kLargestExponent) {
    return std::nullopt;
  }
  // The shortest stretch of v of a chord across the layer.
  const double stretch = (r - (k > 0 ? s.radius[k - 1] : 0.0)) * t.sin_psi;
  // Past the nearest point only the circles from k out: singular at +-r.
  const Factor after = shifted(s, k, o.q_v, false);
  o.exponent_size = after.terms_size();
  o.g[0] = antiderivative(s, {-r, r}, after, stretch, rtol);
  if (!o.g[0]) return std::nullopt;
  if (k == 0) return o;  // the disc: no inner circle, one function
  // Before it the inner circles whole as well, singular at each of them.
  std::vector<double> cuts = {-r, r};
  for (std::size_t j = 0; j < k; ++j) {
    cuts.push_back(s.radius[j]);
    cuts.push_back(-s.radius[j]);
  }
  std::sort(cuts.begin(), cuts.end());
  const Factor before = shifted(s, k, o.q_v, true);
  o.exponent_size = std::max(o.exponent_size, before.terms_size());
  o.g[1] = antiderivative(s, cuts, before, stretch, rtol);
  if (!o.g[1]) return std::nullopt;
  return o;
}

}  // namespace integrals
