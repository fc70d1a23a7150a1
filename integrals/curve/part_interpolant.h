// Chebyshev interpolants in the angle of up to four parts of the averages
// (the discs' integrals, the ring's corrections, or the four averages
// themselves from the stacks' layers), one per segment of angles
// (psi_segments.h): their nodes evaluated together on the threads, their
// error bounded, and their degree doubled until they reach their tolerance
// at each of their angles or no longer pay.
#ifndef INTEGRALS_CURVE_PART_INTERPOLANT_H_
#define INTEGRALS_CURVE_PART_INTERPOLANT_H_

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "integrals/curve/psi_segments.h"
#include "integrals/routes/angle.h"
#include "integrals/rules/estimate.h"

namespace integrals {

// The values of the parts of one family at an angle, with their errors.
// The discs: the integrals over the inner disc, both media and the ring
// clear, and the plain ring; the corrections: the two media; the stacks:
// the four averages.
inline constexpr std::size_t kMostParts = 4;
using PartValues = std::array<Estimate, kMostParts>;
struct Parts {
  PartValues part{};
};

// Where an interpolant stands.
enum class InterpolantState {
  // Its nodes at its degree are evaluated, and then it settles.
  kRising,
  // Its bound says it reaches its tolerance: two angles it was not made
  // from, nodes of twice its degree near its ends, are evaluated to check
  // that bound, which a part that changes on two scales can fool
  // (the slower one's Chebyshev coefficients hidden under the faster one's
  // at a low degree).
  kChecking,
  // It reached its tolerance at each of its angles, and its checks agree.
  kReached,
  // Never set going (an empty segment, too few angles to pay), or a higher
  // degree that no longer pays.
  kGivenUp,
  // A node did not converge: its rules do not reach the tolerance there.
  kNodeFailed,
};

// One family's interpolant on one segment.
struct Interpolant {
  PsiSegment segment;
  std::vector<std::size_t> members;  // indices of the angles on the segment
  InterpolantState state = InterpolantState::kGivenUp;  // until start()
  int degree = 0;                                       // of the nodes
  std::vector<std::optional<Parts>> nodes;
  // The largest error over its tolerance at the degree before, 0 before the
  // first.
  double last_miss = 0.0;
  // Once it reached its tolerance: the parts at the members.
  std::vector<PartValues> at_members;
  // The parts at its two checks (kChecking), until they are taken as
  // nodes of twice its degree or it is reached.
  std::array<std::optional<Parts>, 2> checks;
};

// A family: its number of parts and their shares of rtol, its first
// degree, the cost of a node in direct values of its parts, and whether its
// interpolants are checked (kChecking) before they are taken.
struct Family {
  std::size_t parts;
  std::array<double, kMostParts> share;
  int first_degree;
  double node_cost;
  bool checked;
};

// One interpolant on each of the segments (ascending, together [0, pi]),
// its members the angles on it whose index `wanted` admits; not started.
std::vector<Interpolant> on_segments(
    const std::vector<PsiSegment>& segments, std::span<const Angle> angles,
    const std::function<bool(std::size_t)>& wanted);

// Sets the interpolant going at the family's first degree where its segment
// is not empty and that pays; gives it up otherwise.
void start(Interpolant& p, const Family& f);

// The values of one part at the nodes.
std::vector<double> node_values(const Interpolant& p, std::size_t k);

// The parts at an angle, a node of the interpolant; nullopt where they do
// not converge.
using EvaluateParts =
    std::function<std::optional<Parts>(const Interpolant&, Angle)>;

// Evaluates and settles the interpolants until each has either reached its
// tolerance at every one of its angles, its checks agreeing, or given up. Each
// part's tolerance at an angle is its share of rtol relative to its own value
// there, or to scale[i] at angle i where `scale` is not empty.
void run(std::vector<Interpolant*> ps, const Family& f,
         std::span<const Angle> angles, double rtol, unsigned threads,
         std::span<const double> scale, const EvaluateParts& evaluate);

}  // namespace integrals

#endif  // INTEGRALS_CURVE_PART_INTERPOLANT_H_
