#include "model_kovren/attenuation_sums.h"

#include <algorithm>
#include <cmath>

#include "model_kovren/arithmetic.h"
#include "recio/checked_math.h"
#include "recio/fp_environment.h"

namespace model_kovren {

using recio::checked_exp;
using recio::to_single;

std::int32_t round_half_up(double x, float& stored) {
  stored = to_single(x);
  std::int32_t t = recio::integer_part(x);
  if ((wide(stored) - static_cast<double>(t)) - 0.5 >= 0.0) t = add32(t, 1);
  return t;
}

namespace {

// One bin's view of the tables and the coefficients.
struct Bin {
  const PathTables& t;
  int IR;
  double STS, STC, W;
  // Whether a zero chord leaves the exponent of the inner attenuation as it
  // is: (0*STS)*2.0 is a zero unless STS is not finite.
  bool zero_chord_is_zero;

  // Adds a factor to an accumulator: S = F*W + S from the unrounded F.
  void add(float& S, double F) const { S = to_single(F * W + wide(S)); }

  // The whole path in the ring: E0.
  void add_whole_path(int J, float& S) const {
    add(S, checked_exp(-(wide(t.PL(J, IR)) * STC)));
  }

  // The path without the chords P (PA or PB) in the ring: EA or EB into
  // S_ring, and with the chords attenuating by STS: EAS or EBS into S_inner.
  void add_chords(int J, float P_stored, float& S_ring, float& S_inner) const {
    const double P = wide(P_stored);
    const double ring = -((wide(t.PL(J, IR)) - P * 2.0) * STC);
    const double E_ring = checked_exp(ring);
    add(S_ring, E_ring);
    // A line that misses the inner circle has P = +0: the second exponent
    // is then the same double as the first, and so is its exponential.
    if (P_stored == 0.0f && zero_chord_is_zero) {
      add(S_inner, E_ring);
    } else {
      add(S_inner, checked_exp(ring - P * STS * 2.0));
    }
  }
};

// Calls row(J) for the rows first..last, ascending, cut to the table.
template <typename Row>
void for_rows(std::int32_t first, std::int32_t last, Row row) {
  const std::int32_t from = std::max<std::int32_t>(first, 1);
  const std::int32_t to = std::min<std::int32_t>(last, kDirections);
  for (std::int32_t J = from; J <= to; ++J) row(J);
}

// Row limit ((angle)*NPHI)/PI, rounded half up through an unnamed store.
std::int32_t row_limit(double angle, std::int32_t NPHI, double PI) {
  float stored;
  return round_half_up(angle * static_cast<double>(NPHI) / PI, stored);
}

void sum_bin(const driver::CaseState& c, double TH, int IR, const PathTables& t,
             AttenuationSums& s) {
  const double PI = wide(c.PI);
  // The weight depends on the bin number only; the sums stay unnormalised
  // since only NUM/DEN is used.
  s.W = to_single(
      recio::divide((1.0 - 1.0 / (static_cast<double>(IR) * 2.0)) * wide(c.CW),
                    wide(c.RR2) - 1.0));
  s.NPHI = 90;
  s.ALF = to_single(recio::checked_asin(
      recio::divide(wide(c.R1), wide(t.RB[static_cast<unsigned>(IR - 1)]))));
  const double ALF = wide(s.ALF);
  s.J1 = row_limit(PI * 0.5 + ALF - TH, s.NPHI, PI);
  BinRows& rows = s.rows[static_cast<unsigned>(IR - 1)];
  rows = BinRows{.J1 = s.J1};

  const Bin bin{t,           IR,        wide(c.STS),
                wide(c.STC), wide(s.W), std::isfinite(c.STS)};
  for_rows(add32(s.J1, 1), s.NPHI,
           [&](int J) { bin.add_whole_path(J, s.SUM1); });
  // IR counts from 1 at the inner circle; it is compared with K0 as it is.
  if (s.K0 < t.NR && IR > s.K0) {
    s.J3 = row_limit(PI * 0.5 + -ALF - TH, s.NPHI, PI);
    rows.J3 = s.J3;
    rows.scheme_B = true;
    for_rows(1, s.J3, [&](int J) { bin.add_whole_path(J, s.SUM6); });
    for_rows(add32(s.J3, 1), s.J1,
             [&](int J) { bin.add_chords(J, t.PA(J, IR), s.SUM7, s.SUM8); });
  } else {
    s.J2 = row_limit(ALF - PI * 0.5 + TH, s.NPHI, PI);
    rows.J2 = s.J2;
    for_rows(1, s.J2,
             [&](int J) { bin.add_chords(J, t.PB(J, IR), s.SUM4, s.SUM5); });
    for_rows(add32(s.J2, 1), s.J1,
             [&](int J) { bin.add_chords(J, t.PA(J, IR), s.SUM2, s.SUM3); });
  }
}

}  // namespace

void sum_attenuation(driver::CaseState& c, int I, const PathTables& t,
                     AttenuationSums& s) {
  const auto i = static_cast<unsigned>(I - 1);
  if (c.STC == 0.0f) {
    c.NUM[i] = 1.0f;
    c.DEN[i] = 1.0f;
    return;
  }
  const double TH = wide(c.TH[i]);
  s.K0 = round_half_up(
      recio::divide(static_cast<double>(c.N1), recio::checked_cos(TH)), s.XK);
  s.SUM1 = s.SUM2 = s.SUM3 = s.SUM4 = 0.0f;
  s.SUM5 = s.SUM6 = s.SUM7 = s.SUM8 = 0.0f;
  // Bin 1 is tabulated but never summed.
  for (int IR = 2; IR <= t.NR; ++IR) sum_bin(c, TH, IR, t, s);
  c.DEN[i] = to_single(wide(s.SUM4) + wide(s.SUM2) + wide(s.SUM1) +
                       wide(s.SUM7) + wide(s.SUM6));
  c.NUM[i] = to_single(wide(s.SUM5) + wide(s.SUM3) + wide(s.SUM1) +
                       wide(s.SUM8) + wide(s.SUM6));
}

}  // namespace model_kovren
