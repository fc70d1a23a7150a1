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

// PHI(J, IR) does not depend on the bin, so neither do the sines built on
// it: they are computed once per angle, and every bin reads them back.
//
// The order of the failures is kept although the sines of all directions
// come right after the radius of bin 1, before its first square root. A
// sine fails only for an argument of 2^63 or more. Below |TH| = 2^61 no
// argument reaches that (PHI(J) lies within 1.6 of TH). From 2^61 up, the
// float PHI(J) is TH itself for every J, so all directions have the same
// arguments, and either sin(PHI(1)), the first sine in any order, fails or
// none does. The stores of PHI and of the sines cannot overflow.
struct Directions {
  std::array<float, kDirections> PHI;
  // The stored singles S1, S1SQ, S2 and S2SQ, widened.
  std::array<double, kDirections> S1, S1SQ, S2, S2SQ;
  // sin(PHI - TH)*sin(TH): the first two factors of PX.
  std::array<double, kDirections> sines_PX;
};

void direction_sines(const driver::CaseState& c, double TH, Directions& d) {
  const double PI = wide(c.PI);
  double sin_TH = 0.0;
  for (int J = 1; J <= kDirections; ++J) {
    const auto j = static_cast<unsigned>(J - 1);
    const float PHI =
        to_single((static_cast<double>(J) - 0.5) * PI / 90.0 + (TH - PI * 0.5));
    d.PHI[j] = PHI;
    // Each square is the sine before rounding times the stored sine.
    const double s1 = checked_sin(wide(PHI));
    const float S1 = to_single(s1);
    d.S1[j] = wide(S1);
    d.S1SQ[j] = wide(to_single(s1 * wide(S1)));
    const double s2 = checked_sin(wide(PHI) - TH * 2.0);
    const float S2 = to_single(s2);
    d.S2[j] = wide(S2);
    d.S2SQ[j] = wide(to_single(s2 * wide(S2)));
    const double sin_bisector = checked_sin(wide(PHI) - TH);
    if (J == 1) sin_TH = checked_sin(TH);
    d.sines_PX[j] = sin_bisector * sin_TH;
  }
}

// The values of one bin that every direction reads, as stored.
struct Bin {
  int IR;
  double RB, RQ, RBSQ;
};

// Stores RB(IR), then RQ and RBSQ. The bin width is R1/N1, not DELTA.
Bin bin_radius(const driver::CaseState& c, int IR, PathTables& t) {
  const double R1 = wide(c.R1);
  float& RB = t.RB[static_cast<unsigned>(IR - 1)];
  RB = to_single(
      recio::divide((static_cast<double>(add32(IR, c.N1)) - 0.5) * R1, c.N1));
  const float RQ = to_single(recio::divide(R1, wide(RB)));
  const float RBSQ = to_single(wide(RB) * wide(RB));
  return Bin{IR, wide(RB), wide(RQ), wide(RBSQ)};
}

// The directions of one bin, each step in its order.
void tabulate_bin(const driver::CaseState& c, const Bin& b, const Directions& d,
                  PathTables& t) {
  const int IR = b.IR;
  const double RB = b.RB, RQ = b.RQ, RBSQ = b.RBSQ;
  const double R1SQ = wide(c.R1SQ);
  // R1SQ*RR2 stands for R2 squared. Each root forms the product anew, and
  // the product of the same two operands is the same double every time.
  const double R2SQ = wide(c.R1SQ) * wide(c.RR2);
  for (int J = 1; J <= kDirections; ++J) {
    const auto j = static_cast<unsigned>(J - 1);
    t.PHI(J, IR) = d.PHI[j];
    // The root of the second line comes first.
    const double root2 = checked_sqrt(R2SQ - RBSQ * d.S2SQ[j]);
    const double root1 = checked_sqrt(R2SQ - RBSQ * d.S1SQ[j]);
    const float PO = to_single(root2 + root1);
    t.PO(J, IR) = PO;
    const float PX = to_single(d.sines_PX[j] * RB * 2.0);
    t.PX(J, IR) = PX;
    t.PL(J, IR) = to_single(wide(PO) - wide(PX));
    // Strict tests: a line that only touches the inner circle cuts no chord.
    float PA = 0.0f;
    if (std::fabs(d.S1[j]) - RQ < 0.0) {
      PA = to_single(checked_sqrt(R1SQ - RBSQ * d.S1SQ[j]));
    }
    t.PA(J, IR) = PA;
    float PB = 0.0f;
    if (std::fabs(d.S2[j]) - RQ < 0.0) {
      PB = to_single(wide(PA) + checked_sqrt(R1SQ - RBSQ * d.S2SQ[j]));
    }
    t.PB(J, IR) = PB;
  }
}

}  // namespace

std::int32_t bin_count(const driver::CaseState& c) {
  return subtract32(c.N2, c.N1);
}

void build_path_tables(const driver::CaseState& c, float TH, PathTables& t) {
  t.NR = bin_count(c);
  assert(t.NR <= kMaxBins);
  if (t.NR < 1) return;
  Directions d;
  const Bin first = bin_radius(c, 1, t);
  direction_sines(c, wide(TH), d);
  tabulate_bin(c, first, d, t);
  for (int IR = 2; IR <= t.NR; ++IR)
    tabulate_bin(c, bin_radius(c, IR, t), d, t);
}

}  // namespace model_kovren
