/*
 * Gathers the break azimuths in order: marked extreme ones first, unmarked tangent ones appended,
 * then close_breaks wraps, sorts and merges them. below_one then measures nodes near a marked end.
 */
#include "integrals/routes/azimuth_breaks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace integrals {

namespace {

constexpr double kPi = std::numbers::pi;
// Azimuths this close are one point computed two ways.
constexpr double kSameAngle = 1e-14;

void share_marks(AzimuthBreak& a, AzimuthBreak& b) {
  if (b.angle - a.angle > kSameAngle) return;
  a.in_extreme = b.in_extreme = a.in_extreme || b.in_extreme;
  a.out_extreme = b.out_extreme = a.out_extreme || b.out_extreme;
}

}  // namespace

std::vector<AzimuthBreak> extreme_breaks(double psi) {
  return {{-kPi / 2, true, false},
          {kPi / 2, true, false},
          {psi - kPi / 2, false, true},
          {psi + kPi / 2, false, true}};
}

void add_tangent_breaks(double inner, double r, double psi,
                        std::vector<AzimuthBreak>& breaks) {
  const double t = std::asin(inner / r);
  for (double a : {t, kPi - t, -t, t - kPi}) {
    breaks.push_back({a});        // the incoming line is tangent
    breaks.push_back({psi + a});  // the outgoing line is tangent
  }
}

void close_breaks(std::vector<AzimuthBreak>& breaks) {
  for (AzimuthBreak& b : breaks) {
    // Subtracts whole turns to land in [-pi/2, 3pi/2); the added kSameAngle sends 3pi/2 - 1e-15 to
    // about -pi/2.
    b.angle -=
        2 * kPi * std::floor((b.angle + kPi / 2 + kSameAngle) / (2 * kPi));
  }
  std::sort(breaks.begin(), breaks.end(),
            [](const AzimuthBreak& a, const AzimuthBreak& b) {
              return a.angle < b.angle;
            });
  for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
    share_marks(breaks[i], breaks[i + 1]);
  }
  // The backward pass carries marks found late in a run of coinciding breaks back to its start.
  for (std::size_t i = breaks.size() - 1; i > 0; --i) {
    share_marks(breaks[i - 1], breaks[i]);
  }
  breaks.push_back(breaks.front());
  breaks.back().angle += 2 * kPi;
}

double below_one(double angle, double offset, bool extreme_end) {
  if (extreme_end) {
    // Near +-pi/2, 1 - |sin(end + offset)| equals 1 - cos(offset) = 2 sin^2(offset / 2): an offset
    // of 1e-9 gives 5e-19, where the plain form rounds to 0.
    const double h = std::sin(offset / 2);
    return 2 * h * h;
  }
  return 1.0 - std::fabs(std::sin(angle));
}

}  // namespace integrals
