// Test-only references for the converged averages, written apart from the
// library so that a check never reads back the code it checks: an adaptive
// Gauss-Legendre rule for one-dimensional integrals, the one-dimensional
// forms that some averages reduce to, and a plain two-dimensional rule for
// any average.
#ifndef INTEGRALS_TESTING_REFERENCE_QUADRATURE_H_
#define INTEGRALS_TESTING_REFERENCE_QUADRATURE_H_

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "integrals/transmission.h"

namespace integrals::reference {

inline constexpr double kPi = std::numbers::pi;

// |value - ref| / |ref|: how far a value lies from its reference.
inline double relative(double value, double ref) {
  return std::fabs(value - ref) / std::fabs(ref);
}

inline constexpr int kPoints = 20;

struct GaussLegendre {
  std::array<double, kPoints> x{};  // nodes on [-1, 1]
  std::array<double, kPoints> w{};  // weights
};

// The nodes by Newton's method on P_n from the usual cosine guesses, the
// weights 2 / ((1 - x^2) P_n'(x)^2).
inline const GaussLegendre& gauss_legendre() {
  static const GaussLegendre rule = [] {
    GaussLegendre g;
    constexpr int n = kPoints;
    for (int i = 0; i < n; ++i) {
      double x = std::cos(kPi * (i + 0.75) / (n + 0.5));
      double dp = 0.0;
      for (int step = 0; step < 100; ++step) {
        double p0 = 1.0, p1 = x;
        for (int k = 2; k <= n; ++k) {
          double p2 = ((2.0 * k - 1.0) * x * p1 - (k - 1.0) * p0) / k;
          p0 = p1;
          p1 = p2;
        }
        dp = n * (x * p1 - p0) / (x * x - 1.0);
        double dx = p1 / dp;
        x -= dx;
        if (std::fabs(dx) < 1e-16) break;
      }
      g.x[i] = x;
      g.w[i] = 2.0 / ((1.0 - x * x) * dp * dp);
    }
    return g;
  }();
  return rule;
}

template <class F>
double gauss_panel(const F& f, double a, double b) {
  const GaussLegendre& g = gauss_legendre();
  double half = 0.5 * (b - a), mid = 0.5 * (a + b), sum = 0.0;
  for (int i = 0; i < kPoints; ++i) sum += g.w[i] * f(mid + half * g.x[i]);
  return half * sum;
}

template <class F>
double adapt(const F& f, double a, double b, double whole, double tol,
             int depth) {
  double m = 0.5 * (a + b);
  double left = gauss_panel(f, a, m), right = gauss_panel(f, m, b);
  // The halves are far more accurate than the whole panel, so their
  // difference bounds the error of the whole; accepting the halves leaves an
  // error well below `tol` per panel.
  if (std::fabs(left + right - whole) <= tol || depth >= 45) {
    return left + right;
  }
  return adapt(f, a, m, left, tol, depth + 1) +
         adapt(f, m, b, right, tol, depth + 1);
}

// The integral of a function that is smooth on [a, b] (kinks only at the
// ends), to about `rtol` relative to its magnitude. A first pass of `first`
// panels fixes the absolute tolerance per panel, and each of its panels is
// refined on its own: a panel whose nodes all miss a boundary layer would
// agree with its halves, both near zero, and be taken for converged.
template <class F>
double integrate(const F& f, double a, double b, double rtol = 1e-15,
                 int first = 256) {
  std::vector<double> panel(first);
  double scale = 0.0;
  for (int i = 0; i < first; ++i) {
    panel[i] =
        gauss_panel(f, a + (b - a) * i / first, a + (b - a) * (i + 1) / first);
    scale += std::fabs(panel[i]);
  }
  double tol = rtol * scale / first;
  if (tol == 0.0) tol = 1e-300;
  double sum = 0.0;
  for (int i = 0; i < first; ++i) {
    sum += adapt(f, a + (b - a) * i / first, a + (b - a) * (i + 1) / first,
                 panel[i], tol, 0);
  }
  return sum;
}

// The length, on the ray from (px, py) in the unit direction (dx, dy), inside
// the circle of radius r about the origin: the part of [t-, t+], the roots of
// |p + t d|^2 = r^2, beyond t = 0.
inline double ray_inside(double px, double py, double dx, double dy, double r) {
  double b = px * dx + py * dy;
  double disc = b * b - (px * px + py * py - r * r);
  if (disc <= 0.0) return 0.0;
  double root = std::sqrt(disc);
  return std::fmax(0.0, -b + root - std::fmax(-b - root, 0.0));
}

// The bare disc of radius R, coefficient mu, ring not attenuating; tau = mu*R.
//
// Straight through (psi = 0) the two lines make the whole chord of the line
// through p, 2*sqrt(R^2 - h^2) at distance h from the centre, and the points
// on that line fill an area of that chord times dh. With h = R*sin(phi):
//   (1/(pi R^2)) * Int 2 sqrt(R^2-h^2) exp(-2 mu sqrt(R^2-h^2)) dh
//   = (2/pi) Int_{-pi/2}^{pi/2} cos^2(phi) exp(-2 tau cos(phi)) dphi.
inline double straight_through(double tau) {
  double I = integrate(
      [tau](double phi) {
        double c = std::cos(phi);
        return c * c * std::exp(-2.0 * tau * c);
      },
      0.0, kPi / 2);
  return (2.0 / kPi) * 2.0 * I;  // the integrand is even
}

// Turned back (psi = 180) the path is twice the distance t from p to the
// circle along the line; on a chord of length c, t is uniform on [0, c]:
//   (1/(pi R^2)) * Int dh Int_0^c exp(-2 mu t) dt
//   = (1/(pi R^2)) * Int (1 - exp(-2 mu c)) / (2 mu) dh
//   = [1 - (1/2) Int cos(phi) exp(-4 tau cos(phi)) dphi] / (pi tau),
// using Int dh = 2R. Since (1/2) Int cos(phi) dphi = 1, the bracket is
// (1/2) Int cos(phi) (1 - exp(-4 tau cos(phi))) dphi, evaluated so, without
// the cancellation of the first form at small tau.
inline double turned_back(double tau) {
  double I = integrate(
      [tau](double phi) {
        double c = std::cos(phi);
        return -c * std::expm1(-4.0 * tau * c);
      },
      0.0, kPi / 2);
  return I / (kPi * tau);  // (1/2) * 2 * I: the integrand is even
}

// A plain product rule in polar coordinates around the centre: slow, but
// accurate to about 1e-12 and sharing nothing with the library but the
// definitions. The average over the inner disc (ring = false) or the ring of
// exp(-STS L1 - STC L2), or with `only` set, of the medium of the region
// alone. The line in runs from p back along -a, a = (1, 0); the line out
// along b = (cos psi, sin psi); the lengths come from exact ray-circle cuts.
//
// At fixed theta the integrand is smooth in r except where a line through p
// is tangent to the inner circle, r = R1 / |sin(theta - alpha)| for the
// directions alpha = 0 and psi, and at R1 itself: the r-integral is split
// there. The integral over theta is split where those tangent lines meet the
// circles: theta = alpha +- pi/2, alpha +- asin(R1/R2), alpha + pi +-
// asin(R1/R2); it is refined by bisection elsewhere.
inline double plain_average(const Geometry& g, double psi_deg, bool ring,
                            bool only) {
  double psi = psi_deg * kPi / 180.0;
  double bx = std::cos(psi), by = std::sin(psi);
  double r_lo = ring ? g.r1 : 0.0, r_hi = ring ? g.r2 : g.r1;
  auto f = [&](double x, double y) {
    double l1 =
        ray_inside(x, y, -1.0, 0.0, g.r1) + ray_inside(x, y, bx, by, g.r1);
    double l2 =
        ray_inside(x, y, -1.0, 0.0, g.r2) + ray_inside(x, y, bx, by, g.r2) - l1;
    if (!only) return std::exp(-g.sts * l1 - g.stc * l2);
    return ring ? std::exp(-g.stc * l2) : std::exp(-g.sts * l1);
  };
  auto over_r = [&](double theta) {
    double c = std::cos(theta), s = std::sin(theta);
    std::vector<double> cuts = {r_lo, r_hi};
    for (double alpha : {0.0, psi}) {
      double rk = g.r1 / std::fabs(std::sin(theta - alpha));
      if (rk > r_lo && rk < r_hi) cuts.push_back(rk);
    }
    std::sort(cuts.begin(), cuts.end());
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
      sum += integrate([&](double r) { return r * f(r * c, r * s); }, cuts[i],
                       cuts[i + 1], 1e-11, 1);
    }
    return sum;
  };
  std::vector<double> cuts = {0.0, 2 * kPi};
  double w = std::asin(g.r1 / g.r2);
  for (double alpha : {0.0, psi}) {
    for (double t : {kPi / 2, -kPi / 2, w, -w, kPi + w, kPi - w}) {
      double theta = std::fmod(alpha + t + 4 * kPi, 2 * kPi);
      cuts.push_back(theta);
    }
  }
  std::sort(cuts.begin(), cuts.end());
  double sum = 0.0;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    if (cuts[i + 1] > cuts[i]) {
      sum += integrate(over_r, cuts[i], cuts[i + 1], 1e-11, 1);
    }
  }
  return sum / (kPi * (r_hi * r_hi - r_lo * r_lo));
}

}  // namespace integrals::reference

#endif  // INTEGRALS_TESTING_REFERENCE_QUADRATURE_H_
