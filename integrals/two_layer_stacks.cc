#include "integrals/two_layer_stacks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <optional>

#include "integrals/curve/part_interpolant.h"
#include "integrals/curve/psi_segments.h"
#include "integrals/layer_angle.h"
#include "integrals/routes/angle_averages.h"
#include "integrals/routes/disc_rule.h"
#include "integrals/rules/error_budget.h"
#include "integrals/rules/graded_cuts.h"

namespace integrals {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Beyond this optical size of the outer circle the stacks' rules grade
// toward thin layers along every line, and a node costs more than the
// two-layer rules' value of an angle.
constexpr double kLargestOpticalSize = 30.0;
// Below this one a value of an angle of a thin ring costs the stacks' rules
// less than the two-layer rules.
constexpr double kModerateOpticalSize = 10.0;
// Each average to its share (its ratio then within rtol), the nodes'
// errors carried by a Lebesgue constant below 4 within a quarter of it;
// the degrees 12 to 96; a node, four averages to a fine tolerance, costs
// about three direct values of an angle where the two-layer rules converge.
// Checked: the thin ring gives the averages a second scale in the angle.
constexpr Family kStackFamily = {
    4,
    {kAverageShare, kAverageShare, kAverageShare, kAverageShare},
    12,
    3.0,
    true};
static_assert(4 * kNodeShare <= kAverageShare / 4);

// The segments of psi_segments.h, each cut toward an end where the event
// beyond it lies close (graded_cuts.h): a thin ring leaves its events a few
// degrees apart at each end of the range, and the long segment between
// them would need a far higher degree. Beyond 0 and pi the events are
// those of the mirrored angles: the averages are even about both.
std::vector<PsiSegment> graded_segments(const Geometry& g) {
  const std::vector<PsiSegment> events = psi_segments(g);
  const auto length = [&](std::size_t i) { return events[i].b - events[i].a; };
  std::vector<PsiSegment> out;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const PsiSegment& s = events[i];
    const std::vector<double> ends =
        graded_cuts(s.a, s.b, length(i > 0 ? i - 1 : i),
                    length(i + 1 < events.size() ? i + 1 : i));
    for (std::size_t j = 0; j + 1 < ends.size(); ++j) {
      out.push_back({ends[j], ends[j + 1], j == 0 && s.smooth_a,
                     j + 2 == ends.size() && s.smooth_b});
    }
  }
  return out;
}

// A ring thinner than a 32nd of r1: the two-layer rules take it as the
// difference of two discs, and work the harder for its digits.
bool thin_ring(const Geometry& g) {
  return g.r2 > g.r1 && g.r2 - g.r1 <= g.r1 / 32;
}

double optical_size(const Geometry& g) { return std::max(g.sts, g.stc) * g.r2; }

// The four at a node to the nodes' share of rtol, nullopt where a stack does
// not get there.
std::optional<Parts> stack_node(const Geometry& g, Angle x, double rtol) {
  const double node_rtol = rtol * kNodeShare;
  try {
    const std::array<Estimate, 4> e =
        stack_averages(g, angle_degrees(x), node_rtol);
    Parts out;
    for (std::size_t k = 0; k < e.size(); ++k) {
      if (!e[k].within(node_rtol)) return std::nullopt;
      out.part[k] = e[k];
    }
    return out;
  } catch (const NotConverged&) {
    return std::nullopt;
  }
}

// An average over the inner disc by the two-layer disc rule (the ring's
// medium stc, or 0 switched off), the rounding floor of the two-layer
// averages (`floor`, relative) in its error; nullopt where it does not
// reach rtol. The disc rule takes the disc whole, with no difference of
// discs to lose the digits of a thin ring, and costs a small part of a
// stack's layer: near 0 and pi above all, where the stacks' series in v
// give way to the rule along each line.
std::optional<Estimate> inner_by_disc_rule(const Geometry& g, double stc,
                                           Angle x, double floor, double rtol) {
  const double disc_rtol = rtol - floor;
  if (!(disc_rtol > 0.0)) return std::nullopt;
  const double area = std::numbers::pi * g.r1 * g.r1;
  const Estimate d = disc_integral({g.r1, g.r2, g.sts, stc}, x, disc_rtol);
  const Estimate a{d.value / area,
                   d.error / area + floor * std::fabs(d.value / area)};
  // Every transmission is positive: a 0 is a rule that missed the paths.
  if (!(a.value > 0.0) || !a.within(rtol)) return std::nullopt;
  return a;
}

}  // namespace

std::array<Estimate, 4> stack_averages(const Geometry& g, double angle_deg,
                                       double rtol) {
  const bool ring = g.r2 > g.r1;
  const auto average = [&](double sts, double stc, std::size_t k) {
    StackRequest r;
    r.layers.push_back({g.r1, sts, sts});
    if (ring) r.layers.push_back({g.r2, stc, stc});
    return layer_average_at(r, k, angle_deg, rtol);
  };
  const Angle x = reduced_angle(angle_deg);
  const std::array<double, 4> floors = rounding_floors(g);
  const auto inner = [&](double stc, std::size_t k) {
    const std::optional<Estimate> a =
        inner_by_disc_rule(g, stc, x, floors[k], rtol);
    return a ? *a : average(g.sts, stc, 0);
  };
  std::array<Estimate, 4> e = {inner(g.stc, 0), inner(0.0, 1),
                               Estimate{kNaN, 0.0}, Estimate{kNaN, 0.0}};
  if (ring) {
    e[2] = average(g.sts, g.stc, 1);
    e[3] = average(0.0, g.stc, 1);
  }
  return e;
}

bool stacks_first(const Geometry& g) {
  return thin_ring(g) && optical_size(g) <= kModerateOpticalSize;
}

bool stacks_take_thin_ring(const Geometry& g) {
  return thin_ring(g) && optical_size(g) <= kLargestOpticalSize;
}

Averages averages_of(const std::array<Estimate, 4>& e) {
  Averages a;
  a.inner_both = e[0].value;
  a.inner_only = e[1].value;
  a.ring_both = e[2].value;
  a.ring_only = e[3].value;
  a.error = std::max(e[0].relative_error(), e[1].relative_error());
  if (!std::isnan(a.ring_both)) {
    a.error = std::max(a.error, e[2].relative_error() + e[3].relative_error());
  }
  a.kovret = 1.0 / a.inner_both;
  a.kovren = a.ring_both / a.ring_only;
  return a;
}

void interpolate_from_stacks(const Geometry& g, std::span<const Angle> angles,
                             double rtol, unsigned threads,
                             std::vector<std::optional<Averages>>& out) {
  const bool all_done = std::all_of(
      out.begin(), out.end(),
      [](const std::optional<Averages>& a) { return a.has_value(); });
  if (all_done || optical_size(g) > kLargestOpticalSize) return;
  std::vector<Interpolant> segments =
      on_segments(graded_segments(g), angles,
                  [&](std::size_t i) { return !out[i].has_value(); });
  std::vector<Interpolant*> ps;
  for (Interpolant& p : segments) {
    start(p, kStackFamily);
    ps.push_back(&p);
  }
  run(ps, kStackFamily, angles, rtol, threads, {},
      [&](const Interpolant&, Angle x) { return stack_node(g, x, rtol); });
  for (const Interpolant& p : segments) {
    if (p.state != InterpolantState::kReached) continue;
    for (std::size_t m = 0; m < p.members.size(); ++m) {
      const PartValues& v = p.at_members[m];
      const Averages a = averages_of({v[0], v[1], v[2], v[3]});
      if (a.error <= rtol) out[p.members[m]] = a;
    }
  }
}

}  // namespace integrals
