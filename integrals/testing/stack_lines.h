// Test-only references for stacks of layers (stack_request.h) that reduce
// to integrals along single lines, written from the definitions alone:
// the areas that a beam's band cuts from the layers, the averages straight
// through and turned back (psi = 0 and 180), where along each incoming line
// the transmission is exponential in the position, and the average along one
// incoming line at any angle, which a very narrow beam tends to.
#ifndef INTEGRALS_TESTING_STACK_LINES_H_
#define INTEGRALS_TESTING_STACK_LINES_H_

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "integrals/stack_request.h"
#include "integrals/testing/reference_quadrature.h"

namespace integrals::reference {

// The integral of f over [a, b] where f may have square-root branch points
// at the ends (a chord's length at a tangent line): with x = mid + half sin t
// both ends become analytic.
template <class F>
double smooth_ends_integral(const F& f, double a, double b) {
  const double mid = 0.5 * (a + b), half = 0.5 * (b - a);
  return integrate(
      [&](double t) {
        return half * std::cos(t) * f(mid + half * std::sin(t));
      },
      -kPi / 2, kPi / 2, 1e-14, 32);
}

// An interval of lines u or of positions s along one line.
struct Interval {
  double lo = 0.0;
  double hi = 0.0;
};

// The band of incoming lines of a request: the beam's, or every line.
inline Interval lines_of(const StackRequest& r) {
  if (!r.beam) return {-r.layers.back().radius, r.layers.back().radius};
  return {r.beam->centre - r.beam->width / 2,
          r.beam->centre + r.beam->width / 2};
}

// The area of the disc of radius R between the lines u = lo and u = hi:
// the integral of the chord 2 sqrt(R^2 - u^2) is u sqrt(R^2 - u^2) +
// R^2 asin(u / R).
inline double disc_area_in_band(double R, Interval b) {
  auto primitive = [R](double u) {
    u = std::clamp(u, -R, R);
    return u * std::sqrt(R * R - u * u) + R * R * std::asin(u / R);
  };
  return b.hi > b.lo ? primitive(b.hi) - primitive(b.lo) : 0.0;
}

inline double inner_radius(const StackRequest& r, std::size_t k) {
  return k == 0 ? 0.0 : r.layers[k - 1].radius;
}

inline double layer_area_in_band(const StackRequest& r, std::size_t k) {
  const Interval b = lines_of(r);
  return disc_area_in_band(r.layers[k].radius, b) -
         (k == 0 ? 0.0 : disc_area_in_band(inner_radius(r, k), b));
}

// The outgoing coefficients as the elevation makes them: every outgoing
// length is 1 / cos(gamma) of its projection on the plane.
inline double out_stretch(const StackRequest& r) {
  return 1.0 / std::cos(r.elevation_deg * kPi / 180.0);
}

// A stretch of one incoming line inside one layer.
struct Segment {
  std::size_t layer;
  double length;
};

// The segments of the line at distance u from the centre, in the order the
// beam crosses them; none where it misses the outer circle.
inline std::vector<Segment> segments(const StackRequest& r, double u) {
  const std::size_t n = r.layers.size();
  std::vector<double> half;  // half chord of each circle the line meets
  for (const Layer& l : r.layers) {
    half.push_back(std::sqrt(std::fmax(l.radius * l.radius - u * u, 0.0)));
  }
  std::size_t first = 0;  // the innermost circle the line meets
  while (first < n && half[first] == 0.0) ++first;
  std::vector<Segment> out;
  if (first == n) return out;
  for (std::size_t j = n - 1; j > first; --j) {
    out.push_back({j, half[j] - half[j - 1]});
  }
  out.push_back({first, 2.0 * half[first]});
  for (std::size_t j = first + 1; j < n; ++j) {
    out.push_back({j, half[j] - half[j - 1]});
  }
  return out;
}

// Int_0^L exp(-m x) dx.
inline double exp_integral(double m, double L) {
  return m == 0.0 ? L : -std::expm1(-m * L) / m;
}

// Int_0^L exp(-mi x - mo (L - x)) dx, symmetric in mi and mo: the smaller
// coefficient factored out keeps the rest bounded.
inline double two_way_integral(double mi, double mo, double L) {
  return std::exp(-std::fmin(mi, mo) * L) * exp_integral(std::fabs(mi - mo), L);
}

// Along the incoming line at u, the integral of the transmission over the
// points of layer k. Straight through, the outgoing line continues the
// incoming one: a point at x along a segment of length L has x of it
// behind (coefficient in) and L - x ahead (coefficient out). Turned back,
// the outgoing line retraces the incoming one: both lengths are x.
inline double line_integral(const StackRequest& r, std::size_t k, double u,
                            bool turned_back) {
  const double stretch = out_stretch(r);
  const std::vector<Segment> seg = segments(r, u);
  double ahead_out = 0.0;  // the outgoing exponent beyond each segment
  for (const Segment& s : seg) {
    ahead_out += r.layers[s.layer].mu_out * stretch * s.length;
  }
  double behind_in = 0.0, behind_out = 0.0, sum = 0.0;
  for (const Segment& s : seg) {
    const Layer& l = r.layers[s.layer];
    const double mi = l.mu_in, mo = l.mu_out * stretch;
    ahead_out -= mo * s.length;
    if (s.layer == k) {
      sum += turned_back ? std::exp(-behind_in - behind_out) *
                               exp_integral(mi + mo, s.length)
                         : std::exp(-behind_in - std::fmax(ahead_out, 0.0)) *
                               two_way_integral(mi, mo, s.length);
    }
    behind_in += mi * s.length;
    behind_out += mo * s.length;
  }
  return sum;
}

// The sorted points of [lo, hi] at which to split an integral over it.
inline std::vector<double> cuts_within(double lo, double hi,
                                       std::vector<double> inside) {
  std::vector<double> cuts = {lo, hi};
  for (double x : inside) {
    if (x > lo && x < hi) cuts.push_back(x);
  }
  std::sort(cuts.begin(), cuts.end());
  return cuts;
}

// The average of layer k straight through (psi = 0) or turned back
// (psi = 180): the line integrals over the band, split where a line is
// tangent to a circle, over the layer's area in the band.
inline double straight_line_average(const StackRequest& r, std::size_t k,
                                    bool turned_back) {
  const double outer = r.layers.back().radius;
  const Interval b = lines_of(r);
  std::vector<double> tangents;
  for (const Layer& l : r.layers) {
    tangents.push_back(l.radius);
    tangents.push_back(-l.radius);
  }
  const std::vector<double> cuts =
      cuts_within(std::fmax(b.lo, -outer), std::fmin(b.hi, outer), tangents);
  double sum = 0.0;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    sum += smooth_ends_integral(
        [&](double u) { return line_integral(r, k, u, turned_back); }, cuts[i],
        cuts[i + 1]);
  }
  return sum / layer_area_in_band(r, k);
}

