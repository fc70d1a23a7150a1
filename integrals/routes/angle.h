// The angle between the incoming and the outgoing direction of a path.
#ifndef INTEGRALS_ROUTES_ANGLE_H_
#define INTEGRALS_ROUTES_ANGLE_H_

namespace integrals {

// psi in radians in [0, pi], and pi - psi computed on its own: the averages
// near psi = pi depend on that difference, which psi alone would round.
struct Angle {
  double psi = 0.0;
  double rest = 0.0;  // pi - psi
};

// The angle with the same averages as `angle_deg`: they are even in the angle
// and have period 360 degrees.
Angle reduced_angle(double angle_deg);

// The angle in degrees in [0, 180], near 180 from pi - psi, which keeps the
// digits there.
double angle_degrees(Angle a);

}  // namespace integrals

#endif  // INTEGRALS_ROUTES_ANGLE_H_
