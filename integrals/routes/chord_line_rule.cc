#include "integrals/routes/chord_line_rule.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <vector>

#include "integrals/routes/chord_breaks.h"
#include "integrals/rules/antiderivative_series.h"
#include "integrals/rules/chebyshev.h"
#include "integrals/rules/end_map.h"
#include "integrals/rules/error_budget.h"
#include "integrals/rules/gauss_legendre.h"
#include "integrals/rules/graded_cuts.h"
#include "integrals/rules/order_sequence.h"

namespace integrals {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kEps = std::numeric_limits<double>::epsilon();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The Gauss-Legendre orders per panel in w, rising until three agree.
constexpr int kOrders[] = {6, 8, 12, 16, 24, 32, 48, 64};
// Branch points of the integrand in w closer than this to w = +-pi/2 (a
// ring thinner than about 3% of r1) take graded panels there; further out
// the extra panels cost more than the orders they save.
constexpr double kNearBranchPoints = 0.25;
constexpr int kFirstDegree = 48;
constexpr int kLastDegree = 384;
// How far below what it missed by the series' tolerance goes the second time.
constexpr double kSeriesRetry = 4.0;
// A bound of stc r2 (1 + tan(psi/2)) + 2 |kappa| r1: H(u) (e_u - 1) and an
// antiderivative in v stay below e^300 each, and so their product below
// the largest double.
constexpr double kLargestExponent = 300.0;

struct Setting : ChordSetting {
  double tan_half;  // tan(psi / 2)
};

// H(h) = exp(-stc (s2(h) + h tan(psi/2))): the factor of one line in the
// transmission of the outer medium, G = H(u) H(v).
double line_factor(const Setting& s, double h, double s2) {
  return std::exp(-s.stc * (s2 + h * s.tan_half));
}

// An antiderivative in v over [-r, r] of a function of v, v = r sin chi,
// chi = (pi / 2) tau, with a bound of its error.
struct VSeries {
  double r;
  AntiderivativeSeries series;
  double error;  // of any difference of two values

