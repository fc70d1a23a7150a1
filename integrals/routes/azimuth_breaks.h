// The azimuths of the point p on a circle of radius r at which the
// transmission of the paths through p has a kink or a near singularity, for
// the plain polar rules: where a line is tangent to a circle inside r, and
// where a line's distance from the centre is extreme (p on the line's
// perpendicular from the centre). The incoming line runs along azimuth 0,
// the outgoing one along psi.
#ifndef INTEGRALS_ROUTES_AZIMUTH_BREAKS_H_
#define INTEGRALS_ROUTES_AZIMUTH_BREAKS_H_

#include <vector>

namespace integrals {

// A breaking azimuth, marked where a line's distance from the centre is
// extreme: there |p| minus that distance is 2 r sin^2(offset / 2) for a node
// at that offset, which the azimuth itself would round away.
struct AzimuthBreak {
  double angle = 0.0;
  bool in_extreme = false;
  bool out_extreme = false;
};

// The four azimuths where either line's distance is extreme.
std::vector<AzimuthBreak> extreme_breaks(double psi);

// Adds the azimuths at which either line is tangent to the circle of radius
// `inner` < r.
void add_tangent_breaks(double inner, double r, double psi,
                        std::vector<AzimuthBreak>& breaks);

// Brings the breaks into [-pi/2, 3pi/2) (those a rounding below 3pi/2 taken
// as -pi/2), sorts them, lets breaks that coincide up to rounding share
// their marks (both lines extreme at once at psi = 0 or pi, say), and
// closes the circle with the first break again, 2 pi on.
void close_breaks(std::vector<AzimuthBreak>& breaks);

// 1 - |sin(angle)| for angle = end + offset, exact near an extreme end.
double below_one(double angle, double offset, bool extreme_end);

}  // namespace integrals

#endif  // INTEGRALS_ROUTES_AZIMUTH_BREAKS_H_
