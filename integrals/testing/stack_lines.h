// Test-only references for stacks of layers (stack_request.h) that reduce
// to integrals along single lines, written from the definitions alone:
// the areas that a beam's band holds of the layers, the averages straight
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

// A point x of an interval [a, b] with its distances from both ends, each
// to full relative accuracy however close to its end: near an end where a
// line is tangent to a circle, R^2 - u^2 is computed from them without
// cancellation.
struct Place {
  double x;
  double from_lo;  // x - a
  double to_hi;    // b - x
};

// The integral of f(Place) over [a, b] where f may have square-root branch
// points at the ends (a chord's length at a tangent line): with
// x = mid + half sin t both ends become analytic, and x - a =
// 2 half sin^2(t/2 + pi/4), b - x = 2 half sin^2(pi/4 - t/2).
template <class F>
double smooth_ends_integral(const F& f, double a, double b) {
  const double mid = 0.5 * (a + b), half = 0.5 * (b - a);
  return integrate(
      [&](double t) {
        const double lo = std::sin(t / 2 + kPi / 4);
        const double hi = std::sin(kPi / 4 - t / 2);
        const Place p{mid + half * std::sin(t), 2 * half * lo * lo,
                      2 * half * hi * hi};
        return half * std::cos(t) * f(p);
      },
      -kPi / 2, kPi / 2, 1e-14, 64);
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

inline double inner_radius(const StackRequest& r, std::size_t k) {
  return k == 0 ? 0.0 : r.layers[k - 1].radius;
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

// The segments of the line at u = p.x of the piece [lo, hi] of lines
// between two tangents, in the order the beam crosses them. A circle of
// radius R meets every line of the piece or none; where it does, R^2 - u^2
// = ((R - hi) + to_hi) ((R + lo) + from_lo), and the length between two
// circles is (R_j - R_i)(R_j + R_i) / (their half chords' sum).
inline std::vector<Segment> segments(const StackRequest& r, Interval piece,
                                     const Place& p) {
  const std::size_t n = r.layers.size();
  std::vector<double> half(n, 0.0);  // of each circle the lines meet
  std::size_t first = n;             // the innermost of those
  for (std::size_t j = n; j-- > 0;) {
    const double R = r.layers[j].radius;
    if (R < piece.hi || -R > piece.lo) break;
    half[j] =
        std::sqrt(((R - piece.hi) + p.to_hi) * ((R + piece.lo) + p.from_lo));
    first = j;
  }
  std::vector<Segment> out;
  if (first == n) return out;
  auto between = [&](std::size_t j) {
    const double ro = r.layers[j].radius, ri = r.layers[j - 1].radius;
    return (ro - ri) * (ro + ri) / (half[j] + half[j - 1]);
  };
  for (std::size_t j = n - 1; j > first; --j) out.push_back({j, between(j)});
  out.push_back({first, 2.0 * half[first]});
  for (std::size_t j = first + 1; j < n; ++j) out.push_back({j, between(j)});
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

// Along the incoming line at p.x of a piece, the integral of the transmission
// over the points of layer k. Straight through, the outgoing line continues the
// incoming one: a point at x along a segment of length L has x of it
// behind (coefficient in) and L - x ahead (coefficient out). Turned back,
// the outgoing line retraces the incoming one: both lengths are x.
inline double line_integral(const StackRequest& r, std::size_t k,
                            Interval piece, const Place& p, bool turned_back) {
  const double stretch = out_stretch(r);
  const std::vector<Segment> seg = segments(r, piece, p);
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
                                       const std::vector<double>& inside) {
  std::vector<double> cuts = {lo, hi};
  for (double x : inside) {
    if (x > lo && x < hi) cuts.push_back(x);
  }
  std::sort(cuts.begin(), cuts.end());
  return cuts;
}

// The pieces of the band between the lines tangent to a circle.
inline std::vector<Interval> band_pieces(const StackRequest& r) {
  const double outer = r.layers.back().radius;
  const Interval b = lines_of(r);
  std::vector<double> tangents;
  for (const Layer& l : r.layers) {
    tangents.push_back(l.radius);
    tangents.push_back(-l.radius);
  }
  const std::vector<double> cuts =
      cuts_within(std::fmax(b.lo, -outer), std::fmin(b.hi, outer), tangents);
  std::vector<Interval> pieces;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    pieces.push_back({cuts[i], cuts[i + 1]});
  }
  return pieces;
}

// The integral over the band of g(piece, place) on each line.
template <class G>
double over_band(const StackRequest& r, const G& g) {
  double sum = 0.0;
  for (const Interval& piece : band_pieces(r)) {
    sum += smooth_ends_integral([&](const Place& p) { return g(piece, p); },
                                piece.lo, piece.hi);
  }
  return sum;
}

// The area of layer k that the band holds: the integral of its length on
// each line.
inline double layer_area_in_band(const StackRequest& r, std::size_t k) {
  return over_band(r, [&](Interval piece, const Place& p) {
    double length = 0.0;
    for (const Segment& s : segments(r, piece, p)) {
      if (s.layer == k) length += s.length;
    }
    return length;
  });
}

// The average of layer k straight through (psi = 0) or turned back
// (psi = 180): the line integrals over the band over the layer's area in
// the band, by the same rule.
inline double straight_line_average(const StackRequest& r, std::size_t k,
                                    bool turned_back) {
  return over_band(r,
                   [&](Interval piece, const Place& p) {
                     return line_integral(r, k, piece, p, turned_back);
                   }) /
         layer_area_in_band(r, k);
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
          [&](const Place& s) { return path_transmission(r, s.x, u, psi_deg); },
          cuts[i], cuts[i + 1]);
    }
  }
  return sum / length;
}

}  // namespace integrals::reference

#endif  // INTEGRALS_TESTING_STACK_LINES_H_
