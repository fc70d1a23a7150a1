// The substitutions that smooth the ends of an interval. A function that
// goes like a half-integer power of the distance to a point c becomes
// analytic in theta where that distance is quadratic in theta, x - c =
// E sin^2(theta), so that a rule in theta converges geometrically again;
// where c lies a little past an end of the interval (a singular point just
// outside it), the same substitution over the longer interval from c, with
// theta restricted to the interval, keeps the rule from slowing down as c
// comes near. An end where the function is analytic keeps x linear in theta
// there, which costs fewer nodes.
//
// With t in [-1, 1], theta runs linearly between the values at the ends;
// x is quadratic in theta at both ends (sin^2), at the lower end only
// (1 - cos), at the upper end only (sin), or at neither (linear). Each
// fraction of the interval's length, from the lower end and from the upper
// end, is computed from the end it is measured from, so that both keep
// their digits where they are small.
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

// The point at t in [-1, 1] of the substitution whose singular points lie
// beyond_lo before the lower end and beyond_hi past the upper end, in
// lengths of the interval (0: at the end; kSmooth: none).
EndMapPoint end_map(double beyond_lo, double beyond_hi, double t);

// The same with the singular points at the ends smoothed or none.
EndMapPoint end_map(SmoothEnds ends, double t);

// The t of a point of end_map(ends, t) given both its fractions
// (from_lo + from_hi = 1), from the one that is smaller.
double end_map_coordinate(SmoothEnds ends, double from_lo, double from_hi);

}  // namespace integrals

#endif  // INTEGRALS_RULES_END_MAP_H_
