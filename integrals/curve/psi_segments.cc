#include "integrals/curve/psi_segments.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace integrals {

namespace {

constexpr double kPi = std::numbers::pi;
// Event angles closer than this are one: the powers of one reach the
// other's end of so short a gap only far below the rounding.
constexpr double kSameEvent = 1e-9;

struct Event {
  double psi;
  bool power_below, power_above;  // the sides where a power may appear
};

// The fraction of the segment's width from a and from b at theta, each
// from a formula that keeps its digits where it is small.
struct Fractions {
  double from_a, from_b;
};

Fractions fractions(PsiSegment s, double t) {
  const double theta = kPi / 4 * (1.0 + t);
  const double rest = kPi / 4 * (1.0 - t);  // pi/2 - theta
  if (s.smooth_a && s.smooth_b) {
    const double sin_t = std::sin(theta), sin_r = std::sin(rest);
    return {sin_t * sin_t, sin_r * sin_r};
  }
  if (s.smooth_a) {
    const double half = std::sin(theta / 2);
    return {2 * half * half, std::sin(rest)};
  }
  if (s.smooth_b) {
    const double half = std::sin(rest / 2);
    return {std::sin(theta), 2 * half * half};
  }
  return {(1.0 + t) / 2, (1.0 - t) / 2};
}

// theta from the fraction of the nearer end.
double theta_of(PsiSegment s, Fractions f) {
  if (f.from_a <= 0.5) {
    if (s.smooth_a && s.smooth_b) return std::asin(std::sqrt(f.from_a));
    if (s.smooth_a) return 2 * std::asin(std::sqrt(f.from_a / 2));
    if (s.smooth_b) return std::asin(f.from_a);
    return kPi / 2 * f.from_a;
  }
  double rest;  // pi/2 - theta
  if (s.smooth_a && s.smooth_b) {
    rest = std::asin(std::sqrt(f.from_b));
  } else if (s.smooth_a) {
    rest = std::asin(f.from_b);
  } else if (s.smooth_b) {
    rest = 2 * std::asin(std::sqrt(f.from_b / 2));
  } else {
    rest = kPi / 2 * f.from_b;
  }
  return kPi / 2 - rest;
}

}  // namespace

std::vector<PsiSegment> psi_segments(const Geometry& g) {
  const double w1 = std::asin(g.r1 / g.r2);
  std::vector<Event> events = {
      {0.0, false, true},          {kPi, true, false},
      {2 * w1, false, false},      {kPi - 2 * w1, false, true},
      {kPi / 2 - w1, false, true}, {kPi / 2 + w1, true, false}};
  std::sort(events.begin(), events.end(),
            [](const Event& x, const Event& y) { return x.psi < y.psi; });
  std::vector<Event> merged;
  for (const Event& e : events) {
    if (!merged.empty() && e.psi - merged.back().psi <= kSameEvent) {
      merged.back().power_below |= e.power_below;
      merged.back().power_above |= e.power_above;
    } else {
      merged.push_back(e);
    }
  }
  // The ends stay at 0 and pi exactly.
  merged.front().psi = 0.0;
  merged.back().psi = kPi;
  std::vector<PsiSegment> out;
  for (std::size_t i = 0; i + 1 < merged.size(); ++i) {
    out.push_back({merged[i].psi, merged[i + 1].psi, merged[i].power_above,
                   merged[i + 1].power_below});
  }
  return out;
}

Angle segment_angle(PsiSegment s, double t) {
  const Fractions f = fractions(s, t);
  const double width = s.b - s.a;
  return {s.a + width * f.from_a, (kPi - s.b) + width * f.from_b};
}

double segment_coordinate(PsiSegment s, Angle x) {
  const double width = s.b - s.a;
  const Fractions f = {std::clamp((x.psi - s.a) / width, 0.0, 1.0),
                       std::clamp((x.rest - (kPi - s.b)) / width, 0.0, 1.0)};
  return theta_of(s, f) * 4 / kPi - 1.0;
}

}  // namespace integrals
