#include "integrals/curve/part_interpolant.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <utility>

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

// The nodes of twice the degree at which an interpolant of degree n is
// checked: near its ends, where its error is at its largest, but a node in
// from them, where a part near 0 or pi costs more.
std::array<int, 2> check_nodes(int n) { return {3, 2 * n - 3}; }

// The nodes still missing, and the checks of those being checked, evaluated
// together; `evaluate` gives the parts at an angle, nullopt where they do
// not converge. One that does not converge gives its interpolant up, and
// its evaluations not yet begun are skipped.
void evaluate_nodes(std::vector<Interpolant*>& ps, unsigned threads,
                    const EvaluateParts& evaluate) {
  struct Task {
    std::size_t p;  // in ps
    std::size_t j;  // a node, or a check
  };
  std::vector<Task> tasks;
  for (std::size_t i = 0; i < ps.size(); ++i) {
    const Interpolant& p = *ps[i];
    if (p.state == InterpolantState::kRising) {
      for (std::size_t j = 0; j < p.nodes.size(); ++j) {
        if (!p.nodes[j]) tasks.push_back({i, j});
      }
    } else if (p.state == InterpolantState::kChecking) {
      for (std::size_t c = 0; c < p.checks.size(); ++c) {
        if (!p.checks[c]) tasks.push_back({i, c});
      }
    }
  }
  std::vector<std::atomic<bool>> failed(ps.size());
  parallel_for(tasks.size(), threads, [&](std::size_t i) {
    const Task& t = tasks[i];
    if (failed[t.p].load(std::memory_order_relaxed)) return;
    Interpolant& p = *ps[t.p];
    const bool check = p.state == InterpolantState::kChecking;
    const double at =
        check ? lobatto_point(2 * p.degree, check_nodes(p.degree)[t.j])
              : lobatto_point(p.degree, static_cast<int>(t.j));
    std::optional<Parts>& out = check ? p.checks[t.j] : p.nodes[t.j];
    out = evaluate(p, segment_angle(p.segment, at));
    if (!out) failed[t.p].store(true, std::memory_order_relaxed);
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

// Twice the degree where that does not pass the last one and still pays,
// the nodes of the degree before and its checks among the new ones.
bool doubled(Interpolant& p, const Family& f) {
  const int next = 2 * p.degree;
  if (next > kLastDegree || !pays(p, f, next)) return false;
  // The points of degree n are the even points of degree 2n.
  std::vector<std::optional<Parts>> nodes(static_cast<std::size_t>(next) + 1);
  for (std::size_t j = 0; j < p.nodes.size(); ++j) nodes[2 * j] = p.nodes[j];
  const std::array<int, 2> at = check_nodes(p.degree);
  for (std::size_t c = 0; c < p.checks.size(); ++c) {
    nodes[static_cast<std::size_t>(at[c])] = p.checks[c];
    p.checks[c].reset();
  }
  p.nodes = std::move(nodes);
  p.degree = next;
  return true;
}

// The least error of the interpolant itself that its checks show, for
// each part: how far it misses them beyond the errors of the nodes that it
// carries there and those of the checks.
std::array<double, kMostParts> seen_errors(const Interpolant& p,
                                           const Family& f) {
  std::array<double, kMostParts> seen{};
  std::array<LobattoBasis, 2> bases = {LobattoBasis(p.degree),
                                       LobattoBasis(p.degree)};
  const std::array<int, 2> at = check_nodes(p.degree);
  for (std::size_t c = 0; c < bases.size(); ++c) {
    bases[c].at(lobatto_point(2 * p.degree, at[c]));
  }
  for (std::size_t k = 0; k < f.parts; ++k) {
    const std::vector<double> values = node_values(p, k);
    const std::vector<double> errors = node_column(p, k, &Estimate::error);
    for (std::size_t c = 0; c < bases.size(); ++c) {
      const Estimate& e = p.checks[c]->part[k];
      const double off = std::fabs(bases[c].interpolate(values) - e.value) -
                         bases[c].carried_error(errors) - e.error;
      if (!(off <= seen[k])) seen[k] = off;  // so that NaN shows too
    }
  }
  return seen;
}

// The parts at the members, each with the interpolant's own error `own`
// and the nodes' errors as far as the interpolation carries them there, and
// the largest error over its tolerance.
std::pair<std::vector<PartValues>, double> values_at_members(
    const Interpolant& p, const Family& f, std::span<const Angle> angles,
    double rtol, std::span<const double> scale,
    const std::array<double, kMostParts>& own) {
  std::array<std::vector<double>, kMostParts> values, node_error;
  for (std::size_t k = 0; k < f.parts; ++k) {
    values[k] = node_values(p, k);
    node_error[k] = node_column(p, k, &Estimate::error);
  }
  std::vector<PartValues> out;
  double miss = 0.0;
  LobattoBasis basis(p.degree);
  for (std::size_t i : p.members) {
    basis.at(segment_coordinate(p.segment, angles[i]));
    PartValues e{};
    for (std::size_t k = 0; k < f.parts; ++k) {
      const double error = own[k] + basis.carried_error(node_error[k]);
      e[k] = {basis.interpolate(values[k]), error};
      const double size = scale.empty() ? e[k].value : scale[i];
      const double m = error / (f.share[k] * rtol * std::fabs(size));
      if (!(m <= miss)) miss = m;  // so that NaN misses too
    }
    out.push_back(e);
  }
  return {out, miss};
}

// Settles an interpolant whose nodes are all in: its parts at the members,
// to be checked, or a doubled degree where that still pays and may reach
// the tolerance, or nothing. One whose checks are in: its own error at least
// twice what they show, reached where it still is, else a doubled degree
// with them among its nodes.
void settle(Interpolant& p, const Family& f, std::span<const Angle> angles,
            double rtol, std::span<const double> scale) {
  std::array<double, kMostParts> own = own_errors(p, f);
  if (p.state == InterpolantState::kChecking) {
    const std::array<double, kMostParts> seen = seen_errors(p, f);
    for (std::size_t k = 0; k < f.parts; ++k) {
      own[k] = seen[k] <= own[k] / 2 ? own[k] : 2 * seen[k];
    }
  }
  auto [values, miss] = values_at_members(p, f, angles, rtol, scale, own);
  if (miss <= 1.0) {
    p.at_members = std::move(values);
    p.state = p.state == InterpolantState::kChecking || !f.checked
                  ? InterpolantState::kReached
                  : InterpolantState::kChecking;
    return;
  }
  if (p.state == InterpolantState::kChecking) {
    // Its bound missed what its checks see: nothing to go by but them.
    p.at_members.clear();
    p.last_miss = 0.0;
    p.state =
        doubled(p, f) ? InterpolantState::kRising : InterpolantState::kGivenUp;
    return;
  }
  if (!(next_miss(miss, p.last_miss) <= 1.0) || !doubled(p, f)) {
    p.state = InterpolantState::kGivenUp;
    return;
  }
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
  const auto open = [](const Interpolant* p) {
    return p->state == InterpolantState::kRising ||
           p->state == InterpolantState::kChecking;
  };
  while (std::any_of(ps.begin(), ps.end(), open)) {
    evaluate_nodes(ps, threads, evaluate);
    for (Interpolant* p : ps) {
      if (open(p)) settle(*p, f, angles, rtol, scale);
    }
  }
}

}  // namespace integrals
