#include "integrals/routes/disc_rule.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "integrals/rules/gauss_legendre.h"
#include "integrals/rules/order_sequence.h"

namespace integrals {

namespace {

// Orders growing by half each time, up to the work limit, after a cheap
// first one that gives the changes a start.
constexpr int kOrders[] = {5, 8, 12, 18, 27, 40, 60, 90};

double sinc(double x) { return x == 0.0 ? 1.0 : std::sin(x) / x; }

// The parts of the integrand that depend on the angle only.
struct Frame {
  double half;      // psi / 2: tau scales to (chi - w) / 2
  double q;         // (pi - psi) / 2: rho scales to (chi + w) / 2
  double q_cot_q;   // q cot q = q tan(psi / 2), 1 at psi = pi
  double jacobian;  // psi (pi - psi) / (2 sin psi), pi / 2 at both ends
};

Frame frame_of(Angle a) {
  Frame f;
  f.half = a.psi / 2;
  f.q = a.rest / 2;
  f.q_cot_q = f.q == 0.0 ? 1.0 : f.q / std::tan(f.q);
  // sin psi taken from whichever of psi and pi - psi is the smaller.
  f.jacobian =
      a.psi <= a.rest ? a.rest / (2 * sinc(a.psi)) : a.psi / (2 * sinc(a.rest));
  return f;
}

// The length of a line at distance r sin w inside the ring r..r_outer.
double ring_part(const DiscMedia& m, double cos_w) {
  const double rc = m.r * cos_w;
  const double ring_area = (m.r_outer - m.r) * (m.r_outer + m.r);
  return ring_area / (std::sqrt(ring_area + rc * rc) + rc);
}

// The sines and cosines of one coordinate's half angle at a node: delta for
// tau, sigma for rho; those of w = sigma - delta and chi = sigma + delta
// follow by the addition theorems, with no call per node of the square.
struct Half {
  double c, s;
  double along;  // rho: cos(sigma) + rho sinc(sigma) q cot q
};

double integrand(const DiscMedia& m, const Half& delta, const Half& sigma) {
  const double cos_w = sigma.c * delta.c + sigma.s * delta.s;
  const double cos_chi = sigma.c * delta.c - sigma.s * delta.s;
  // L / (2 r) = cos(delta) cos(sigma - psi/2) / cos(psi/2), written without
  // the quotient that is 0/0 at psi = pi.
  double exponent = -m.mu * 2 * m.r * delta.c * sigma.along;
  if (m.mu_outer != 0.0) {
    exponent -= m.mu_outer * (ring_part(m, cos_w) + ring_part(m, cos_chi));
  }
  return cos_w * cos_chi * std::exp(exponent);
}

// The n-point rule on each panel of [-1, 1] cut at +-(1 - 4^-k), k = 1 ..
// grades: a strongly attenuating disc lets through only the paths from a
// layer at its edge, which the square's edges are, as thin as 1 / (mu r).
std::vector<GaussNode> graded_rule(int n, int grades) {
  std::vector<double> cuts = {-1.0, 1.0};
  for (int k = 1; k <= grades; ++k) {
    const double d = std::ldexp(1.0, -2 * k);
    cuts.push_back(-1.0 + d);
    cuts.push_back(1.0 - d);
  }
  std::sort(cuts.begin(), cuts.end());
  std::vector<GaussNode> rule;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const double half = 0.5 * (cuts[i + 1] - cuts[i]);
    for (const GaussNode& g : gauss_legendre(n)) {
      rule.push_back({cuts[i] + half * (1.0 + g.x), half * g.weight});
    }
  }
  return rule;
}

// Grading from a layer of ten thicknesses on, down to a few thicknesses.
int grades_for(const DiscMedia& m) {
  const double strength = std::max(m.mu * m.r, m.mu_outer * (m.r_outer - m.r));
  const double grades = std::ceil(std::log(strength / 16) / std::log(4.0));
  return grades > 0.0 ? static_cast<int>(std::min(grades, 12.0)) : 0;
}

// The nodes of one order on the square and their half angles, which depend
// on the angle and the grading alone.
struct Nodes {
  std::vector<GaussNode> rule;
  std::vector<Half> deltas, sigmas;
};

Nodes nodes_of(const Frame& f, int n, int grades) {
  Nodes out;
  out.rule = graded_rule(n, grades);
  for (const GaussNode& g : out.rule) {
    const double delta = f.half * g.x;
    const double sigma = f.q * g.x;
    out.deltas.push_back({std::cos(delta), std::sin(delta), 0.0});
    out.sigmas.push_back({std::cos(sigma), std::sin(sigma),
                          std::cos(sigma) + g.x * sinc(sigma) * f.q_cot_q});
  }
  return out;
}

// The nodes kept for the discs that follow at the same angle (an angle's
// discs come one after another and mostly share orders and grading), per
// thread, so that threads share nothing. The reference holds until the next
// call.
const Nodes& shared_nodes(const Frame& f, Angle a, int n, int grades) {
  struct Entry {
    double psi, rest;
    int n, grades;
    Nodes nodes;
  };
  thread_local std::vector<Entry> cache;
  if (!cache.empty() &&
      (cache.front().psi != a.psi || cache.front().rest != a.rest)) {
    cache.clear();
  }
  for (const Entry& e : cache) {
    if (e.n == n && e.grades == grades) return e.nodes;
  }
  cache.push_back({a.psi, a.rest, n, grades, nodes_of(f, n, grades)});
  return cache.back().nodes;
}

double tensor_rule(const DiscMedia& m, const Frame& f, const Nodes& nodes) {
  const std::vector<GaussNode>& rule = nodes.rule;
  const std::vector<Half>& deltas = nodes.deltas;
  const std::vector<Half>& sigmas = nodes.sigmas;
  // The integrand is even in tau (swapping the two lines swaps w and chi),
  // and the rule symmetric: each row of tau < 0 stands for its mirror too.
  const std::size_t size = rule.size();
  double sum = 0.0;
  for (std::size_t i = 0; 2 * i + 1 <= size; ++i) {
    double row = 0.0;
    for (std::size_t j = 0; j < size; ++j) {
      row += rule[j].weight * integrand(m, deltas[i], sigmas[j]);
    }
    sum += (2 * i + 1 == size ? 1.0 : 2.0) * rule[i].weight * row;
  }
  return sum * m.r * m.r * f.jacobian;
}

}  // namespace

Estimate disc_integral(const DiscMedia& m, Angle angle, double rtol) {
  const Frame f = frame_of(angle);
  const int grades = grades_for(m);
  const bool fast = m.mu_outer == 0.0 || ring_resolved(m.r, m.r_outer);
  return raise_order(
      std::size(kOrders), fast ? Settling::kFast : Settling::kThreeOrders,
      [&](std::size_t i) {
        return std::array<double, 1>{
            tensor_rule(m, f, shared_nodes(f, angle, kOrders[i], grades))};
      },
      [&](const std::array<Estimate, 1>& e) { return e[0].within(rtol); })[0];
}

}  // namespace integrals
