// A stack of concentric layers, as the routes of one angle take it: the
// circles of radii radius[0] < radius[1] < ... < radius[N-1], layer k the
// region radius[k-1] <= |p| <= radius[k] (layer 0 a disc), with the
// attenuation coefficient mu_in[k] for the incoming line of a path and
// mu_out[k] for the outgoing one, and the band of incoming lines that the
// beam holds.
//
// The frame of every route: the path comes in along a = (1, 0) to the point
// p = (s, u) and leaves along b = (cos psi, sin psi), psi in [0, pi] turning
// it counterclockwise. u = a x p is the signed distance of the incoming line
// from the centre (positive to the left of the beam), s = a . p the
// position of p along it; v = b x p and w = b . p are the same for the
// outgoing line.
#ifndef INTEGRALS_STACK_STACK_H_
#define INTEGRALS_STACK_STACK_H_

#include <cstddef>
#include <vector>

#include "integrals/routes/angle.h"

namespace integrals {

// The most layers a stack may have.
inline constexpr std::size_t kMaxLayers = 16;

// The incoming lines the beam holds: lo <= u <= hi.
struct Band {
  double lo = 0.0;
  double hi = 0.0;
};

struct Stack {
  std::vector<double> radius;
  std::vector<double> mu_in;
  std::vector<double> mu_out;
  Band band;

  std::size_t layers() const { return radius.size(); }
  double inner_radius(std::size_t k) const {
    return k == 0 ? 0.0 : radius[k - 1];
  }
  // The largest coefficient of the stack, in or out.
  double strongest() const;
  // Singular points closer than this are one: the rounding of the
  // positions computed for them is larger than the distance they would
  // resolve. A thousandth of the thinnest layer at the most.
  double same_point() const;
};

// The azimuth of the points of the circle of radius r inside the band, in
// radians (2 pi where the band holds the whole circle).
double band_arc(Band b, double r);

// cos psi and sin psi, the sine from whichever of psi and pi - psi is the
// smaller, so that both keep their digits near 0 and pi.
struct Turn {
  double cos_psi = 1.0;
  double sin_psi = 0.0;
};

Turn turn_of(Angle a);

}  // namespace integrals

#endif  // INTEGRALS_STACK_STACK_H_