// The transmission of the path through p = (s, u) turned by psi, from the
// lengths of its two rays in each circle: in along -a = (-1, 0), out along
// b = (cos psi, sin psi), so that u is positive on the side a path with psi
// in (0, 180) turns to.
inline double path_transmission(const StackRequest& r, double s, double u,
                                double psi_deg) {
  const double psi = psi_deg * kPi / 180.0, stretch = out_stretch(r);
  const double bx = std::cos(psi), by = std::sin(psi);
  double in_before = 0.0, out_before = 0.0, exponent = 0.0;
  for (const Layer& l : r.layers) {
    const double in = ray_inside(s, u, -1.0, 0.0, l.radius);
    const double out = ray_inside(s, u, bx, by, l.radius);
    exponent +=
        l.mu_in * (in - in_before) + l.mu_out * stretch * (out - out_before);
    in_before = in;
    out_before = out;
  }
  return std::exp(-exponent);
}

// The mean of the transmission at psi over the points of layer k on the
// incoming line at u, which must cross the layer. Along the line the
// integrand has kinks where p crosses a circle and where the outgoing line
// is tangent to one, b x p = u cos psi - s sin psi = +-R.
inline double line_average(const StackRequest& r, std::size_t k, double u,
                           double psi_deg) {
  const double psi = psi_deg * kPi / 180.0;
  std::vector<double> kinks;
  for (const Layer& l : r.layers) {
    if (std::fabs(std::sin(psi)) < 1e-12) break;
    for (double sign : {1.0, -1.0}) {
      kinks.push_back((u * std::cos(psi) - sign * l.radius) / std::sin(psi));
    }
  }
  const double outer =
      std::sqrt(r.layers[k].radius * r.layers[k].radius - u * u);
  const double ri = inner_radius(r, k);
  const double inner = std::sqrt(std::fmax(ri * ri - u * u, 0.0));
  std::vector<Interval> pieces = {{-outer, -inner}, {inner, outer}};
  if (inner == 0.0) pieces = {{-outer, outer}};
  double sum = 0.0, length = 0.0;
  for (const Interval& piece : pieces) {
    length += piece.hi - piece.lo;
    const std::vector<double> cuts = cuts_within(piece.lo, piece.hi, kinks);
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
      sum += smooth_ends_integral(
          [&](double s) { return path_transmission(r, s, u, psi_deg); },
          cuts[i], cuts[i + 1]);
    }
  }
  return sum / length;
}

}  // namespace integrals::reference

#endif  // INTEGRALS_TESTING_STACK_LINES_H_
