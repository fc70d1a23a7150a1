#include "model_kovren/path_tables.h"

#include <cmath>

#include "model_kovren/arithmetic.h"
#include "model_kovren/step_checks.h"
#include "numeric/checked_math.h"
#include "numeric/fp_environment.h"

namespace model_kovren {

using numeric::to_single;

namespace {

// PHI(J, IR) does not depend on the bin, so neither do the sines built on
// it: they are computed once per angle, and every bin reads them back.
struct Directions {
  std::array<float, kDirections> PHI;
  // The stored singles S1SQ and S2SQ, widened.
  std::array<double, kDirections> S1SQ, S2SQ;
  // |S1| and |S2|.
  std::array<float, kDirections> abs_S1, abs_S2;
  // sin(PHI - TH)*sin(TH): the first two factors of PX.
  std::array<double, kDirections> sines_PX;
};

// The order of the failures is kept although the sines of all directions
// come right after the radius of bin 1, before its first square root. A
// sine fails only for an argument of 2^63 or more. Below |TH| = 2^61 no
// argument reaches that (PHI(J) lies within 1.6 of TH). From 2^61 up, the
// float PHI(J) is TH itself for every J, so all directions have the same
// arguments, and either sin(PHI(1)), the first sine in any order, fails or
// none does. The stores of PHI and of the sines cannot overflow, so all
// values of PHI may come before the first sine.
template <typename Steps>
void direction_sines(const driver::CaseState& c, double TH, Directions& d) {
  const double PI = double{c.PI};
  for (int J = 1; J <= kDirections; ++J) {
    d.PHI[static_cast<unsigned>(J - 1)] = Steps::store(
        (static_cast<double>(J) - 0.5) * PI / 90.0 + (TH - PI * 0.5));
  }
  double sin_TH = 0.0;
  for (unsigned j = 0; j < kDirections; ++j) {
    const double PHI = double{d.PHI[j]};
    // Each square is the sine before rounding times the stored sine.
    const double s1 = Steps::sin(PHI);
    const float S1 = Steps::store(s1);
    d.abs_S1[j] = std::fabs(S1);
    d.S1SQ[j] = double{Steps::store(s1 * double{S1})};
    const double s2 = Steps::sin(PHI - TH * 2.0);
    const float S2 = Steps::store(s2);
    d.abs_S2[j] = std::fabs(S2);
    d.S2SQ[j] = double{Steps::store(s2 * double{S2})};
    const double sin_bisector = Steps::sin(PHI - TH);
    if (j == 0) sin_TH = Steps::sin(TH);
    d.sines_PX[j] = sin_bisector * sin_TH;
  }
}

// Below |TH| = 2^61 no sine and no store of the directions can fail (see
// above), so none is checked.
void directions(const driver::CaseState& c, double TH, Directions& d) {
  if (std::fabs(TH) < 0x1p61) {
    direction_sines<UncheckedSteps>(c, TH, d);
  } else {
    direction_sines<CheckedSteps>(c, TH, d);
  }
}

// The values of one bin that every direction reads, as stored.
struct Bin {
  int IR;
  double RB;
  float RQ;
  double RBSQ;
};

// Stores RB(IR), then RQ and RBSQ. The bin width is R1/N1, not DELTA.
Bin bin_radius(const driver::CaseState& c, int IR, PathTables& t) {
  const double R1 = double{c.R1};
  float& RB = t.RB[static_cast<unsigned>(IR - 1)];
  RB = to_single(
      numeric::divide((static_cast<double>(add32(IR, c.N1)) - 0.5) * R1, c.N1));
  const float RQ = to_single(numeric::divide(R1, double{RB}));
  const float RBSQ = to_single(double{RB} * double{RB});
  return Bin{IR, double{RB}, RQ, double{RBSQ}};
}

// The directions of one bin, each step in its order, checked or unchecked
// (step_checks.h). Returns whether every stored PL, PA and PB is finite
// (false, rarely, when they are).
//
// Unchecked, a failing root leaves NaN and a failing store an infinity, in
// PO, PX or PL, PA or PB. PO and PX enter PL (NaN or infinite whenever
// either is), and PA enters PB only where the second line meets the inner
// circle, so PL, PA and PB tell whether any step of the bin failed; and so
// does their sum (a test only, never stored), which is NaN or infinite
// whenever one of them is. The sum can also overflow with all three finite:
// the bin is then tabulated again, checked, to the same values.
template <typename Steps>
bool tabulate_bin(const driver::CaseState& c, const Bin& b, const Directions& d,
                  PathTables& t) {
  const int IR = b.IR;
  const double RB = b.RB, RBSQ = b.RBSQ;
  const float RQ = b.RQ;
  const double R1SQ = double{c.R1SQ};
  // R1SQ*RR2 stands for R2 squared. Each root forms the product anew, and
  // the product of the same two operands is the same double every time.
  const double R2SQ = double{c.R1SQ} * double{c.RR2};
  std::uint32_t off = 0;
  for (int J = 1; J <= kDirections; ++J) {
    const auto j = static_cast<unsigned>(J - 1);
    t.PHI(J, IR) = d.PHI[j];
    // The root of the second line comes first.
    const double root2 = Steps::sqrt(R2SQ - RBSQ * d.S2SQ[j]);
    const double root1 = Steps::sqrt(R2SQ - RBSQ * d.S1SQ[j]);
    const float PO = Steps::store(root2 + root1);
    t.PO(J, IR) = PO;
    const float PX = Steps::store(d.sines_PX[j] * RB * 2.0);
    t.PX(J, IR) = PX;
    const float PL = Steps::store(double{PO} - double{PX});
    t.PL(J, IR) = PL;
    // Strict tests: a line that only touches the inner circle cuts no chord.
    // |S| - RQ < 0, formed in double from the stored singles, is |S| < RQ:
    // the difference is correctly rounded, so it has the sign of the exact
    // difference and is zero only when the two are equal.
    const float PA = Steps::where(
        d.abs_S1[j] < RQ, [&] { return Steps::sqrt(R1SQ - RBSQ * d.S1SQ[j]); });
    t.PA(J, IR) = PA;
    const float PB = Steps::where(d.abs_S2[j] < RQ, [&] {
      return double{PA} + Steps::sqrt(R1SQ - RBSQ * d.S2SQ[j]);
    });
    t.PB(J, IR) = PB;
    off |= off_bits(PL + PA + PB);
  }
  return off == 0;
}

// Tabulates a bin without checks on the way; when anything is off, the same
// steps again, checked, end the run at the first failing operation.
void tabulate(const driver::CaseState& c, const Bin& b, const Directions& d,
              PathTables& t) {
  if (!tabulate_bin<UncheckedSteps>(c, b, d, t)) [[unlikely]] {
    tabulate_bin<CheckedSteps>(c, b, d, t);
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
  directions(c, double{TH}, d);
  tabulate(c, first, d, t);
  for (int IR = 2; IR <= t.NR; ++IR) tabulate(c, bin_radius(c, IR, t), d, t);
}

}  // namespace model_kovren