  // tau of v, the argument of the series. The ends of a line's interval in
  // v are often cut to +-r, where tau is +-1 with no call of asin (whose
  // value there, divided by pi / 2, is exactly 1); inside, v / r rounds to
  // no more than 1 in modulus.
  double tau(double v) const {
    if (v >= r) return 1.0;
    if (v <= -r) return -1.0;
    return std::asin(v / r) / (kPi / 2);
  }
  double between(double lo, double hi) const {
    return series.difference(tau(hi), tau(lo));
  }
};

// sin chi and cos chi at chi = (pi / 2) t_j, j = 0 .. n, made once for each
// degree and thread: every series of every angle samples them.
struct ChiPoint {
  double sin, cos;
};

const std::vector<ChiPoint>& chi_points(int n) {
  thread_local std::map<int, std::vector<ChiPoint>> tables;
  auto [it, inserted] = tables.try_emplace(n);
  if (inserted) {
    for (int j = 0; j <= n; ++j) {
      const double chi = kPi / 2 * lobatto_point(n, j);
      it->second.push_back({std::sin(chi), std::cos(chi)});
    }
  }
  return it->second;
}

// The antiderivative of g over [-r, r], the degree doubled until the
// coefficients' tail is below rtol / 100 of the values, or near their
// rounding; nullopt past the largest degree. g(v, r cos chi) is the
// integrand at v.
template <typename G>
std::optional<VSeries> v_series(double r, G g, double rtol) {
  for (int n = kFirstDegree; n <= kLastDegree; n *= 2) {
    std::vector<double> values(static_cast<std::size_t>(n + 1));
    const std::vector<ChiPoint>& points = chi_points(n);
    double peak = 0.0;
    for (int j = 0; j <= n; ++j) {
      const double sin_chi = points[static_cast<std::size_t>(j)].sin;
      const double cos_chi = points[static_cast<std::size_t>(j)].cos;
      // dv = r cos chi dchi, dchi = (pi / 2) dtau.
      const double value =
          g(r * sin_chi, r * cos_chi) * r * cos_chi * (kPi / 2);
      values[static_cast<std::size_t>(j)] = value;
      peak = std::max(peak, std::fabs(value));
    }
    const double negligible = std::max(1e-2 * rtol, 64 * kEps) * peak;
    AntiderivativeSeries series(values, negligible / 2);
    if (series.tail() <= negligible) {
      // g keeps its sign: the antiderivative is largest at the end.
      const double size = std::fabs(series(1.0));
      return VSeries{r, series, series.difference_error() + 8 * kEps * size};
    }
  }
  return std::nullopt;
}

// The series of one angle: g = H over the outer disc for `single`, and
// H (e_v - 1) over the inner one for `both`, one per medium.
struct Antiderivatives {
  VSeries outer;
  std::array<VSeries, 2> inner;
};

std::optional<Antiderivatives> antiderivatives(const Setting& s, double rtol) {
  const auto outer = v_series(
      s.r2, [&](double v, double s2) { return line_factor(s, v, s2); }, rtol);
  if (!outer) return std::nullopt;
  std::array<std::optional<VSeries>, 2> inner;
  for (std::size_t m = 0; m < 2; ++m) {
    inner[m] = v_series(
        s.r1,
        [&](double v, double s1) {
          const double s2 = std::sqrt(s.ring_area + s1 * s1);
          return line_factor(s, v, s2) * std::expm1(-2 * s.kappa[m] * s1);
        },
        rtol);
    if (!inner[m]) return std::nullopt;
  }
  return Antiderivatives{*outer, {*inner[0], *inner[1]}};
}

// The sums over the nodes in w of one order, and of the moduli of their
// factors in front of the antiderivatives' differences.
struct Sums {
  std::array<double, 2> single = {0.0, 0.0};
  std::array<double, 2> both = {0.0, 0.0};
  std::array<double, 2> magnitude = {0.0, 0.0};
};

// The interval of v of `both` on the line at distance u: x in [s1, s2] with
// p . b < 0, v cut to [-r1, r1]; empty when hi <= lo. `at_circle`: lo is at
// x = s1, the inner circle.
struct BothInterval {
  double lo = 0.0, hi = 0.0;
  bool at_circle = false;
};

BothInterval both_interval(const Setting& s, double u, double s1, double s2) {
  double x_lo = s1, x_hi = s2;
  if (s.cos_psi > 0.0) {
    x_hi = std::min(x_hi, u * s.sin_psi / s.cos_psi);
  } else if (s.cos_psi < 0.0) {
    x_lo = std::max(x_lo, u * s.sin_psi / s.cos_psi);
  } else if (u <= 0.0) {
    return {};
  }
  return {std::max(x_lo * s.sin_psi + u * s.cos_psi, -s.r1),
          std::min(x_hi * s.sin_psi + u * s.cos_psi, s.r1), x_lo == s1};
}

// tau of v = r1 sin(w + psi), the lower end at the inner circle, with no
// call of asin: asin(sin(w + psi)) folded onto [-pi/2, pi/2], beyond pi/2
// as pi - psi - w.
double tau_at_circle(const Setting& s, double w) {
  const double chi = w + s.angle.psi;
  return (chi <= kPi / 2 ? chi : s.angle.rest - w) / (kPi / 2);
}

void add_node(const Setting& s, const Antiderivatives& a, double w,
              double weight, Sums& sums) {
  const double u = s.r1 * std::sin(w);
  const double s1 = s.r1 * std::cos(w);
  const double s2 = std::sqrt(s.ring_area + s1 * s1);
  // du = s1 dw, dx = dv / sin psi.
  const double front = weight * s1 * line_factor(s, u, s2) / s.sin_psi;
  const double single = a.outer.between(s1 * s.sin_psi + u * s.cos_psi,
                                        s2 * s.sin_psi + u * s.cos_psi);
  const BothInterval b = both_interval(s, u, s1, s2);
  // The inner series share r1, so the two media share the ends' tau.
  const bool crossing = b.hi > b.lo;
  const double tau_lo = !crossing     ? 0.0
                        : b.at_circle ? tau_at_circle(s, w)
                                      : a.inner[0].tau(b.lo);
  const double tau_hi = crossing ? a.inner[0].tau(b.hi) : 0.0;
  for (std::size_t m = 0; m < 2; ++m) {
    const double factor = front * std::expm1(-2 * s.kappa[m] * s1);
    sums.single[m] += factor * single;
    if (crossing) {
      const AntiderivativeSeries& series = a.inner[m].series;
      sums.both[m] += factor * series.difference(tau_hi, tau_lo);
    }
    sums.magnitude[m] += std::fabs(factor);
  }
}

// Gauss-Legendre of each order in w through the substitutions of
// end_map.h: the ends made smooth are the breaks where an end of v's
// interval meets +-r1, at which the integrand has half-integer powers of the
// distance; w = +-pi/2 and w*, where it is |w - w*|^3 at worst, stay linear.
// The nodes as fractions of the panel and their weights with the slope in
// them, made once: they depend on the order alone.
struct PanelNode {
  double from_lo, weight;
};

const std::vector<PanelNode>& panel_rule(SmoothEnds ends, std::size_t k) {
  static const auto rules = [] {
    std::array<std::vector<std::vector<PanelNode>>, 4> all;
    for (SmoothEnds e : {SmoothEnds::kNeither, SmoothEnds::kLower,
                         SmoothEnds::kUpper, SmoothEnds::kBoth}) {
      for (int n : kOrders) {
        std::vector<PanelNode> rule;
        for (const GaussNode& g : gauss_legendre(n)) {
          const EndMapPoint m = end_map(e, g.x);
          rule.push_back({m.from_lo, g.weight * m.slope});
        }
        all[static_cast<std::size_t>(e)].push_back(rule);
      }
    }
    return all;
  }();
  return rules[static_cast<std::size_t>(ends)][k];
}

Sums sums_of_order(const Setting& s, const Antiderivatives& a, double lo,
                   double len, SmoothEnds ends, std::size_t k) {
  Sums sums;
  for (const PanelNode& n : panel_rule(ends, k)) {
    add_node(s, a, lo + len * n.from_lo, len * n.weight, sums);
  }
  return sums;
}

// One panel's part of 2 single + both, and the moduli of its factors.
struct PanelSums {
  std::array<Estimate, 2> value;
  std::array<double, 2> magnitude;
};

// The order raised on one panel until three successive orders agree to
// tol[m]: the panels next to the breaks where v's interval is cut need far
// higher orders than the others. nullopt where the largest order does not
// get there.
std::optional<PanelSums> panel_sums(const Setting& s, const Antiderivatives& a,
                                    double lo, double len, SmoothEnds ends,
                                    std::array<double, 2> tol) {
  PanelSums out;
  const auto done = [&](const std::array<Estimate, 2>& e) {
    return e[0].error <= tol[0] && e[1].error <= tol[1];
  };
  out.value = raise_order(
      std::size(kOrders),
      ring_resolved(s.r1, s.r2) ? Settling::kFast : Settling::kThreeOrders,
      [&](std::size_t k) {
        const Sums now = sums_of_order(s, a, lo, len, ends, k);
        out.magnitude = now.magnitude;
        return std::array<double, 2>{2 * now.single[0] + now.both[0],
                                     2 * now.single[1] + now.both[1]};
      },
      done);
  if (!done(out.value)) return std::nullopt;
  return out;
}

bool in_reach(const Setting& s) {
  const double kappa_r1 =
      std::max(std::fabs(s.kappa[0]), std::fabs(s.kappa[1])) * s.r1;
  return s.sin_psi > 0.0 &&
         s.stc * s.r2 * (1 + s.tan_half) + 2 * kappa_r1 <= kLargestExponent;
}

// The corrections as the panels' sums, and apart from them the series'
// errors carried by the moduli of the factors in front of their differences.
struct Corrections {
  std::array<Estimate, 2> panels;
  std::array<double, 2> series_error;
};

// A panel in w and whether its ends are breaks where an end of v's interval
// meets +-r1 (end_map.h).
struct Panel {
  double lo, len;
  SmoothEnds ends;
};

// The panels between the breaks, the first and the last cut toward
// w = -+pi/2 where the ring is thin: there the length of a line in the ring,
// sqrt(r2^2 - r1^2 + s1^2) with s1 = r1 cos w, has its branch points at
// sqrt(r2^2 - r1^2) / r1 beyond the end, and closer than kNearBranchPoints
// no order of a rule on the whole panel reaches the nodes' tolerances.
// w = +-pi/2 and w* are analytic ends, and so are the cuts.
std::vector<Panel> panels_of(const Setting& s,
                             const std::vector<double>& breaks, double w_star) {
  const double room = std::sqrt(s.ring_area) / s.r1;
  std::vector<Panel> out;
  out.reserve(breaks.size() - 1);
  for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
    const double lo = breaks[i], hi = breaks[i + 1];
    if (!(hi > lo)) continue;
    const bool first = i == 0, last = i + 2 == breaks.size();
    const bool lo_break = !first && lo != w_star;
    const bool hi_break = !last && hi != w_star;
    if (!((first || last) && room < kNearBranchPoints)) {
      out.push_back({lo, hi - lo, smooth_ends(lo_break, hi_break)});
      continue;
    }
    const std::vector<double> ends =
        graded_cuts(lo, hi, first ? room : kSmooth, last ? room : kSmooth);
    for (std::size_t k = 0; k + 1 < ends.size(); ++k) {
      out.push_back(
          {ends[k], ends[k + 1] - ends[k],
           smooth_ends(k == 0 && lo_break, k + 2 == ends.size() && hi_break)});
    }
  }
  return out;
}

