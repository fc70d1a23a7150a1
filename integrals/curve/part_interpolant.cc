#include "integrals/curve/part_interpolant.h"

#include <atomic>
#include <cmath>
#include <limits>

#include "integrals/curve/parallel_for.h"
#include "integrals/rules/chebyshev.h"

namespace integrals {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// The highest degree: up to it the Lebesgue constant, which carries the
// nodes' errors into the interpolant, stays below 4 (error_budget.h).
constexpr int kLastDegree = 96;

// Whether `degree` costs less than the interpolant's angles one by one.
bool pays(const Interpolant& p, const Family& f, int degree) {
  return (degree + 1) * f.node_cost <= static_cast<double>(p.members.size());
}

// The nodes still missing, evaluated together; `evaluate` gives the parts
// at an angle, nullopt where they do not converge. A node that does not
// converge gives its interpolant up, and its nodes not yet begun are
// skipped.
void evaluate_nodes(std::vector<Interpolant*>& ps, unsigned threads,
                    const EvaluateParts& evaluate) {
  struct Task {
    std::size_t p;  // in ps
    std::size_t j;
  };
  std::vector<Task> tasks;
  for (std::size_t i = 0; i < ps.size(); ++i) {
    if (ps[i]->state != InterpolantState::kRising) continue;
    for (std::size_t j = 0; j < ps[i]->nodes.size(); ++j) {
      if (!ps[i]->nodes[j]) tasks.push_back({i, j});
    }
  }
  std::vector<std::atomic<bool>> failed(ps.size());
  parallel_for(tasks.size(), threads, [&](std::size_t i) {
    const Task& t = tasks[i];
    if (failed[t.p].load(std::memory_order_relaxed)) return;
    Interpolant& p = *ps[t.p];
    const Angle x = segment_angle(
        p.segment, lobatto_point(p.degree, static_cast<int>(t.j)));
    p.nodes[t.j] = evaluate(p, x);
    if (!p.nodes[t.j]) failed[t.p].store(true, std::memory_order_relaxed);
  });
  for (std::size_t i = 0; i < ps.size(); ++i) {
    if (failed[i]) ps[i]->state = InterpolantState::kNodeFailed;
  }
}

// The interpolant's own error bound over the segment for each part
// (infinite where it is not finite).
std::array<double, kMostParts> own_errors(const Interpolant& p,
                                          const Family& f) {
  std::array<double, kMostParts> error{};
  for (std::size_t k = 0; k < f.parts; ++k) {
    error[k] = interpolation_error(node_values(p, k));
    if (!std::isfinite(error[k])) error[k] = kInf;
  }
  return error;
}

// One field of one part's estimates at the nodes.
std::vector<double> node_column(const Interpolant& p, std::size_t k,
                                double Estimate::*field) {
  std::vector<double> column;
  for (const std::optional<Parts>& n : p.nodes) {
    column.push_back(n->part[k].*field);
  }
  return column;
}

// The error over its tolerance expected at twice the degree, from the last
// two: the interpolant's error falls like rho^-n, so each doubling squares
// the factor by which the last one cut it.
double next_miss(double miss, double last_miss) {
  if (last_miss == 0.0) return 0.0;  // nothing to go by yet
  const double cut = miss / last_miss;
  return miss * cut * cut;
}

// Settles an interpolant whose nodes are all in: its parts at the members,
// or a doubled degree where that still pays and may reach the tolerance, or
// nothing.
void settle(Interpolant& p, const Family& f, std::span<const Angle> angles,
            double rtol, std::span<const double> scale) {
  const std::array<double, kMostParts> own = own_errors(p, f);
  std::array<std::vector<double>, kMostParts> values, node_error;
  for (std::size_t k = 0; k < f.parts; ++k) {
    values[k] = node_values(p, k);
    node_error[k] = node_column(p, k, &Estimate::error);
  }
  std::vector<PartValues> at_members;
  double miss = 0.0;
  LobattoBasis basis(p.degree);
  for (std::size_t i : p.members) {
    basis.at(segment_coordinate(p.segment, angles[i]));
    PartValues e{};
    for (std::size_t k = 0; k < f.parts; ++k) {
      // The nodes' errors as far as the interpolation carries them here.
      const double error = own[k] + basis.carried_error(node_error[k]);
      e[k] = {basis.interpolate(values[k]), error};
      const double size = scale.empty() ? e[k].value : scale[i];
      const double m = error / (f.share[k] * rtol * std::fabs(size));
      if (!(m <= miss)) miss = m;  // so that NaN misses too
    }
    at_members.push_back(e);
  }
  if (miss <= 1.0) {
    p.at_members = std::move(at_members);
    p.state = InterpolantState::kReached;
    return;
  }
  const int next = 2 * p.degree;
  if (next > kLastDegree || !pays(p, f, next) ||
      !(next_miss(miss, p.last_miss) <= 1.0)) {
    p.state = InterpolantState::kGivenUp;
    return;
  }
  // The points of degree n are the even points of degree 2n.
  std::vector<std::optional<Parts>> nodes(static_cast<std::size_t>(next) + 1);
  for (std::size_t j = 0; j < p.nodes.size(); ++j) nodes[2 * j] = p.nodes[j];
  p.nodes = std::move(nodes);
  p.degree = next;
  p.last_miss = miss;
}

}  // namespace

std::vector<Interpolant> on_segments(
    const std::vector<PsiSegment>& segments, std::span<const Angle> angles,
    const std::function<bool(std::size_t)>& wanted) {
  std::vector<Interpolant> out;
  for (const PsiSegment& s : segments) {
    out.emplace_back();
    out.back().segment = s;
  }
  for (std::size_t i = 0; i < angles.size(); ++i) {
    if (!wanted(i)) continue;
    std::size_t k = 0;
    while (k + 1 < out.size() && angles[i].psi > out[k].segment.b) ++k;
    out[k].members.push_back(i);
  }
  return out;
}

void start(Interpolant& p, const Family& f) {
  if (p.segment.b > p.segment.a && pays(p, f, f.first_degree)) {
    p.state = InterpolantState::kRising;
    p.degree = f.first_degree;
    p.nodes.resize(static_cast<std::size_t>(f.first_degree) + 1);
  } else {
    p.state = InterpolantState::kGivenUp;
  }
}

std::vector<double> node_values(const Interpolant& p, std::size_t k) {
  return node_column(p, k, &Estimate::value);
}

void run(std::vector<Interpolant*> ps, const Family& f,
         std::span<const Angle> angles, double rtol, unsigned threads,
         std::span<const double> scale, const EvaluateParts& evaluate) {
  for (bool open = true; open;) {
    evaluate_nodes(ps, threads, evaluate);
    open = false;
    for (Interpolant* p : ps) {
      if (p->state != InterpolantState::kRising) continue;
      settle(*p, f, angles, rtol, scale);
      open = open || p->state == InterpolantState::kRising;
    }
  }
}

}  // namespace integrals
