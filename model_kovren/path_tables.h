// The path-length tables of one grid angle: for every radius bin of the ring
// and 90 directions, the length of the broken path inside the outer circle
// and the half-chords that its two lines cut from the inner circle.
//
// A path comes in along a first line (angle PHI to the radius of the point
// in the middle of the bin), turns there by the grid angle 2*TH and goes out
// along a second line (angle PHI - 2*TH). A line at angle psi through a point
// at distance RB from the centre meets a circle of radius R at distances
// sqrt(R^2 - RB^2 sin^2 psi) -+ RB cos psi; the tables combine these.
#ifndef MODEL_KOVREN_PATH_TABLES_H_
#define MODEL_KOVREN_PATH_TABLES_H_

#include <array>
#include <cassert>
#include <cstdint>

#include "driver/case_state.h"

namespace model_kovren {

inline constexpr int kMaxBins = 12;     // room in the tables
inline constexpr int kDirections = 90;  // rows of the tables

// A table indexed from 1 by the direction J (1..90) and the bin IR (1..12).
// The directions of one bin lie next to each other, as the loops walk them.
class Table {
 public:
  float& operator()(int J, int IR) {
    assert(J >= 1 && J <= kDirections && IR >= 1 && IR <= kMaxBins);
    return cells_[static_cast<unsigned>(IR - 1)][static_cast<unsigned>(J - 1)];
  }
  float operator()(int J, int IR) const {
    assert(J >= 1 && J <= kDirections && IR >= 1 && IR <= kMaxBins);
    return cells_[static_cast<unsigned>(IR - 1)][static_cast<unsigned>(J - 1)];
  }
  // The 90 directions of bin IR, J = 1 first.
  const std::array<float, kDirections>& bin(int IR) const {
    assert(IR >= 1 && IR <= kMaxBins);
    return cells_[static_cast<unsigned>(IR - 1)];
  }

 private:
  std::array<std::array<float, kDirections>, kMaxBins> cells_{};
};

// Program-lifetime storage of the tables: zero at start, overwritten bin by
// bin for each evaluated angle. Bins above NR keep what an earlier case left.
// The values of the current bin and direction (RQ, RBSQ, the sines S1, S2
// and their squares) live only while their bin or direction is tabulated.
struct PathTables {
  std::int32_t NR = 0;               // number of bins, N2 - N1
  std::array<float, kMaxBins> RB{};  // RB(IR) is RB[IR - 1]
  Table PHI;  // angle between the first line and the radius
  Table PO;   // the two outer-circle terms
  Table PX;   // cross term 2*RB*sin(PHI - TH)*sin(TH)
  Table PL;   // PO - PX: the broken path inside the outer circle
  Table PA;   // half-chord of the first line in the inner circle, or 0
  Table PB;   // PA plus the half-chord of the second line, or 0
};

// N2 - N1 in 32-bit arithmetic: the number of bins a case asks for.
std::int32_t bin_count(const driver::CaseState& c);

// Builds the tables of every bin 1..NR for the half-angle TH, bin by bin
// and direction by direction. NR must not exceed kMaxBins. A negative
// square-root argument (a bin reaching past the outer circle) ends the run
// with the sqrt DOMAIN failure at that operation.
void build_path_tables(const driver::CaseState& c, float TH, PathTables& t);

}  // namespace model_kovren

#endif  // MODEL_KOVREN_PATH_TABLES_H_
