// The two-layer averages from the layers of stacks: the disc and the ring
// are a stack of two layers, and switching a medium off is giving its layer
// the coefficient 0. The stacks' rules grade toward the thin layers of
// strong media and integrate each layer directly, where the two-layer rules
// take the ring as the difference of two discs, which a thin ring leaves
// without its digits.
#ifndef INTEGRALS_TWO_LAYER_STACKS_H_
#define INTEGRALS_TWO_LAYER_STACKS_H_

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "integrals/routes/angle.h"
#include "integrals/routes/averages.h"
#include "integrals/rules/estimate.h"

namespace integrals {

// inner_both, inner_only, ring_both, ring_only at the angle (degrees), each
// to rtol where the work limit allows (its error says how far it got); the
// ring's NaN without a ring. The inner ones by the two-layer disc rule,
// which takes the disc whole, where it reaches rtol; by the stack's inner
// layer otherwise. Throws NotConverged where a stack lies out of reach.
std::array<Estimate, 4> stack_averages(const Geometry& g, double angle_deg,
                                       double rtol);

// Whether the stacks' rules are the faster at a single angle: a ring
// thinner than a 32nd of r1, which the two-layer rules take as the
// difference of two discs and work the harder for its digits, in media
// weak enough for the stacks' integrals along the lines in one pass.
bool stacks_first(const Geometry& g);

// Whether the stacks' interpolants take the angles of a curve that the
// two-layer interpolants leave for less than the chord rule takes them one
// by one: a ring thinner than a 32nd of r1, in media the stacks'
// interpolants take.
bool stacks_take_thin_ring(const Geometry& g);

// The averages and their ratios from the four, the error the largest of the
// inner ones' relative errors and the sum of the ring's (the ratio's).
Averages averages_of(const std::array<Estimate, 4>& e);

// The averages at the angles that `out` still lacks, for a geometry with a
// ring in units of r1: from interpolants in the angle of the four between
// the events of psi_segments.h, where they reach rtol at those angles and
// cost less than the angles one by one, and the media leave the stacks'
// rules fast. The angles they do not reach stay empty.
void interpolate_from_stacks(const Geometry& g, std::span<const Angle> angles,
                             double rtol, unsigned threads,
                             std::vector<std::optional<Averages>>& out);

}  // namespace integrals

#endif  // INTEGRALS_TWO_LAYER_STACKS_H_
