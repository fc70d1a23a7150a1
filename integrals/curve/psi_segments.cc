/*
 * Builds the segments of psi in [0, pi] between sorted, merged event angles, with flags for the
 * ends where the averages may carry a power. The segments can then be trimmed in to the angles
 * actually asked for. segment_angle and segment_coordinate map between psi and a coordinate t in
 * [-1, 1] through the end map chosen by those flags. Both carry pi - psi apart from psi.
 */
#include "integrals/curve/psi_segments.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "integrals/rules/end_map.h"

namespace integrals {

namespace {

constexpr double kPi = std::numbers::pi;
// A segment's end moves in to its outermost angle when the event there is
// at least this share of the angles' span beyond it.
constexpr double kFarEvent = 0.1;

// The substitution of end_map.h that smooths the segment's ends where the
// averages may have a power.
SmoothEnds ends_of(PsiSegment s) { return smooth_ends(s.smooth_a, s.smooth_b); }

}  // namespace

std::vector<PsiSegment> segments_between(std::vector<PsiEvent> events) {
  std::sort(events.begin(), events.end(),
            [](const PsiEvent& x, const PsiEvent& y) { return x.psi < y.psi; });
  std::vector<PsiEvent> merged;
  for (const PsiEvent& e : events) {
    // Each event is compared with the first event of its group, and a merged event keeps every
    // power flag of the events it absorbs.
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
  // A segment's lower end takes the power above its event, and its upper end the power below the
  // next event.
  std::vector<PsiSegment> out;
  for (std::size_t i = 0; i + 1 < merged.size(); ++i) {
    out.push_back({merged[i].psi, merged[i + 1].psi, merged[i].power_above,
                   merged[i + 1].power_below});
  }
  return out;
}

std::vector<PsiSegment> psi_segments(const Geometry& g) {
  // For r2 = 2, w1 = pi/6, so the events fall at 0, pi/3, 2pi/3 and pi, which gives three
  // segments.
  const double w1 = std::asin(g.r1 / g.r2);
  return segments_between({{0.0, false, false},
                           {kPi, true, false},
                           {2 * w1, false, false},
                           {kPi - 2 * w1, false, true},
                           {kPi / 2 - w1, false, true},
                           {kPi / 2 + w1, true, false}});
}

PsiSegment members_span(std::span<const Angle> angles,
                        const std::vector<std::size_t>& members) {
  // Starts inverted, so an empty member list gives a > b.
  PsiSegment out{kPi, 0.0, false, false};
  for (std::size_t i : members) {
    out.a = std::fmin(out.a, angles[i].psi);
    out.b = std::fmax(out.b, angles[i].psi);
  }
  return out;
}

PsiSegment trimmed_to(PsiSegment s, std::span<const Angle> angles,
                      const std::vector<std::size_t>& members) {
  if (members.empty()) return s;
  const PsiSegment m = members_span(angles, members);
  const double span = m.b - m.a;
  // A single angle, or none, leaves the segment as it is.
  if (!(span > 0.0)) return s;
  // For s = [0, 1] and members from 0.2 to 0.8, the span is 0.6 and the gap of 0.2 is at least
  // 0.06, so a moves to 0.2 and becomes a linear end.
  if (m.a - s.a >= kFarEvent * span) s = {m.a, s.b, false, s.smooth_b};
  if (s.b - m.b >= kFarEvent * span) s = {s.a, m.b, s.smooth_a, false};
  return s;
}

Angle segment_angle(PsiSegment s, double t) {
  const EndMapPoint f = end_map(ends_of(s), t);
  const double width = s.b - s.a;
  // The rest is measured from pi - b, so it keeps its digits near pi.
  return {s.a + width * f.from_lo, (kPi - s.b) + width * f.from_hi};
}

double segment_coordinate(PsiSegment s, Angle x) {
  const double width = s.b - s.a;
  // The clamps keep angles that lie slightly outside the segment at its ends.
  return end_map_coordinate(
      ends_of(s), std::clamp((x.psi - s.a) / width, 0.0, 1.0),
      std::clamp((x.rest - (kPi - s.b)) / width, 0.0, 1.0));
}

}  // namespace integrals
