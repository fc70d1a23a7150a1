/*
 * Splits psi in [0, pi] at the event angles into segments, and maps each segment's coordinate t in
 * [-1, 1] to an Angle and back, with pi - psi carried on its own; segment_coordinate inverts
 * segment_angle.
 */
#include "integrals/psi_segments.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace integrals {

namespace {

constexpr double kPi = std::numbers::pi;

}  // namespace

std::vector<PsiSegment> psi_segments(const Geometry& g) {
  std::vector<double> ends = {0.0, kPi};
  if (g.r2 > g.r1) {
    const double w1 = std::asin(g.r1 / g.r2);
    for (double e : {2 * w1, kPi - 2 * w1, kPi / 2 - w1, kPi / 2 + w1}) {
      if (e > 0.0 && e < kPi) ends.push_back(e);
    }
  }
  std::sort(ends.begin(), ends.end());
  std::vector<PsiSegment> out;
  for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
    // Coincident events, e.g. w1 = pi/6 where 2 w1 = pi/2 - w1, sort next to each other and give
    // no empty segment.
    if (ends[i + 1] > ends[i]) out.push_back({ends[i], ends[i + 1]});
  }
  return out;
}

Angle segment_angle(PsiSegment s, double t) {
  const double half_theta = kPi / 4 * (1.0 + t);
  const double sin_h = std::sin(half_theta), cos_h = std::cos(half_theta);
  const double width = s.b - s.a;
  // sin^2 + cos^2 = 1 keeps psi + rest = pi; at t = -1 this gives psi = a, rest = pi - a.
  return {s.a + width * sin_h * sin_h, (kPi - s.b) + width * cos_h * cos_h};
}

double segment_coordinate(PsiSegment s, Angle x) {
  const double width = s.b - s.a;
  const double from_a = std::clamp((x.psi - s.a) / width, 0.0, 1.0);
  // From whichever end is nearer, where the map is flat and the other end's
  // rounding would be magnified.
  const double half_theta =
      from_a <= 0.5 ? std::asin(std::sqrt(from_a))
                    : kPi / 2 - std::asin(std::sqrt(std::clamp(
                                    (x.rest - (kPi - s.b)) / width, 0.0, 1.0)));
  // Inverts half_theta = pi (1 + t) / 4: from_a = 0.5 gives pi/4, so t = 0.
  return half_theta * 4 / kPi - 1.0;
}

}  // namespace integrals
