#include "model_kovren/path_tables.h"

#include <cmath>

#include "model_kovren/arithmetic.h"
#include "recio/checked_math.h"
#include "recio/fp_environment.h"

namespace model_kovren {

using recio::checked_sin;
using recio::checked_sqrt;
using recio::to_single;

namespace {

// The tables of direction t.J in bin t.IR.
void tabulate_direction(const driver::CaseState& c, double TH, PathTables& t) {
  const int J = t.J;
  const int IR = t.IR;
  const double PI = wide(c.PI);
  const double R1SQ = wide(c.R1SQ);
  const double RR2 = wide(c.RR2);
  const double RB = wide(t.RB[static_cast<unsigned>(IR - 1)]);
  const double RBSQ = wide(t.RBSQ);
  const double RQ = wide(t.RQ);

  t.PHI(J, IR) =
      to_single((static_cast<double>(J) - 0.5) * PI / 90.0 + (TH - PI * 0.5));
  const double PHI = wide(t.PHI(J, IR));
  // Each square is the sine before rounding times the stored sine.
  const double s1 = checked_sin(PHI);
  t.S1 = to_single(s1);
  t.S1SQ = to_single(s1 * wide(t.S1));
  const double s2 = checked_sin(PHI - TH * 2.0);
  t.S2 = to_single(s2);
  t.S2SQ = to_single(s2 * wide(t.S2));
  const double S1SQ = wide(t.S1SQ);
  const double S2SQ = wide(t.S2SQ);

  // R1SQ*RR2 stands for R2 squared. The root of the second line is taken
  // first, so that a bin past the outer circle fails there.
  const double root2 = checked_sqrt(R1SQ * RR2 - RBSQ * S2SQ);
  const double root1 = checked_sqrt(R1SQ * RR2 - RBSQ * S1SQ);
  t.PO(J, IR) = to_single(root2 + root1);
  const double sin_bisector = checked_sin(PHI - TH);
  const double sin_TH = checked_sin(TH);
  t.PX(J, IR) = to_single(sin_bisector * sin_TH * RB * 2.0);
  t.PL(J, IR) = to_single(wide(t.PO(J, IR)) - wide(t.PX(J, IR)));

  // Strict tests: a line that only touches the inner circle cuts no chord.
  if (std::fabs(wide(t.S1)) - RQ < 0.0) {
    t.PA(J, IR) = to_single(checked_sqrt(R1SQ - RBSQ * S1SQ));
  } else {
    t.PA(J, IR) = 0.0f;
  }
  if (std::fabs(wide(t.S2)) - RQ < 0.0) {
    const double chord2 = checked_sqrt(R1SQ - RBSQ * S2SQ);
    t.PB(J, IR) = to_single(wide(t.PA(J, IR)) + chord2);
  } else {
    t.PB(J, IR) = 0.0f;
  }
}

}  // namespace

std::int32_t bin_count(const driver::CaseState& c) {
  return subtract32(c.N2, c.N1);
}

void build_path_tables(const driver::CaseState& c, float TH, PathTables& t) {
  t.NR = bin_count(c);
  assert(t.NR <= kMaxBins);
  const double R1 = wide(c.R1);
  for (t.IR = 1; t.IR <= t.NR; ++t.IR) {
    float& RB = t.RB[static_cast<unsigned>(t.IR - 1)];
    // The bin width is R1/N1, not DELTA.
    RB = to_single(recio::divide(
        (static_cast<double>(add32(t.IR, c.N1)) - 0.5) * R1, c.N1));
    t.RQ = to_single(recio::divide(R1, wide(RB)));
    t.RBSQ = to_single(wide(RB) * wide(RB));
    for (t.J = 1; t.J <= kDirections; ++t.J) {
      tabulate_direction(c, wide(TH), t);
    }
  }
}

}  // namespace model_kovren
