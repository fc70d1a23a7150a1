#include "integrals/routes/angle.h"

#include <cmath>
#include <numbers>

namespace integrals {

Angle reduced_angle(double angle_deg) {
  double a = std::fmod(std::fabs(angle_deg), 360.0);  // exact
  if (a > 180.0) a = 360.0 - a;                       // exact: a >= 360 / 2
  constexpr double kRadian = std::numbers::pi / 180.0;
  // 180 - a is exact too (a >= 180 / 2) or a is small and exact.
  return {a == 180.0 ? std::numbers::pi : a * kRadian,
          a == 0.0 ? std::numbers::pi : (180.0 - a) * kRadian};
}

double angle_degrees(Angle a) {
  constexpr double kDegree = 180.0 / std::numbers::pi;
  return a.psi <= a.rest ? a.psi * kDegree : 180.0 - a.rest * kDegree;
}

}  // namespace integrals
