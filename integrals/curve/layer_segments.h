// The ranges of the angle psi in [0, pi] on which the average of one layer
// of a stack is analytic.
//
// The transmission's exponent is singular, as a function of the point p, on
// the circles (where a line passes from one medium into the next), on the
// half-lines of the incoming lines tangent to a circle past their point of
// contact (u = +-r_i, s > 0: behind it the line crossed the disc of radius
// r_i on a chord that shrinks like a square root), on the half-lines of the
// outgoing lines tangent to a circle before theirs (v = +-r_j, w < 0), and
// at the band's edges, where the beam ends. The outgoing half-lines turn
// with psi and the rest stay. Two such lines crossing anywhere leave the
// average analytic in psi (in the lines' own coordinates the integrand
// factors); it stops being analytic where a line of one kind passes
// through a point where two curves of the other kind meet, and inside the
// layer those points all lie on its two circles: the ends of the
// half-lines at their circle and the points where a half-line or a band
// edge crosses a circle.
//
// With p = r_m (cos theta, sin theta) on circle m, u = r_m sin theta, s =
// r_m cos theta, v = r_m sin(theta - psi) and w = r_m cos(theta - psi): an
// event is an angle psi = theta - phi at which a point of circle m (the
// layer's inner or outer circle) has u = x and v = y, x = +-r_i for a
// circle i <= m (with s >= 0, and the point inside the band) or a band edge
// (on either side), and y = +-r_j for a circle j <= m (with w <= 0). With
// two layers these are pi/2 -+ w1 and pi - 2 w1 for the ring, none for the
// disc (psi_segments.h). Which side of an event may carry a half-integer
// power of the distance to it is not told apart here: each segment is
// smoothed at both its ends, which costs a few nodes where one side would do.
// At pi the half-line of each outgoing tangent is the incoming one's, and
// passes through every point where that meets a circle: pi is an event, but
// for a disc the band holds whole. At 0 it is the other half of the
// incoming tangent, which meets the half-lines past contact only at their
// common end: 0 is no event, but where a band edge lies on the line of a
// tangent to a circle inside the layer's outer one.
#ifndef INTEGRALS_CURVE_LAYER_SEGMENTS_H_
#define INTEGRALS_CURVE_LAYER_SEGMENTS_H_

#include <cstddef>
#include <vector>

#include "integrals/curve/psi_segments.h"
#include "integrals/stack/stack.h"

namespace integrals {

// The event angles of layer k of the stack in (0, pi), ascending.
std::vector<double> layer_events(const Stack& s, std::size_t k);

// The segments between them, from 0 to pi, each smoothed at both its ends
// but at 0 and pi where those are no events.
std::vector<PsiSegment> layer_segments(const Stack& s, std::size_t k);

}  // namespace integrals

#endif  // INTEGRALS_CURVE_LAYER_SEGMENTS_H_
