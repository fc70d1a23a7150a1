#include "model_kovren/attenuation_sums.h"

#include <algorithm>
#include <initializer_list>

#include "model_kovren/arithmetic.h"
#include "model_kovren/row_sums.h"
#include "model_kovren/step_checks.h"
#include "numeric/checked_math.h"
#include "numeric/fp_environment.h"

namespace model_kovren {

using numeric::to_single;

std::int32_t round_half_up(double x, float& stored) {
  stored = to_single(x);
  std::int32_t t = numeric::integer_part(x);
  if ((double{stored} - static_cast<double>(t)) - 0.5 >= 0.0) t = add32(t, 1);
  return t;
}

namespace {

// The rows first..last, cut to the table.
Rows cut_to_table(std::int32_t first, std::int32_t last) {
  return Rows{std::max<std::int32_t>(first, 1),
              std::min<std::int32_t>(last, kDirections)};
}

// Row limit ((angle)*NPHI)/PI, rounded half up through an unnamed store.
std::int32_t row_limit(double angle, std::int32_t NPHI, double PI) {
  float stored;
  return round_half_up(angle * static_cast<double>(NPHI) / PI, stored);
}

// Whether the sums of the unchecked rows met no failure (row_sums.h).
bool settled(std::initializer_list<float> sums) {
  std::uint32_t off = 0;
  for (float S : sums) off |= off_bits(S);
  return off == 0;
}

// Sums bin IR, each operation in its plain order. The weight, the arc sine and
// the row limits are checked where they stand; the factors and their sums go by
// `RowSums` (row_sums.h). With the unchecked rows, the sums are tested
// before each checked operation that follows them, so that no failure of
// the plain order is passed over: the result is false as soon as one is
// off, and the caller then sums the angle again, checked.
template <typename RowSums>
bool sum_bin(const driver::CaseState& c, double TH, int IR, const PathTables& t,
             AttenuationSums& s) {
  const double PI = double{c.PI};
  // The weight depends on the bin number only; the sums stay unnormalised
  // since only NUM/DEN is used.
  s.W = to_single(numeric::divide(
      (1.0 - 1.0 / (static_cast<double>(IR) * 2.0)) * double{c.CW},
      double{c.RR2} - 1.0));
  s.NPHI = kDirections;
  s.ALF = to_single(numeric::checked_asin(numeric::divide(
      double{c.R1}, double{t.RB[static_cast<unsigned>(IR - 1)]})));
  const double ALF = double{s.ALF};
  s.J1 = row_limit(PI * 0.5 + ALF - TH, s.NPHI, PI);
  BinRows& rows = s.rows[static_cast<unsigned>(IR - 1)];
  rows = BinRows{.J1 = s.J1};

  const BinFactors bin{t.PL.bin(IR), double{c.STS}, double{c.STC}, double{s.W}};
  RowSums::add_whole_paths(bin, cut_to_table(add32(s.J1, 1), s.NPHI), s.SUM1);
  if (!settled({s.SUM1})) return false;
  // IR counts from 1 at the inner circle; it is compared with K0 as it is.
  if (s.K0 < t.NR && IR > s.K0) {
    s.J3 = row_limit(PI * 0.5 + -ALF - TH, s.NPHI, PI);
    rows.J3 = s.J3;
    rows.scheme_B = true;
    RowSums::add_whole_paths(bin, cut_to_table(1, s.J3), s.SUM6);
    RowSums::add_chords(bin, t.PA.bin(IR), cut_to_table(add32(s.J3, 1), s.J1),
                        s.SUM7, s.SUM8);
    return settled({s.SUM6, s.SUM7, s.SUM8});
  }
  s.J2 = row_limit(ALF - PI * 0.5 + TH, s.NPHI, PI);
  rows.J2 = s.J2;
  RowSums::add_chords(bin, t.PB.bin(IR), cut_to_table(1, s.J2), s.SUM4, s.SUM5);
  RowSums::add_chords(bin, t.PA.bin(IR), cut_to_table(add32(s.J2, 1), s.J1),
                      s.SUM2, s.SUM3);
  return settled({s.SUM2, s.SUM3, s.SUM4, s.SUM5});
}

// Bins 2..NR from zero sums (bin 1 is tabulated but never summed). Returns
// false when the unchecked rows stopped at a sum that is off.
template <typename RowSums>
bool sum_bins(const driver::CaseState& c, double TH, const PathTables& t,
              AttenuationSums& s) {
  s.SUM1 = s.SUM2 = s.SUM3 = s.SUM4 = 0.0f;
  s.SUM5 = s.SUM6 = s.SUM7 = s.SUM8 = 0.0f;
  for (int IR = 2; IR <= t.NR; ++IR) {
    if (!sum_bin<RowSums>(c, TH, IR, t, s)) return false;
  }
  return true;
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
  const double TH = double{c.TH[i]};
  s.K0 = round_half_up(
      numeric::divide(static_cast<double>(c.N1), numeric::checked_cos(TH)),
      s.XK);
  // The sums without checks on the way; when one is off, the same steps
  // again, checked, end the run at the first failing operation.
  if (!sum_bins<UncheckedRows>(c, TH, t, s)) [[unlikely]] {
    sum_bins<CheckedRows>(c, TH, t, s);
  }
  c.DEN[i] = to_single(double{s.SUM4} + double{s.SUM2} + double{s.SUM1} +
                       double{s.SUM7} + double{s.SUM6});
  c.NUM[i] = to_single(double{s.SUM5} + double{s.SUM3} + double{s.SUM1} +
                       double{s.SUM8} + double{s.SUM6});
}

}  // namespace model_kovren
