#include "integrals/rules/graded_cuts.h"

#include <algorithm>
#include <cmath>

namespace integrals {

namespace {

constexpr int kMostCuts = 40;

// The number of cuts toward an end of an interval of length len.
int cuts_toward(double len, double room) {
  int n = 0;
  while (n < kMostCuts && std::ldexp(len, -2 * n) > kEndPieceRooms * room) ++n;
  return n;
}

}  // namespace

std::vector<double> graded_cuts(double lo, double hi, double room_lo,
                                double room_hi) {
  const double len = hi - lo;
  const int cuts_lo = cuts_toward(len, room_lo);
  const int cuts_hi = cuts_toward(len, room_hi);
  std::vector<double> ends = {lo};
  // The first cut from each end lies a quarter of the length from it: the
  // ends come in order.
  for (int i = cuts_lo; i >= 1; --i) {
    ends.push_back(lo + std::ldexp(len, -2 * i));
  }
  for (int i = 1; i <= cuts_hi; ++i) {
    ends.push_back(hi - std::ldexp(len, -2 * i));
  }
  ends.push_back(hi);
  // A cut closer to its end than the end's rounding falls on the end.
  ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
  return ends;
}

}  // namespace integrals
