// A stack of concentric layers as a user gives it: circles of radii
// R_1 < R_2 < ... < R_N, layer k the region R_(k-1) <= |p| <= R_k (layer 1 a
// disc), with a coefficient for the incoming line of a path and one for the
// outgoing line. A path comes in along a straight line from outside the outer
// circle to a point p and leaves from p turned by the angle psi (degrees,
// counterclockwise) to outside the outer circle; the transmission is exp(-sum
// of each coefficient times the length of its line inside its layer).
//
// A beam of width W and centre c reaches only the points whose incoming
// line has signed distance u in [c - W/2, c + W/2] from the centre, u
// positive on the left of the incoming direction (the side to which a path
// turned by psi in (0, 180) degrees turns); without a beam every point. At
// an elevation gamma the outgoing line leaves the plane and is 1 / cos gamma
// longer in every layer (the circles are sections of infinite cylinders).
// The average of layer k is the mean transmission over its points that the
// beam reaches, NaN where it reaches none.
#ifndef INTEGRALS_STACK_REQUEST_H_
#define INTEGRALS_STACK_REQUEST_H_

#include <optional>
#include <vector>

namespace integrals {

struct Layer {
  double radius = 0.0;  // outer radius
  double mu_in = 0.0;   // coefficient of the incoming line
  double mu_out = 0.0;  // of the outgoing line
};

struct Beam {
  double width = 0.0;
  double centre = 0.0;
};

struct StackRequest {
  std::vector<Layer> layers;  // from the centre outwards
  std::optional<Beam> beam;
  double elevation_deg = 0.0;
};

}  // namespace integrals

#endif  // INTEGRALS_STACK_REQUEST_H_
