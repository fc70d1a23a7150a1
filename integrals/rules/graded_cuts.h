// Cuts of an interval toward an end next to which a singular point lies
// close beyond it: a rule or an interpolant on the whole interval converges
// as slowly as that point is close to it in units of its length, while on
// pieces at len 4^-i from the end, the piece next to it no longer than a few
// times the point's distance, each converges at a rate that no longer
// depends on how close the point is.
#ifndef INTEGRALS_RULES_GRADED_CUTS_H_
#define INTEGRALS_RULES_GRADED_CUTS_H_

#include <vector>

namespace integrals {

// The longest piece next to an end, in distances of the point beyond it:
// the point then lies at least a quarter of the piece's length away, and
// each piece further in at least its own length.
inline constexpr double kEndPieceRooms = 4.0;

// The ends of the pieces of [lo, hi], ascending from lo to hi: cut at
// (hi - lo) 4^-i from lo, i = 1, 2, .. (at most 40 cuts), until the piece
// next to lo is no longer than kEndPieceRooms times room_lo, the distance
// of the singular point before lo, and the same toward hi (kSmooth,
// end_map.h: no point, no cut). A cut that rounds to its end is left out.
std::vector<double> graded_cuts(double lo, double hi, double room_lo,
                                double room_hi);

}  // namespace integrals

#endif  // INTEGRALS_RULES_GRADED_CUTS_H_