// The corrections from the series `a`, each panel to an equal share of what
// the panels before it left of the panels' share of rtol; nullopt where a
// panel does not converge.
std::optional<Corrections> corrections_from(const Setting& s,
                                            const Antiderivatives& a,
                                            const std::vector<Panel>& panels,
                                            std::array<double, 2> scale,
                                            double rtol) {
  Corrections out{};
  std::array<double, 2> magnitude{};
  for (std::size_t i = 0; i < panels.size(); ++i) {
    const double panels_left = static_cast<double>(panels.size() - i);
    std::array<double, 2> tol;
    for (std::size_t m = 0; m < 2; ++m) {
      tol[m] = (rtol * scale[m] * kChordPanelsShare - out.panels[m].error) /
               panels_left;
    }
    const Panel& panel = panels[i];
    const std::optional<PanelSums> p =
        panel_sums(s, a, panel.lo, panel.len, panel.ends, tol);
    if (!p) return std::nullopt;
    for (std::size_t m = 0; m < 2; ++m) {
      out.panels[m].value += p->value[m].value;
      out.panels[m].error += p->value[m].error;
      magnitude[m] += p->magnitude[m];
    }
  }
  for (std::size_t m = 0; m < 2; ++m) {
    out.series_error[m] = magnitude[m] * (2 * a.outer.error + a.inner[m].error);
  }
  return out;
}

}  // namespace

