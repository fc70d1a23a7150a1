#include "integrals/layer_interpolation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "integrals/curve/layer_segments.h"
#include "integrals/curve/part_interpolant.h"
#include "integrals/layer_angle.h"
#include "integrals/routes/averages.h"
#include "integrals/rules/error_budget.h"

namespace integrals {

namespace {

// One average per node, its interpolant to its share of rtol; a node, at
// the nodes' finer tolerance and often near an event, costs about two
// values of an angle of its own. The average of a layer with no event is
// analytic over [0, pi] and mostly settles at degree 12; between events,
// singular at both ends, it takes 24 or more, and starting there spares
// the nodes of a degree 12 that seldom gets there. Checked: a thin layer
// near the one averaged gives it a second scale in the angle.
constexpr Family kAnalyticLayer = {1, {kLayerInterpolantShare}, 12, 2.0, true};
constexpr Family kLayerBetweenEvents = {
    1, {kLayerInterpolantShare}, 24, 2.0, true};

// The angles whose paths turn one way, and the stack they share: those that
// turn clockwise see the band mirrored (layer_angle.h).
struct AngleGroup {
  Stack stack;
  std::vector<std::size_t> members;
};

// One group where the band is symmetric, else one for each way; none where
// the stack lies out of reach, which each angle then reports on its own.
std::vector<AngleGroup> angle_groups(const StackRequest& request,
                                     std::span<const double> angles_deg) {
  std::vector<AngleGroup> groups;
  try {
    groups.push_back({stack_at(request, 90.0), {}});
    const Stack clockwise = stack_at(request, 270.0);
    if (clockwise.band.lo != groups[0].stack.band.lo ||
        clockwise.band.hi != groups[0].stack.band.hi) {
      groups.push_back({clockwise, {}});
    }
  } catch (const NotConverged&) {
    return {};
  }
  for (std::size_t i = 0; i < angles_deg.size(); ++i) {
    const bool clockwise = turns_clockwise(angles_deg[i]);
    groups[groups.size() > 1 && clockwise ? 1 : 0].members.push_back(i);
  }
  return groups;
}

// Whether the beam reaches layer k: its band meets the layer's outer circle
// (elsewhere the average is NaN at every angle).
bool reached(const Stack& s, std::size_t k) {
  return band_arc(s.band, s.radius[k]) > 0.0;
}

// The average of layer k at a node, to the nodes' share of rtol; nullopt
// where it does not get there.
std::optional<Parts> layer_node(const Stack& s, std::size_t k, Angle x,
                                double rtol) {
  const double node_rtol = rtol * kNodeShare;
  try {
    const Estimate e = layer_average(s, k, x, node_rtol, angle_degrees(x));
    if (!e.within(node_rtol)) return std::nullopt;
    Parts out;
    out.part[0] = e;
    return out;
  } catch (const NotConverged&) {
    return std::nullopt;
  }
}

// Layer k's interpolants over the group's angles, run, into out.
void interpolate_layer(const AngleGroup& g, std::size_t k,
                       std::span<const Angle> angles, double rtol,
                       unsigned threads,
                       std::vector<std::vector<std::optional<Estimate>>>& out) {
  std::vector<bool> in_group(angles.size(), false);
  for (std::size_t i : g.members) in_group[i] = true;
  const std::vector<PsiSegment> between = layer_segments(g.stack, k);
  // One segment with no power at either end: analytic over [0, pi].
  const bool analytic =
      between.size() == 1 && !between[0].smooth_a && !between[0].smooth_b;
  const Family& family = analytic ? kAnalyticLayer : kLayerBetweenEvents;
  std::vector<Interpolant> segments =
      on_segments(between, angles, [&](std::size_t i) { return in_group[i]; });
  std::vector<Interpolant*> ps;
  for (Interpolant& p : segments) {
    p.segment = analytic ? members_span(angles, p.members)
                         : trimmed_to(p.segment, angles, p.members);
    start(p, family);
    ps.push_back(&p);
  }
  run(ps, family, angles, rtol, threads, {}, [&](const Interpolant&, Angle x) {
    return layer_node(g.stack, k, x, rtol);
  });
  for (const Interpolant& p : segments) {
    if (p.state != InterpolantState::kReached) continue;
    for (std::size_t m = 0; m < p.members.size(); ++m) {
      out[p.members[m]][k] = p.at_members[m][0];
    }
  }
}

}  // namespace

std::vector<std::vector<std::optional<Estimate>>> interpolate_layers(
    const StackRequest& request, std::span<const double> angles_deg,
    double rtol, unsigned threads) {
  const std::size_t layers = request.layers.size();
  std::vector<std::vector<std::optional<Estimate>>> out(
      angles_deg.size(), std::vector<std::optional<Estimate>>(layers));
  std::vector<Angle> angles;
  angles.reserve(angles_deg.size());
  for (const double deg : angles_deg) angles.push_back(reduced_angle(deg));
  for (const AngleGroup& g : angle_groups(request, angles_deg)) {
    for (std::size_t k = 0; k < layers; ++k) {
      if (reached(g.stack, k)) {
        interpolate_layer(g, k, angles, rtol, threads, out);
      }
    }
  }
  return out;
}

}  // namespace integrals
