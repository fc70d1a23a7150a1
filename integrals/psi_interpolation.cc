#include "integrals/psi_interpolation.h"

#include <array>
#include <cmath>
#include <limits>

#include "integrals/angle_averages.h"
#include "integrals/chebyshev.h"
#include "integrals/parallel_for.h"
#include "integrals/psi_segments.h"

namespace integrals {

namespace {

constexpr int kFirstDegree = 12;
constexpr int kLastDegree = 96;
// The nodes are evaluated to this share of rtol: their errors reach the
// interpolant multiplied by at most the Lebesgue constant, below 4 up to
// the last degree, and its error estimate counts them so. The estimated
// node errors mostly fall well below the share; a finer one costs the nodes
// more than it saves in interpolants that reach rtol.
constexpr double kNodeShare = 1.0 / 4;
// The finest tolerance a node can reach on every geometry.
constexpr double kFinestNodeRtol = 1e-13;
// A node at the tighter tolerance costs about this many direct values.
constexpr double kNodeCost = 1.5;

constexpr std::array<double Averages::*, 4> kAverages = {
    &Averages::inner_both, &Averages::inner_only, &Averages::ring_both,
    &Averages::ring_only};

struct Interpolant {
  PsiSegment segment;
  std::vector<std::size_t> members;  // indices of the angles on the segment
  int degree = 0;                    // 0 once settled either way
  std::vector<std::optional<Averages>> nodes;
  bool failed = false;  // a node did not converge
  // The largest error over rtol at the members at the degree before, 0
  // before the first.
  double last_miss = 0.0;
};

// A segment's end moves in to its outermost angle when the event there is
// at least this share of the angles' span beyond it: the nodes no longer go
// where no angle is asked for, and the event's singularity stays far enough
// from them not to slow the convergence.
constexpr double kFarEvent = 0.1;

PsiSegment hull(PsiSegment s, std::span<const Angle> angles,
                const std::vector<std::size_t>& members) {
  if (members.empty()) return s;
  double lo = s.b, hi = s.a;
  for (std::size_t i : members) {
    lo = std::fmin(lo, angles[i].psi);
    hi = std::fmax(hi, angles[i].psi);
  }
  const double span = hi - lo;
  if (!(span > 0.0)) return s;
  return {lo - s.a >= kFarEvent * span ? lo : s.a,
          s.b - hi >= kFarEvent * span ? hi : s.b};
}

bool pays(const Interpolant& p, int degree) {
  return (degree + 1) * kNodeCost <= static_cast<double>(p.members.size());
}

std::vector<Interpolant> assign(const Geometry& g,
                                std::span<const Angle> angles) {
  std::vector<Interpolant> out;
  for (PsiSegment s : psi_segments(g)) {
    out.push_back({s, {}, 0, {}, false, 0.0});
  }
  for (std::size_t i = 0; i < angles.size(); ++i) {
    std::size_t k = 0;
    while (k + 1 < out.size() && angles[i].psi > out[k].segment.b) ++k;
    out[k].members.push_back(i);
  }
  for (Interpolant& p : out) {
    p.segment = hull(p.segment, angles, p.members);
    if (pays(p, kFirstDegree)) {
      p.degree = kFirstDegree;
      p.nodes.resize(kFirstDegree + 1);
    }
  }
  return out;
}

// The nodes still missing, evaluated together.
void evaluate_nodes(const Geometry& g, double rtol, unsigned threads,
                    std::vector<Interpolant>& ps) {
  struct Task {
    Interpolant* p;
    int j;
  };
  std::vector<Task> tasks;
  for (Interpolant& p : ps) {
    for (int j = 0; p.degree > 0 && j <= p.degree; ++j) {
      if (!p.nodes[j]) tasks.push_back({&p, j});
    }
  }
  std::vector<char> failed(tasks.size(), 0);
  parallel_for(tasks.size(), threads, [&](std::size_t i) {
    const Task& t = tasks[i];
    try {
      const Angle x =
          segment_angle(t.p->segment, lobatto_point(t.p->degree, t.j));
      t.p->nodes[t.j] = angle_averages(g, x, rtol * kNodeShare);
    } catch (...) {  // the angles one by one will report it
      failed[i] = 1;
    }
  });
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    if (failed[i]) tasks[i].p->failed = true;
  }
}

// The averages at the members from the interpolant, and the largest of
// their errors over rtol (infinite when an error is not finite).
struct Interpolated {
  std::vector<Averages> values;
  double miss = 0.0;
};

Interpolated interpolated(const Geometry& g, const Interpolant& p,
                          std::span<const Angle> angles, double rtol) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const std::size_t averages = g.r2 > g.r1 ? 4 : 2;
  std::array<std::vector<double>, 4> values;
  std::array<double, 4> error{};
  for (std::size_t k = 0; k < averages; ++k) {
    double node_error = 0.0;
    for (const std::optional<Averages>& a : p.nodes) {
      const double v = (*a).*kAverages[k];
      values[k].push_back(v);
      node_error = std::fmax(node_error, a->error * std::fabs(v));
    }
    error[k] =
        2 * chebyshev_tail(values[k]) + lebesgue_bound(p.degree) * node_error;
    if (!std::isfinite(error[k])) return {{}, kInf};
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Interpolated out;
  for (std::size_t i : p.members) {
    const double t = segment_coordinate(p.segment, angles[i]);
    std::array<Estimate, 4> e;
    e.fill({nan, 0.0});
    for (std::size_t k = 0; k < averages; ++k) {
      e[k] = {lobatto_interpolate(values[k], t), error[k]};
    }
    const Averages a = combine({e[0], e[1], e[2], e[3]});
    if (!(a.error <= kInf)) return {{}, kInf};
    out.values.push_back(a);
    out.miss = std::fmax(out.miss, a.error / rtol);
  }
  return out;
}

// The error over rtol expected at twice the degree, from the last two: the
// interpolant's error falls like rho^-n, so each doubling squares the
// factor by which the last one cut it.
double next_miss(double miss, double last_miss) {
  if (last_miss == 0.0) return 0.0;  // nothing to go by yet
  const double cut = miss / last_miss;
  return miss * cut * cut;
}

// Settles an interpolant whose nodes are all in: its values into `out`, or a
// doubled degree where that still pays and may reach rtol, or no
// interpolant.
void settle(const Geometry& g, Interpolant& p, std::span<const Angle> angles,
            double rtol, std::vector<std::optional<Averages>>& out) {
  if (p.failed) {
    p.degree = 0;
    return;
  }
  const Interpolated now = interpolated(g, p, angles, rtol);
  if (now.miss <= 1.0) {
    for (std::size_t m = 0; m < p.members.size(); ++m) {
      out[p.members[m]] = now.values[m];
    }
    p.degree = 0;
    return;
  }
  const int next = 2 * p.degree;
  if (next > kLastDegree || !pays(p, next) ||
      !(next_miss(now.miss, p.last_miss) <= 1.0)) {
    p.degree = 0;
    return;
  }
  // The points of degree n are the even points of degree 2n.
  std::vector<std::optional<Averages>> nodes(next + 1);
  for (int j = 0; j <= p.degree; ++j) nodes[2 * j] = p.nodes[j];
  p.nodes = std::move(nodes);
  p.degree = next;
  p.last_miss = now.miss;
}

}  // namespace

void interpolate_averages(const Geometry& g, std::span<const Angle> angles,
                          double rtol, unsigned threads,
                          std::vector<std::optional<Averages>>& out) {
  if (rtol * kNodeShare < kFinestNodeRtol) return;
  std::vector<Interpolant> ps = assign(g, angles);
  for (bool open = true; open;) {
    evaluate_nodes(g, rtol, threads, ps);
    open = false;
    for (Interpolant& p : ps) {
      if (p.degree == 0) continue;
      settle(g, p, angles, rtol, out);
      open = open || p.degree > 0;
    }
  }
}

}  // namespace integrals
