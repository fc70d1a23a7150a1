// Lengths of the two straight lines of a broken path inside the discs of the
// geometry, from exact line-circle intersections. The path comes in along a
// line to the point p and leaves along a second line.
//
// Near a tangency the lengths hang on small differences (the radius minus |p|,
// |p| minus the distance of the line): with a strongly attenuating medium the
// whole average can come from there, so the callers that know them exactly
// pass these differences in rather than have them rounded away.
#ifndef INTEGRALS_ROUTES_PATH_LENGTHS_H_
#define INTEGRALS_ROUTES_PATH_LENGTHS_H_

namespace integrals {

struct Point {
  double x = 0.0;
  double y = 0.0;
};

// The ray {p + t d : t >= 0} for a unit vector d, seen from the centre.
struct Ray {
  double along = 0.0;  // p . d: the foot of the centre lies at t = -along
  double slack = 0.0;  // |p| - |p x d| >= 0: |p| less the line's distance
};

// The ray from p in direction d, with its slack computed plainly.
Ray ray_from(Point p, Point d);

// The length inside the disc of radius `radius` of a ray from a point at
// distance r from the centre, given gap = radius - r.
double ray_length(double r, double gap, Ray ray);

// The same for plain coordinates.
double ray_length_in_disc(Point p, Point d, double radius);

struct PathLengths {
  double inner = 0.0;  // inside the inner disc
  double ring = 0.0;   // inside the ring between the circles
};

// Both lines of the path through p at distance r <= r2 from the centre,
// `in` followed from p backwards, `out` forwards; gap1 = r1 - r and
// gap2 = r2 - r.
PathLengths path_lengths(double r, double gap1, double gap2, Ray in, Ray out);

// The same for plain coordinates, the path coming in along a = (1, 0) and
// leaving along b.
PathLengths path_lengths(Point p, Point b, double r1, double r2);

}  // namespace integrals

#endif  // INTEGRALS_ROUTES_PATH_LENGTHS_H_
