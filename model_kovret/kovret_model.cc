#include "model_kovret/kovret_model.h"

#include <cassert>
#include <cmath>
#include <cstdint>

#include "numeric/checked_math.h"
#include "numeric/fp_environment.h"
#include "recio/termination.h"

namespace model_kovret {

using driver::CaseState;
using numeric::checked_exp;
using numeric::checked_sqrt;
using numeric::divide;
using numeric::to_single;

const char* KovretModel::refusal(const CaseState& c) const {
  // The summation reads bins 1..N1 and the tabulation writes bins 1..N2.
  if (c.N1 > kBins) {
    return "R1 too large for kovret: more than 20 bins in the inner disc";
  }
  if (c.N2 > kBins) {
    return "R2 too small for kovret: more than 20 bins in the outer disc";
  }
  return nullptr;
}

void KovretModel::evaluate_angle(CaseState& c, int I) {
  // The driver refuses such a case before its angle loop; checking again
  // keeps any other caller inside the tables as well.
  if (const char* reason = refusal(c)) recio::fail_case(reason);
  assert(I >= 1 && I <= driver::kMaxAngles);
  tabulate(c, c.TH[I - 1]);
  c.DEN[I - 1] = sum(c);
}

// Every value below is the one a plain evaluation forms in its place,
// bit for bit: loop invariants are formed once, a direction whose slot was
// met before in this angle reuses the sines of that slot (direction_slots.h),
// and a sine whose argument was met before is remembered (sine_memo.h). The
// failing operations keep their order: a sine that is skipped already
// succeeded with the same argument, and sin(TH) is taken at the first
// direction, just where the plain evaluation first needs it.
void KovretModel::tabulate(const CaseState& c, float TH) {
  const double R1SQ{c.R1SQ};
  const double R2SQ = R1SQ * double{c.RR2};  // R1SQ·RR2, the same every root
  const double PHI_offset = double{TH} - double{c.PI} * 0.5;
  const double TH2 = double{TH} * 2.0;
  double sin_TH = 0.0;
  for (std::int32_t IR = 1; IR <= c.N2; ++IR) {
    const auto bin = static_cast<std::size_t>(IR - 1);
    const float RB =
        to_single(divide((double(IR) - 0.5) * double{c.R1}, double(c.N1)));
    tables_.RB[bin] = RB;
    const float RQ = to_single(divide(double{c.R1}, double{RB}));
    const double RBSQ{to_single(double{RB} * double{RB})};
    const std::int32_t NPHI = 3 * IR;
    const auto& slots = kDirectionSlots.of[bin];
    float* const PHI = tables_.PHI[bin].data();
    float* const PO = tables_.PO[bin].data();
    float* const PX = tables_.PX[bin].data();
    float* const PA = tables_.PA[bin].data();
    float* const PB = tables_.PB[bin].data();
    for (std::int32_t J = 1; J <= NPHI; ++J) {
      const auto j = static_cast<std::size_t>(J - 1);
      const DirectionSlot where = slots[j];
      DirectionSines& d = sines_[where.slot];
      if (where.first) {
        PHI[j] = d.PHI = to_single(
            (double(J) - 0.5) * double{c.PI} / double(NPHI) + PHI_offset);
        // Each square is the unrounded sine times its stored value.
        double s = sine_.sin(double{d.PHI});
        const float S1 = to_single(s);
        d.abs_S1 = std::fabs(S1);
        d.S1SQ = double{to_single(s * double{S1})};
        s = sine_.sin(double{d.PHI} - TH2);
        const float S2 = to_single(s);
        d.abs_S2 = std::fabs(S2);
        d.S2SQ = double{to_single(s * double{S2})};
      } else {
        PHI[j] = d.PHI;
      }

      // A bin reaching past the outer circle fails here.
      const double root1 = checked_sqrt(R2SQ - RBSQ * d.S1SQ);
      const double root2 = checked_sqrt(R2SQ - RBSQ * d.S2SQ);
      PO[j] = to_single(root1 + root2);

      if (where.first) {
        const double sin_PHI_TH = sine_.sin(double{d.PHI} - double{TH});
        if (where.slot == 0) sin_TH = sine_.sin(double{TH});
        d.sines_of_PX = sin_PHI_TH * sin_TH;
      }
      PX[j] = to_single(d.sines_of_PX * double{RB} * 2.0);

      // |S| - RQ < 0.0 in double: the difference of two singles has the
      // sign of their comparison.
      PA[j] =
          d.abs_S1 < RQ ? to_single(checked_sqrt(R1SQ - RBSQ * d.S1SQ)) : 0.0f;
      PB[j] =
          d.abs_S2 < RQ
              ? to_single(double{PA[j]} + checked_sqrt(R1SQ - RBSQ * d.S2SQ))
              : 0.0f;
    }
  }
}

float KovretModel::sum(const CaseState& c) const {
  // Bins above the last tabulated one hold zeros: each of their directions
  // adds exactly W·exp(0).
  const double STS{c.STS};
  const double STC{c.STC};
  float SUM = 0.0f;
  for (std::int32_t IR = 1; IR <= c.N1; ++IR) {
    const auto bin = static_cast<std::size_t>(IR - 1);
    const std::int32_t NPHI = 3 * IR;
    const double W{to_single((1.0 - 1.0 / (double(IR) * 2.0)) * double{c.CW})};
    for (std::int32_t J = 0; J < NPHI; ++J) {
      const auto direction = static_cast<std::size_t>(J);
      const double PO{tables_.PO[bin][direction]};
      const double PX{tables_.PX[bin][direction]};
      const double PB{tables_.PB[bin][direction]};
      const double E = -((PB - PX) * STS) - (PO - PB) * STC;
      // SUM is rounded after every term, so the order of the terms counts.
      SUM = to_single(checked_exp(E) * W + double{SUM});
    }
  }
  return SUM;
}

}  // namespace model_kovret
