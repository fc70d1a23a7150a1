#include "integrals/routes/path_lengths.h"

#include <algorithm>
#include <cmath>

namespace integrals {

Ray ray_from(Point p, Point d) {
  const double r = std::hypot(p.x, p.y);
  return {p.x * d.x + p.y * d.y,
          std::max(0.0, r - std::fabs(p.x * d.y - p.y * d.x))};
}

double ray_length(double r, double gap, Ray ray) {
  const double h = r - ray.slack;        // the distance of the line
  const double apart = gap + ray.slack;  // radius - h
  if (apart <= 0.0) return 0.0;
  const double s = std::sqrt(apart * (2 * h + apart));  // half the chord
  if (gap < 0.0) {
    // From outside, the whole chord when the disc lies ahead.
    return ray.along < 0.0 ? 2 * s : 0.0;
  }
  // From inside, to the far end of the chord at t = s - along. Going out the
  // near way that is a difference of nearly equal numbers; its product with
  // s + along is radius^2 - r^2.
  if (ray.along > 0.0) return gap * (2 * r + gap) / (s + ray.along);
  return s - ray.along;
}

double ray_length_in_disc(Point p, Point d, double radius) {
  const double r = std::hypot(p.x, p.y);
  return ray_length(r, radius - r, ray_from(p, d));
}

PathLengths path_lengths(double r, double gap1, double gap2, Ray in, Ray out) {
  const double inner = ray_length(r, gap1, in) + ray_length(r, gap1, out);
  const double total = ray_length(r, gap2, in) + ray_length(r, gap2, out);
  return {inner, std::max(0.0, total - inner)};
}

PathLengths path_lengths(Point p, Point b, double r1, double r2) {
  const double r = std::hypot(p.x, p.y);
  return path_lengths(r, r1 - r, r2 - r, ray_from(p, {-1.0, 0.0}),
                      ray_from(p, b));
}

}  // namespace integrals
