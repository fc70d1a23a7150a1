// The substitutions that smooth the ends of an interval. A function that
// goes like a half-integer power of the distance to a point c becomes
// analytic in a variable in which that distance is quadratic, so that a
// rule in that variable converges geometrically again. An end where the
// function is analytic keeps x linear there, which costs fewer nodes.
//
// At the ends themselves: with t in [-1, 1] and theta = pi (1 + t) / 4, x is
// quadratic in theta at both ends (sin^2), at the lower end only (1 - cos),
// at the upper end only (sin), or at neither (linear). About a point a
// little before the lower end (a singular point just outside the
// interval): x - c = (sqrt(a) + (1 + t) / 2 k)^2 from c, which keeps the
// rule from slowing down as the point comes near. Each fraction of the
// interval's length, from the lower end and from the upper end, is
// computed from the end it is measured from, so that both keep their
// digits where they are small.
#ifndef INTEGRALS_RULES_END_MAP_H_
#define INTEGRALS_RULES_END_MAP_H_

#include <limits>

namespace integrals {

// An end where the function is analytic: its singular points lie further
// than a few lengths of the interval from it.
inline constexpr double kSmooth = std::numeric_limits<double>::infinity();

enum class SmoothEnds { kNeither, kLower, kUpper, kBoth };

// The ends smoothed by a substitution with and without the lower or the
// upper end.
SmoothEnds smooth_ends(bool lower, bool upper);

struct EndMapPoint {
  double from_lo = 0.0;  // the fraction of the length from the lower end
  double from_hi = 0.0;  // from its upper end: 1 - from_lo
  double slope = 0.0;    // d from_lo / dt
};

// The point at t in [-1, 1] of the substitution with the singular points
// at the ends or none.
EndMapPoint end_map(SmoothEnds ends, double t);

// The point at t in [-1, 1] of the substitution about a singular point
// `beyond` (>= 0, in lengths of the interval) before its lower end; x is
// linear at the upper end.
EndMapPoint near_point_map(double beyond, double t);

// The t of a point of end_map(ends, t) given both its fractions
// (from_lo + from_hi = 1), from the one that is smaller.
double end_map_coordinate(SmoothEnds ends, double from_lo, double from_hi);

}  // namespace integrals

#endif  // INTEGRALS_RULES_END_MAP_H_
