#include "integrals/curve/psi_interpolation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "integrals/curve/parallel_for.h"
#include "integrals/curve/part_interpolant.h"
#include "integrals/curve/psi_segments.h"
#include "integrals/routes/angle_averages.h"
#include "integrals/routes/fast_route.h"
#include "integrals/rules/chebyshev.h"
#include "integrals/rules/error_budget.h"

namespace integrals {

namespace {

// The shares of rtol of the parts and of the nodes: error_budget.h. A finer
// share costs the nodes little: the rules converge exponentially.
// The finest tolerance a node can reach on every geometry.
constexpr double kFinestNodeRtol = 2e-14;

// The discs are analytic over the whole range: one interpolant of a higher
// first degree, of the plain ring too where there is a ring. A corrections
// node costs about a direct value: the chord rules' cost grows slowly with
// the accuracy. Neither is checked: one disc in one ring has no thin layer
// to give its parts a second, faster scale in the angle (a thin ring goes
// to the stacks' interpolants, which are), and the checks would cost a
// tenth of the curve.
Family discs_family(const Geometry& g) {
  return {g.r2 > g.r1 ? 3u : 2u,
          {kInnerPartShare, kInnerPartShare, kRingPartShare},
          16,
          1.5,
          false};
}
constexpr Family kCorrections = {
    2, {kRingPartShare, kRingPartShare}, 12, 1.2, false};

// The interpolants of the corrections, one per segment between event angles.
std::vector<Interpolant> correction_interpolants(
    const Geometry& g, std::span<const Angle> angles) {
  std::vector<Interpolant> out =
      on_segments(psi_segments(g), angles, [](std::size_t) { return true; });
  for (Interpolant& p : out) {
    p.segment = trimmed_to(p.segment, angles, p.members);
    start(p, kCorrections);
  }
  return out;
}

// The discs' interpolant, over all the angles and the nodes of the
// corrections, whose tolerances it gives. It has no event to keep: its ends
// are the outermost angles.
Interpolant disc_interpolant(const Family& f, std::span<const Angle> angles,
                             const std::vector<Interpolant>& corrections) {
  Interpolant p;
  p.segment = {std::numbers::pi, 0.0};
  for (std::size_t i = 0; i < angles.size(); ++i) {
    p.members.push_back(i);
    p.segment.a = std::fmin(p.segment.a, angles[i].psi);
    p.segment.b = std::fmax(p.segment.b, angles[i].psi);
  }
  for (const Interpolant& c : corrections) {
    if (c.state != InterpolantState::kRising) continue;
    p.segment.a = std::fmin(p.segment.a, c.segment.a);
    p.segment.b = std::fmax(p.segment.b, c.segment.b);
  }
  start(p, f);
  return p;
}

std::optional<Parts> disc_node(const Geometry& g, const Family& f, Angle x,
                               double rtol) {
  const DiscParts d = disc_parts(g, x, rtol);
  Parts out;
  out.part = {d.inner_both, d.inner_only, d.ring_plain};
  for (std::size_t k = 0; k < f.parts; ++k) {
    if (!out.part[k].within(rtol)) return std::nullopt;
  }
  return out;
}

std::optional<Parts> correction_node(const Geometry& g, Angle x, double scale,
                                     double rtol, ChordRules rules) {
  if (!(scale > 0.0)) return std::nullopt;  // no plain ring to go by
  const std::optional<RingCorrections> c =
      ring_corrections(g, x, scale, rtol, rules);
  if (!c) return std::nullopt;
  Parts out;
  for (std::size_t m = 0; m < 2; ++m) {
    if (!((*c)[m].error <= rtol * scale)) return std::nullopt;
    out.part[m] = (*c)[m];
  }
  return out;
}

// The corrections at the members of the segments whose interpolants did not
// reach their tolerance, each on its own.
void direct_corrections(const Geometry& g, std::span<const Angle> angles,
                        double rtol, unsigned threads, ChordRules rules,
                        const std::vector<Interpolant>& corrections,
                        const std::vector<double>& plain,
                        std::vector<std::optional<Parts>>& out) {
  std::vector<std::size_t> rest;
  for (const Interpolant& p : corrections) {
    // A node that the chord rules did not reach, at a tolerance a few times
    // finer than the angles' own, tells that the chord line rule alone will
    // not reach them either: the ring is thin enough for the differences of
    // its series to have lost the digits. They are left to the stacks.
    if (rules == ChordRules::kLineOnly &&
        p.state == InterpolantState::kNodeFailed) {
      continue;
    }
    for (std::size_t m = 0; m < p.members.size(); ++m) {
      if (p.state != InterpolantState::kReached) {
        rest.push_back(p.members[m]);
      } else {
        out[p.members[m]] = Parts{{p.at_members[m][0], p.at_members[m][1]}};
      }
    }
  }
  parallel_for(rest.size(), threads, [&](std::size_t k) {
    const std::size_t i = rest[k];
    out[i] = correction_node(g, angles[i], std::fabs(plain[i]),
                             rtol * kDirectCorrectionShare, rules);
  });
}

// The discs' parts at the members, from one interpolant over all the
// angles, or where that does not reach its tolerance (parts that change by
// large factors over the range), from one per segment of the corrections.
// The interpolants that reached it, to give the plain ring at other angles.
std::vector<Interpolant> disc_interpolants(
    const Geometry& g, std::span<const Angle> angles, double rtol,
    unsigned threads, const std::vector<Interpolant>& corrections) {
  const Family family = discs_family(g);
  const auto evaluate = [&](const Interpolant&, Angle x) {
    return disc_node(g, family, x, rtol * kNodeShare);
  };
  std::vector<Interpolant> discs;
  discs.push_back(disc_interpolant(family, angles, corrections));
  run({&discs[0]}, family, angles, rtol, threads, {}, evaluate);
  if (discs[0].state == InterpolantState::kReached) return discs;
  discs.clear();
  for (const Interpolant& c : corrections) {
    Interpolant p;
    p.segment = {c.segment.a, c.segment.b};
    p.members = c.members;
    start(p, family);
    discs.push_back(std::move(p));
  }
  std::vector<Interpolant*> ps;
  ps.reserve(discs.size());
  for (Interpolant& p : discs) ps.push_back(&p);
  run(ps, family, angles, rtol, threads, {}, evaluate);
  return discs;
}

}  // namespace

void interpolate_averages(const Geometry& g, std::span<const Angle> angles,
                          double rtol, unsigned threads, ChordRules left_rules,
                          std::vector<std::optional<Averages>>& out) {
  const double node_rtol = rtol * kNodeShare;
  if (node_rtol < kFinestNodeRtol) return;
  const bool ring = g.r2 > g.r1;
  std::vector<Interpolant> corrections;
  if (ring) corrections = correction_interpolants(g, angles);
  const std::vector<Interpolant> discs =
      disc_interpolants(g, angles, rtol, threads, corrections);
  std::vector<std::optional<PartValues>> disc_at(angles.size());
  for (const Interpolant& p : discs) {
    for (std::size_t m = 0; m < p.at_members.size(); ++m) {
      disc_at[p.members[m]] = p.at_members[m];
    }
  }

  std::vector<std::optional<Parts>> chords(angles.size());
  if (ring) {
    std::vector<double> plain;
    plain.reserve(disc_at.size());
    for (const auto& d : disc_at) {
      plain.push_back(d ? (*d)[2].value
                        : std::numeric_limits<double>::quiet_NaN());
    }
    // The plain ring at an angle from the discs' interpolant over it.
    std::vector<std::vector<double>> plain_nodes;
    plain_nodes.reserve(discs.size());
    for (const Interpolant& p : discs) {
      plain_nodes.push_back(p.state == InterpolantState::kReached
                                ? node_values(p, 2)
                                : std::vector<double>());
    }
    const auto plain_at = [&](Angle x) {
      for (std::size_t k = 0; k < discs.size(); ++k) {
        const Interpolant& p = discs[k];
        if (p.state == InterpolantState::kReached && p.segment.a <= x.psi &&
            x.psi <= p.segment.b) {
          return lobatto_interpolate(plain_nodes[k],
                                     segment_coordinate(p.segment, x));
        }
      }
      return std::numeric_limits<double>::quiet_NaN();
    };
    // A node's tolerance is relative to the smallest plain ring over its
    // segment's angles: the interpolation carries the largest node error to
    // each of them.
    std::vector<Interpolant*> ps;
    ps.reserve(corrections.size());
    for (Interpolant& p : corrections) ps.push_back(&p);
    run(ps, kCorrections, angles, rtol, threads, plain,
        [&](const Interpolant& p, Angle x) {
          double scale = std::fabs(plain_at(x));
          for (std::size_t i : p.members) {
            scale = std::fmin(scale, std::fabs(plain[i]));
          }
          return correction_node(g, x, scale, node_rtol, ChordRules::kBoth);
        });
    direct_corrections(g, angles, rtol, threads, left_rules, corrections, plain,
                       chords);
  }

  for (std::size_t i = 0; i < angles.size(); ++i) {
    if (!disc_at[i]) continue;
    const PartValues& d = *disc_at[i];
    std::optional<RingCorrections> c;
    if (ring) {
      if (!chords[i]) continue;
      c = RingCorrections{chords[i]->part[0], chords[i]->part[1]};
    }
    const Averages a = combine(g, region_averages(g, {d[0], d[1], d[2]}, c));
    if (a.error <= rtol) out[i] = a;
  }
}

}  // namespace integrals
