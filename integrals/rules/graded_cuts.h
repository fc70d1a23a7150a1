// Cuts of an interval toward an end next to which a singular point lies
// close beyond it: a rule or an interpolant on the whole interval converges
// as slowly as that point is close to it in units of its length, while on
// pieces at len 4^-i from the end, the piece next to it no longer than a few
// times the point's distance, each converges as if the point were far.
#ifndef INTEGRALS_RULES_GRADED_CUTS_H_
#define INTEGRALS_RULES_GRADED_CUTS_H_

#include <vector>

namespace integrals {

// A singular point further than this many lengths of a piece beyond its end
// leaves a rule on the piece converging as fast as if there were none.
inline constexpr double kFarBeyond = 4.0;

// The ends of the pieces of [lo, hi], ascending from lo to hi: cut at
// (hi - lo) 4^-i from lo, i = 1, 2, .. (at most 40 cuts), until the piece
// next to lo is no longer than kFarBeyond times room_lo, the distance of the
// singular point before lo, and the same toward hi (kSmooth, end_map.h: no
// point, no cut). A cut that rounds to its end is left out.
std::vector<double> graded_cuts(double lo, double hi, double room_lo,
                                double room_hi);

}  // namespace integrals

#endif  // INTEGRALS_RULES_GRADED_CUTS_H_
