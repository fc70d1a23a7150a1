#include "integrals/curve/layer_segments.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace integrals {

namespace {

constexpr double kPi = std::numbers::pi;

// A point of circle m whose incoming line is singular there: u = +-r_i for
// the circles i <= m, past the point of contact (s >= 0) and inside the
// band, or u at a band edge that crosses the circle, on both sides.
struct IncomingPoint {
  double theta = 0.0;
  bool edge = false;  // at a band edge
};

std::vector<IncomingPoint> incoming_points(const Stack& s, std::size_t m) {
  const double r_m = s.radius[m];
  std::vector<IncomingPoint> out;
  for (std::size_t i = 0; i <= m; ++i) {
    for (const double x : {-s.radius[i], s.radius[i]}) {
      if (s.band.lo <= x && x <= s.band.hi) {
        out.push_back({std::asin(x / r_m), false});
      }
    }
  }
  for (const double e : {s.band.lo, s.band.hi}) {
    if (std::fabs(e) < r_m) {
      const double theta = std::asin(e / r_m);
      out.push_back({theta, true});
      out.push_back({kPi - theta, true});
    }
  }
  return out;
}

// An event angle in [-pi, pi), and whether a band edge makes it.
struct Event {
  double psi = 0.0;
  bool edge = false;
};

std::vector<Event> all_events(const Stack& s, std::size_t k) {
  std::vector<Event> out;
  for (std::size_t m = k == 0 ? 0 : k - 1; m <= k; ++m) {
    const double r_m = s.radius[m];
    for (const IncomingPoint& p : incoming_points(s, m)) {
      for (std::size_t j = 0; j <= m; ++j) {
        for (const double y : {-s.radius[j], s.radius[j]}) {
          // phi = theta - psi with v = r_m sin phi = y and w = r_m cos phi
          // <= 0.
          const double phi = kPi - std::asin(y / r_m);
          const double psi = p.theta - phi;
          out.push_back({psi < -kPi ? psi + 2 * kPi : psi, p.edge});
        }
      }
    }
  }
  return out;
}

// Whether an event lies at 0: a band edge on the line of a tangent. The
// points of contact, where an outgoing tangent's half-line meets the
// incoming one's at 0 as well, leave the average analytic there.
bool event_at_zero(const std::vector<Event>& events) {
  return std::any_of(events.begin(), events.end(), [](const Event& e) {
    return e.edge && std::fabs(e.psi) <= kSameEvent;
  });
}

// The events in (0, pi), ascending, each once.
std::vector<double> inside(const std::vector<Event>& events) {
  std::vector<double> out;
  for (const Event& e : events) {
    if (e.psi > 0.0 && e.psi < kPi) out.push_back(e.psi);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace

std::vector<double> layer_events(const Stack& s, std::size_t k) {
  return inside(all_events(s, k));
}

std::vector<PsiSegment> layer_segments(const Stack& s, std::size_t k) {
  // The disc that the band holds whole has no event: its average is even
  // and of period 2 pi, analytic at pi as well.
  const bool analytic_pi = k == 0 && band_arc(s.band, s.radius[0]) == 2 * kPi;
  const std::vector<Event> events = all_events(s, k);
  std::vector<PsiEvent> all = {{0.0, false, event_at_zero(events)},
                               {kPi, !analytic_pi, false}};
  for (const double psi : inside(events)) all.push_back({psi, true, true});
  return segments_between(all);
}

}  // namespace integrals
