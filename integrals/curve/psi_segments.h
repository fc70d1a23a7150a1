// The ranges of the angle psi in [0, pi] on which the averages are analytic,
// and a coordinate on each in which they are smooth up to its ends.
//
// The discs' integrals are analytic in psi everywhere, 0 and pi included
// (they are even and have period 2 pi). The ring's corrections change their
// analytic form where a line from a point of the ring turns tangent to the
// inner circle as it meets the outer one: at psi = 2 w1, pi - 2 w1 and
// pi/2 +- w1, w1 = asin(r1 / r2). On the side of such an angle where the
// tangent exists they may go like a half-integer power of the distance to
// it: on the inner side of pi/2 +- w1 (where the outgoing line from a
// chord's outer end can touch the outer circle) and above pi - 2 w1. 2 w1
// is smooth on both sides, to every order the interpolants can see. The
// end pi counts as such an angle too; at 0 they are analytic
// (layer_segments.h says why).
//
// On a segment [a, b] the coordinate t in [-1, 1] makes psi quadratic in t
// at each end where the averages may have such a power, so that it becomes a
// polynomial times a smooth function, which Chebyshev interpolation in t
// resolves; at an end where they are analytic, psi stays linear in t, which
// costs fewer nodes: the substitutions of end_map.h.
#ifndef INTEGRALS_CURVE_PSI_SEGMENTS_H_
#define INTEGRALS_CURVE_PSI_SEGMENTS_H_

#include <span>
#include <vector>

#include "integrals/routes/angle.h"
#include "integrals/routes/averages.h"

namespace integrals {

struct PsiSegment {
  double a = 0.0;         // psi at t = -1
  double b = 0.0;         // psi at t = 1
  bool smooth_a = false;  // the averages may have a power at a
  bool smooth_b = false;  // and at b
};

// An angle where the averages may stop being analytic, and the sides of it
// where they may go like a half-integer power of the distance to it.
struct PsiEvent {
  double psi = 0.0;
  bool power_below = false;
  bool power_above = false;
};

// Event angles closer than this are one: the powers of one reach the
// other's end of so short a gap only far below the rounding.
inline constexpr double kSameEvent = 1e-9;

// The segments between consecutive events, 0 and pi among them; events
// closer than kSameEvent are one.
std::vector<PsiSegment> segments_between(std::vector<PsiEvent> events);

// The segments of the ring's corrections between consecutive event angles,
// from 0 to pi, for a geometry in units of r1 with r2 > r1.
std::vector<PsiSegment> psi_segments(const Geometry& g);

// The range of the members' angles, linear at both ends: the segment of
// averages analytic over [0, pi], which have no event to keep.
PsiSegment members_span(std::span<const Angle> angles,
                        const std::vector<std::size_t>& members);

// The segment with an end moved in to the outermost of its members' angles
// where the event there lies at least a tenth of their span beyond it: the
// nodes no longer go where no angle is asked for, and the event's
// singularity stays far enough from them not to slow the convergence. The
// averages are analytic at the new end.
PsiSegment trimmed_to(PsiSegment s, std::span<const Angle> angles,
                      const std::vector<std::size_t>& members);

// The angle at coordinate t of the segment, pi - psi computed from the
// segment's distance to pi so that it keeps its digits near pi.
Angle segment_angle(PsiSegment s, double t);

// The coordinate of an angle of the segment.
double segment_coordinate(PsiSegment s, Angle x);

}  // namespace integrals

#endif  // INTEGRALS_CURVE_PSI_SEGMENTS_H_
