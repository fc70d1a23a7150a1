#include "integrals/rules/end_map.h"

#include <cmath>
#include <numbers>

namespace integrals {

namespace {

constexpr double kPi = std::numbers::pi;

// 1 - cos(x), without the difference of nearly equal numbers.
double one_minus_cos(double x) {
  const double h = std::sin(x / 2);
  return 2 * h * h;
}

// The x in [0, pi/2] of a fraction f = 1 - cos(x).
double from_one_minus_cos(double f) { return 2 * std::asin(std::sqrt(f / 2)); }

}  // namespace

SmoothEnds smooth_ends(bool lower, bool upper) {
  if (lower) return upper ? SmoothEnds::kBoth : SmoothEnds::kLower;
  return upper ? SmoothEnds::kUpper : SmoothEnds::kNeither;
}

EndMapPoint end_map(SmoothEnds ends, double t) {
  const double theta = kPi / 4 * (1.0 + t);
  const double rest = kPi / 4 * (1.0 - t);
  switch (ends) {
    case SmoothEnds::kBoth: {
      const double sin_t = std::sin(theta), sin_r = std::sin(rest);
      return {sin_t * sin_t, sin_r * sin_r, kPi / 2 * sin_t * sin_r};
    }
    case SmoothEnds::kLower:
      return {one_minus_cos(theta), std::sin(rest), kPi / 4 * std::sin(theta)};
    case SmoothEnds::kUpper:
      return {std::sin(theta), one_minus_cos(rest), kPi / 4 * std::sin(rest)};
    case SmoothEnds::kNeither:
      break;
  }
  return {(1.0 + t) / 2, (1.0 - t) / 2, 0.5};
}

EndMapPoint near_point_map(double beyond, double t) {
  // x + a = (r + k tau)^2, r = sqrt(a), k = sqrt(a + 1) - r, tau in [0, 1]:
  // x = k tau (2 r + k tau), 1 - x = k (1 - tau) (sqrt(a + 1) + r + k tau).
  const double r = std::sqrt(beyond), s = std::sqrt(beyond + 1.0);
  const double k = 1.0 / (s + r);
  const double tau = (1.0 + t) / 2, rest = (1.0 - t) / 2;
  return {k * tau * (2 * r + k * tau), k * rest * (s + r + k * tau),
          k * (r + k * tau)};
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
