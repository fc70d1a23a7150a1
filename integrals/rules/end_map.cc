#include "integrals/rules/end_map.h"

#include <cmath>
#include <numbers>

namespace integrals {

namespace {

constexpr double kPi = std::numbers::pi;

// sin^2(x) - sin^2(y) and cos(y) - cos(x), without the difference of nearly
// equal numbers.
double sin2_difference(double x, double y) {
  return std::sin(x - y) * std::sin(x + y);
}
double cos_difference(double x, double y) {
  return 2 * std::sin((x - y) / 2) * std::sin((x + y) / 2);
}

// The x in [0, pi/2] of a fraction f = 1 - cos(x).
double from_one_minus_cos(double f) { return 2 * std::asin(std::sqrt(f / 2)); }

// Both singular points: x + a = E sin^2(theta), E = 1 + a + b, theta from
// asin(sqrt(a / E)) to pi/2 - asin(sqrt(b / E)); the upper fraction from
// rest = pi/2 - theta the same way.
EndMapPoint both_ends(double a, double b, double t) {
  const double e = 1.0 + a + b;
  const double theta_a = std::asin(std::sqrt(a / e));
  const double rest_b = std::asin(std::sqrt(b / e));
  const double span = kPi / 2 - theta_a - rest_b;
  const double theta = theta_a + span * (1.0 + t) / 2;
  const double rest = rest_b + span * (1.0 - t) / 2;
  return {e * sin2_difference(theta, theta_a),
          e * sin2_difference(rest, rest_b),
          e * std::sin(2 * theta) * span / 2};
}

// The lower point only: x + a = E (1 - cos(theta)), E = 1 + a, theta from
// acos(1 - a / E) to pi/2.
EndMapPoint lower_end(double a, double t) {
  const double e = 1.0 + a;
  const double theta_a = from_one_minus_cos(a / e);
  const double span = kPi / 2 - theta_a;
  const double theta = theta_a + span * (1.0 + t) / 2;
  const double rest = span * (1.0 - t) / 2;
  return {e * cos_difference(theta, theta_a), e * std::sin(rest),
          e * std::sin(theta) * span / 2};
}

}  // namespace

SmoothEnds smooth_ends(bool lower, bool upper) {
  if (lower) return upper ? SmoothEnds::kBoth : SmoothEnds::kLower;
  return upper ? SmoothEnds::kUpper : SmoothEnds::kNeither;
}

EndMapPoint end_map(double beyond_lo, double beyond_hi, double t) {
  const bool lo = beyond_lo < kSmooth, hi = beyond_hi < kSmooth;
  if (lo && hi) return both_ends(beyond_lo, beyond_hi, t);
  if (lo) return lower_end(beyond_lo, t);
  if (hi) {
    const EndMapPoint m = lower_end(beyond_hi, -t);
    return {m.from_hi, m.from_lo, m.slope};
  }
  return {(1.0 + t) / 2, (1.0 - t) / 2, 0.5};
}

EndMapPoint end_map(SmoothEnds ends, double t) {
  const bool lo = ends == SmoothEnds::kLower || ends == SmoothEnds::kBoth;
  const bool hi = ends == SmoothEnds::kUpper || ends == SmoothEnds::kBoth;
  return end_map(lo ? 0.0 : kSmooth, hi ? 0.0 : kSmooth, t);
}

double end_map_coordinate(SmoothEnds ends, double from_lo, double from_hi) {
  const bool lower = from_lo <= 0.5;
  const double f = lower ? from_lo : from_hi;
  // The map seen from the nearer end: theta from that end.
  const bool quadratic_here =
      ends == SmoothEnds::kBoth ||
      ends == (lower ? SmoothEnds::kLower : SmoothEnds::kUpper);
  const bool quadratic_there =
      ends == SmoothEnds::kBoth ||
      ends == (lower ? SmoothEnds::kUpper : SmoothEnds::kLower);
  double theta;
  if (quadratic_here && quadratic_there) {
    theta = std::asin(std::sqrt(f));
  } else if (quadratic_here) {
    theta = from_one_minus_cos(f);
  } else if (quadratic_there) {
    theta = std::asin(f);
  } else {
    theta = kPi / 2 * f;
  }
  const double t = theta * 4 / kPi - 1.0;
  return lower ? t : -t;
}

}  // namespace integrals
