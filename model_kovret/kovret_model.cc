#include "model_kovret/kovret_model.h"

#include <cassert>
#include <cmath>
#include <cstdint>

#include "recio/checked_math.h"
#include "recio/fp_environment.h"
#include "recio/termination.h"

namespace model_kovret {

using driver::CaseState;
using recio::checked_exp;
using recio::checked_sin;
using recio::checked_sqrt;
using recio::divide;
using recio::to_single;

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

void KovretModel::tabulate(const CaseState& c, float TH) {
  for (std::int32_t IR = 1; IR <= c.N2; ++IR) {
    float& RB = tables_.RB[IR - 1];
    RB = to_single(divide((double(IR) - 0.5) * double{c.R1}, double(c.N1)));
    const float RQ = to_single(divide(double{c.R1}, double{RB}));
    const float RBSQ = to_single(double{RB} * double{RB});
    const std::int32_t NPHI = 3 * IR;
    for (std::int32_t J = 1; J <= NPHI; ++J) {
      float& PHI = tables_.PHI[IR - 1][J - 1];
      PHI = to_single((double(J) - 0.5) * double{c.PI} / double(NPHI) +
                      (double{TH} - double{c.PI} * 0.5));

      // Each square is the unrounded sine times its stored value.
      double s = checked_sin(double{PHI});
      const float S1 = to_single(s);
      const float S1SQ = to_single(s * double{S1});
      s = checked_sin(double{PHI} - double{TH} * 2.0);
      const float S2 = to_single(s);
      const float S2SQ = to_single(s * double{S2});

      // R1SQ·RR2 stands for R2 squared; it is formed anew for each root.
      // A bin reaching past the outer circle fails here.
      const double root1 = checked_sqrt(double{c.R1SQ} * double{c.RR2} -
                                        double{RBSQ} * double{S1SQ});
      const double root2 = checked_sqrt(double{c.R1SQ} * double{c.RR2} -
                                        double{RBSQ} * double{S2SQ});
      tables_.PO[IR - 1][J - 1] = to_single(root1 + root2);

      const double sin_PHI_TH = checked_sin(double{PHI} - double{TH});
      const double sin_TH = checked_sin(double{TH});
      tables_.PX[IR - 1][J - 1] =
          to_single(sin_PHI_TH * sin_TH * double{RB} * 2.0);

      float& PA = tables_.PA[IR - 1][J - 1];
      PA = double{std::fabs(S1)} - double{RQ} < 0.0
               ? to_single(checked_sqrt(double{c.R1SQ} -
                                        double{RBSQ} * double{S1SQ}))
               : 0.0f;
      tables_.PB[IR - 1][J - 1] =
          double{std::fabs(S2)} - double{RQ} < 0.0
              ? to_single(double{PA} + checked_sqrt(double{c.R1SQ} -
                                                    double{RBSQ} * double{S2SQ}))
              : 0.0f;
    }
  }
}

float KovretModel::sum(const CaseState& c) const {
  // Bins above the last tabulated one hold zeros: each of their directions
  // adds exactly W·exp(0).
  float SUM = 0.0f;
  for (std::int32_t IR = 1; IR <= c.N1; ++IR) {
    const std::int32_t NPHI = 3 * IR;
    const float W = to_single((1.0 - 1.0 / (double(IR) * 2.0)) * double{c.CW});
    for (std::int32_t J = 1; J <= NPHI; ++J) {
      const double PO{tables_.PO[IR - 1][J - 1]};
      const double PX{tables_.PX[IR - 1][J - 1]};
      const double PB{tables_.PB[IR - 1][J - 1]};
      const double E = -((PB - PX) * double{c.STS}) - (PO - PB) * double{c.STC};
      // SUM is rounded after every term, so the order of the terms counts.
      SUM = to_single(checked_exp(E) * double{W} + double{SUM});
    }
  }
  return SUM;
}

}  // namespace model_kovret
