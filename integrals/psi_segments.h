// The ranges of the angle psi in [0, pi] on which the averages are analytic,
// and a coordinate on each in which they are smooth up to its ends.
//
// The averages change their analytic form where a line from a point of the
// ring turns tangent to the inner circle as it meets the outer one: at
// psi = 2 w1, pi - 2 w1 and pi/2 +- w1, w1 = asin(r1 / r2). At such an angle
// and at 0 and pi (where the averages are even) they may go like a half-
// integer power of the distance. On a segment [a, b] the coordinate t in
// [-1, 1] with psi = a + (b - a) sin^2(theta / 2), theta = pi (1 + t) / 2,
// is quadratic at both ends, so such a power becomes a polynomial times a
// smooth function, which Chebyshev interpolation in t resolves.
#ifndef INTEGRALS_PSI_SEGMENTS_H_
#define INTEGRALS_PSI_SEGMENTS_H_

#include <vector>

#include "integrals/angle.h"
#include "integrals/averages.h"

namespace integrals {

struct PsiSegment {
  double a = 0.0;  // psi at t = -1
  double b = 0.0;  // psi at t = 1
};

// The segments between consecutive event angles, from 0 to pi, for a
// geometry in units of r1.
std::vector<PsiSegment> psi_segments(const Geometry& g);

// The angle at coordinate t of the segment, pi - psi computed from the
// segment's distance to pi so that it keeps its digits near pi.
Angle segment_angle(PsiSegment s, double t);

// The coordinate of an angle of the segment.
double segment_coordinate(PsiSegment s, Angle x);

}  // namespace integrals

#endif  // INTEGRALS_PSI_SEGMENTS_H_