std::optional<std::array<Estimate, 2>> chord_line_corrections(
    double r1, double r2, double stc, std::array<double, 2> kappa, Angle angle,
    std::array<double, 2> scale, double rtol) {
  const bool low = angle.psi <= angle.rest;
  const Setting s{chord_setting(r1, r2, stc, kappa, angle),
                  low ? std::tan(angle.psi / 2) : 1 / std::tan(angle.rest / 2)};
  if (!in_reach(s)) return std::nullopt;
  const std::vector<Panel> panels = panels_of(
      s, chord_breaks(r1, r2, s.cos_psi, angle), corner_w(r1, r2, s.cos_psi));
  // The series to a tolerance relative to their own largest values; where
  // the factors in front of their differences are large enough for their
  // share to keep the sum from rtol, once more to a tolerance that leaves
  // it room.
  double series_rtol = rtol;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::optional<Antiderivatives> a = antiderivatives(s, series_rtol);
    if (!a) return std::nullopt;
    const std::optional<Corrections> c =
        corrections_from(s, *a, panels, scale, rtol);
    if (!c) return std::nullopt;
    std::array<Estimate, 2> out = c->panels;
    bool within = true;
    double over = 0.0;  // the largest ratio of the series' error to its room
    for (std::size_t m = 0; m < 2; ++m) {
      out[m].error += c->series_error[m];
      if (out[m].error <= rtol * scale[m]) continue;
      within = false;
      const double room = rtol * scale[m] - c->panels[m].error;
      over = std::max(over, room > 0.0 ? c->series_error[m] / room : kInf);
    }
    if (within) return out;
    // The panels left the series no room: nothing finer helps.
    if (!std::isfinite(over)) return std::nullopt;
    series_rtol /= kSeriesRetry * over;
  }
  return std::nullopt;
}

}  // namespace integrals
