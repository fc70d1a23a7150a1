// Test-only Monte Carlo estimates of the averages, with a fixed seed: the
// running sums of a mean and its standard error, uniform numbers that are
// the same on every standard library, and the averages of a stack of layers
// by tracing true three-dimensional lines through the infinite cylinders
// whose sections the circles are.
#ifndef INTEGRALS_TESTING_MONTE_CARLO_H_
#define INTEGRALS_TESTING_MONTE_CARLO_H_

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "integrals/stack_request.h"

namespace integrals::reference {

// Running sums of one estimated mean.
struct Mean {
  double sum = 0.0, sum2 = 0.0;
  void add(double x) {
    sum += x;
    sum2 += x * x;
  }
  double value(double n) const { return sum / n; }
  double standard_error(double n) const {
    double m = sum / n;
    return std::sqrt(std::fmax(sum2 / n - m * m, 0.0) / (n - 1.0));
  }
};

// A uniform double in [0, 1) from the top 53 bits, the same on every
// standard library (the distributions of <random> are not).
inline double uniform(std::mt19937_64& rng) {
  return static_cast<double>(rng() >> 11) * 0x1.0p-53;
}

using Vec3 = std::array<double, 3>;

// The length, on the ray from p along the unit direction d, inside the
// infinite cylinder of radius r about the z axis: the part beyond t = 0 of
// [t-, t+], the roots of (px + t dx)^2 + (py + t dy)^2 = r^2. d must not be
// parallel to the axis.
inline double ray_in_cylinder(const Vec3& p, const Vec3& d, double r) {
  const double a = d[0] * d[0] + d[1] * d[1];
  const double b = p[0] * d[0] + p[1] * d[1];
  const double c = p[0] * p[0] + p[1] * p[1] - r * r;
  const double disc = b * b - a * c;
  if (disc <= 0.0) return 0.0;
  const double root = std::sqrt(disc);
  return std::fmax(0.0, (-b + root) / a - std::fmax((-b - root) / a, 0.0));
}

// The transmission of the path that comes in to p along the horizontal
// direction (1, 0, 0) and leaves along `out`: each ray's lengths in the
// shells between successive cylinders.
inline double traced_transmission(const StackRequest& r, const Vec3& p,
                                  const Vec3& out) {
  const Vec3 back = {-1.0, 0.0, 0.0};
  double in_before = 0.0, out_before = 0.0, exponent = 0.0;
  for (const Layer& l : r.layers) {
    const double in = ray_in_cylinder(p, back, l.radius);
    const double o = ray_in_cylinder(p, out, l.radius);
    exponent += l.mu_in * (in - in_before) + l.mu_out * (o - out_before);
    in_before = in;
    out_before = o;
  }
  return std::exp(-exponent);
}

// means[i][k]: the mean transmission at angles_deg[i] over `samples` points
// drawn uniformly in layer k (in the plane z = 0) among those the beam
// reaches. The incoming line of p = (x, u, 0) has the signed distance u;
// the outgoing direction has the request's elevation and, projected on the
// plane, the azimuth psi counterclockwise from the incoming one. The means
// of a layer that the beam misses stay empty.
inline std::vector<std::vector<Mean>> traced_means(
    const StackRequest& r, const std::vector<double>& angles_deg, int samples,
    std::uint64_t seed) {
  constexpr double kDeg = std::numbers::pi / 180.0;
  const double g = r.elevation_deg * kDeg;
  std::vector<Vec3> out;
  out.reserve(angles_deg.size());
  for (double psi : angles_deg) {
    out.push_back({std::cos(g) * std::cos(psi * kDeg),
                   std::cos(g) * std::sin(psi * kDeg), std::sin(g)});
  }
  std::mt19937_64 rng(seed);
  std::vector<std::vector<Mean>> means(angles_deg.size(),
                                       std::vector<Mean>(r.layers.size()));
  for (std::size_t k = 0; k < r.layers.size(); ++k) {
    const double hi_r = r.layers[k].radius;
    const double lo_r = k == 0 ? 0.0 : r.layers[k - 1].radius;
    double u_lo = -hi_r, u_hi = hi_r;
    if (r.beam) {
      u_lo = std::max(u_lo, r.beam->centre - r.beam->width / 2);
      u_hi = std::min(u_hi, r.beam->centre + r.beam->width / 2);
    }
    if (u_hi <= u_lo) continue;
    // Uniform in the rectangle of the band and the layer's outer square,
    // kept where in the layer: uniform over the reached points.
    for (int n = 0; n < samples;) {
      const double u = u_lo + (u_hi - u_lo) * uniform(rng);
      const double x = hi_r * (2.0 * uniform(rng) - 1.0);
      const double rr = x * x + u * u;
      if (rr > hi_r * hi_r || rr < lo_r * lo_r) continue;
      ++n;
      for (std::size_t i = 0; i < out.size(); ++i) {
        means[i][k].add(traced_transmission(r, {x, u, 0.0}, out[i]));
      }
    }
  }
  return means;
}

}  // namespace integrals::reference

#endif  // INTEGRALS_TESTING_MONTE_CARLO_H_
