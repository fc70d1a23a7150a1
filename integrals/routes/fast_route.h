// The fast route to the averages: the inner disc on the rectangle of the
// line distances (disc_rule.h), the ring as the outer disc less the inner one,
// both in the ring's medium, plus the corrections for lines that cross the
// inner disc (chord_rule.h). The two parts have different analytic forms in
// the angle (the discs have none of the event angles), so the curve takes
// them apart.
#ifndef INTEGRALS_ROUTES_FAST_ROUTE_H_
#define INTEGRALS_ROUTES_FAST_ROUTE_H_

#include <array>
#include <optional>

#include "integrals/routes/angle.h"
#include "integrals/routes/averages.h"
#include "integrals/rules/estimate.h"

namespace integrals {

// The integrals over the discs at one angle, not yet divided by the areas.
struct DiscParts {
  Estimate inner_both;  // over the inner disc, both media attenuating
  Estimate inner_only;  // over the inner disc, the ring clear
  Estimate ring_plain;  // the outer disc less the inner one, both in the
                        // ring's medium; NaN with r2 == r1
};

// The inner integrals to rtol, the plain ring to its discs' shares of rtol
// (error_budget.h), each relative to itself. A value the work limit kept from
// rtol carries a larger error: a very thin ring loses its digits to the
// difference of the two discs, a very strong medium needs more than the rule's
// largest order.
DiscParts disc_parts(const Geometry& g, Angle angle, double rtol);

// The chord rules the corrections may use: the chord line rule, then where
// it does not reach the chord rule, which converges where it does not but
// may take a hundred times as long; or the chord line rule alone, where
// another route takes what it leaves for less.
enum class ChordRules { kBoth, kLineOnly };

// The corrections 2 single + both of the ring's integral, for the inner disc
// attenuating ([0]) and clear ([1]), each to rtol times scale, the size of
// the ring's integral. nullopt where no chord rule reaches: the plain route
// takes the ring over.
using RingCorrections = std::array<Estimate, 2>;
std::optional<RingCorrections> ring_corrections(
    const Geometry& g, Angle angle, double scale, double rtol,
    ChordRules rules = ChordRules::kBoth);

// The four averages from the parts; no corrections make the ring's error
// infinite.
RegionAverages region_averages(const Geometry& g, const DiscParts& d,
                               const std::optional<RingCorrections>& c);

// The four averages with their error estimates, each to rtol where the work
// limit allows. With r2 == r1 the ring averages are NaN.
RegionAverages fast_averages(const Geometry& g, Angle angle, double rtol);

}  // namespace integrals

#endif  // INTEGRALS_ROUTES_FAST_ROUTE_H_
