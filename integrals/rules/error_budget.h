// How the tolerance rtol of what the user asks for is shared among the parts
// that make it up: each share is a fraction of the tolerance of the whole it
// belongs to, and the shares of one whole add up to at most 1, as the
// static_asserts below check. Relative errors add under products and
// quotients, and absolute ones under sums.
#ifndef INTEGRALS_RULES_ERROR_BUDGET_H_
#define INTEGRALS_RULES_ERROR_BUDGET_H_

namespace integrals {

// The averages at one angle: kovren is the ratio ring_both / ring_only, and
// so each average gets half the tolerance, the ratio the two halves. Where
// the rounding that no rule removes takes most of that half, an average
// still gets this least share (and the rounding shows in its error).
inline constexpr double kAverageShare = 1.0 / 2;
inline constexpr double kLeastAverageShare = 1.0 / 8;
static_assert(2 * kAverageShare <= 1.0);

// An average of the two-layer rules, relative to the ring's integral: the
// plain ring is the outer disc less the inner one, each to a quarter
// (relative to the ring's part of the outer disc, which the difference
// keeps), and the corrections of the inner disc's media take the other half.
inline constexpr double kDiscShare = 1.0 / 4;
inline constexpr double kCorrectionsShare = 1.0 / 2;
static_assert(2 * kDiscShare + kCorrectionsShare <= 1.0);

// The chord line rule's corrections: half for the panels in w, which share
// it out among themselves; the antiderivative series in v take the rest.
inline constexpr double kChordPanelsShare = 1.0 / 2;
static_assert(kChordPanelsShare <= 1.0);

// The interpolants of the curve, of the whole rtol: a ring average is the
// plain ring's interpolant plus the corrections', each to kRingPartShare,
// which with the rounding keeps it within kAverageShare; an inner average
// is the inner disc's alone, and no ratio. A correction evaluated on its
// own where its interpolant did not settle takes half its part's share.
inline constexpr double kRingPartShare = 1.0 / 5;
inline constexpr double kInnerPartShare = 4.0 / 5;
inline constexpr double kDirectCorrectionShare = kRingPartShare / 2;
static_assert(2 * kRingPartShare < kAverageShare);
static_assert(kInnerPartShare < 1.0);
// The interpolants' nodes, of the whole rtol: their errors reach an
// interpolant multiplied by at most the Lebesgue constant, below 4 up to the
// last degree, which keeps them within an eighth of the smallest part's
// share; the interpolant's error estimate counts them so.
inline constexpr double kNodeShare = 1.0 / 32;
static_assert(4 * kNodeShare <= kRingPartShare);

// The average of a layer of a stack from an interpolant in the angle: its
// error estimate within half of rtol, the nodes' errors as they reach it
// within a quarter of that.
inline constexpr double kLayerInterpolantShare = 1.0 / 2;
static_assert(4 * kNodeShare <= kLayerInterpolantShare / 4);

// The average of a layer of a stack is the quotient of its integral and its
// area: the integral to a quarter, with this least share where the rounding
// takes most of it, the area to a sixteenth of the integral's share, and the
// rounding floor of the path lengths the rest.
inline constexpr double kLayerIntegralShare = 1.0 / 4;
inline constexpr double kLeastLayerIntegralShare = 1.0 / 16;
inline constexpr double kLayerAreaShare = 1.0 / 16;
static_assert(kLayerIntegralShare * (1.0 + kLayerAreaShare) <= 1.0);

}  // namespace integrals

#endif  // INTEGRALS_RULES_ERROR_BUDGET_H_
