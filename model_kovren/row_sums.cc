#include "model_kovren/row_sums.h"

#include "model_kovren/step_checks.h"
#include "numeric/checked_math.h"
#include "numeric/fp_environment.h"

namespace model_kovren {

namespace {

// The exponents of the factors, each formed in double in the order written.
// E0: the whole path in the ring.
double whole_path_exponent(float PL, double STC) { return -(double{PL} * STC); }

// EA or EB: the path without the chords P in the ring.
double ring_exponent(float PL, float P, double STC) {
  return -((double{PL} - double{P} * 2.0) * STC);
}

// EAS or EBS: the same path, its chords attenuating by STS.
double inner_exponent(double ring, float P, double STS) {
  return ring - double{P} * STS * 2.0;
}

// Where the inner exponent is the ring exponent itself (a line that misses
// the inner circle has P = +0, and a chord too short to change the sum
// leaves it), its exponential is the same double: taken once. Equal
// exponents are the same double, or zeros of two signs, both giving 1.
bool same_exponent(double inner, double ring) { return inner == ring; }

}  // namespace

void CheckedRows::add_whole_paths(const BinFactors& b, Rows rows, float& S) {
  for (std::int32_t J = rows.first; J <= rows.last; ++J) {
    const double E0 = numeric::checked_exp(
        whole_path_exponent(b.PL[static_cast<unsigned>(J - 1)], b.STC));
    S = numeric::to_single(E0 * b.W + double{S});
  }
}

void CheckedRows::add_chords(const BinFactors& b,
                             const std::array<float, kDirections>& P, Rows rows,
                             float& S_ring, float& S_inner) {
  for (std::int32_t J = rows.first; J <= rows.last; ++J) {
    const auto j = static_cast<unsigned>(J - 1);
    const double ring = ring_exponent(b.PL[j], P[j], b.STC);
    const double E_ring = numeric::checked_exp(ring);
    S_ring = numeric::to_single(E_ring * b.W + double{S_ring});
    const double inner = inner_exponent(ring, P[j], b.STS);
    const double E_inner =
        same_exponent(inner, ring) ? E_ring : numeric::checked_exp(inner);
    S_inner = numeric::to_single(E_inner * b.W + double{S_inner});
  }
}

// The passes work on the rows first..last as k = 0..n-1: row J is
// k = J - first. Each factor F is multiplied by W as soon as it is formed:
// S = F*W + S takes the product first, so the sum pass adds the same
// double. The sum pass is one chain through S, three instructions a row;
// unrolled, the loop's own count and branch no longer double that.

void UncheckedRows::add_whole_paths(const BinFactors& b, Rows rows, float& S) {
  if (rows.first > rows.last) return;
  const float* PL = &b.PL[static_cast<unsigned>(rows.first - 1)];
  const auto n = static_cast<unsigned>(rows.last - rows.first + 1);
  std::array<double, kDirections> exponent, E0_W;
  for (unsigned k = 0; k < n; ++k) {
    exponent[k] = whole_path_exponent(PL[k], b.STC);
  }
  for (unsigned k = 0; k < n; ++k) {
    E0_W[k] = UncheckedSteps::exp(exponent[k]) * b.W;
  }
  float sum = S;
#pragma GCC unroll 4
  for (unsigned k = 0; k < n; ++k) {
    sum = UncheckedSteps::store(E0_W[k] + double{sum});
  }
  S = sum;
}

void UncheckedRows::add_chords(const BinFactors& b,
                               const std::array<float, kDirections>& P,
                               Rows rows, float& S_ring, float& S_inner) {
  if (rows.first > rows.last) return;
  const float* PL = &b.PL[static_cast<unsigned>(rows.first - 1)];
  const float* P_rows = &P[static_cast<unsigned>(rows.first - 1)];
  const auto n = static_cast<unsigned>(rows.last - rows.first + 1);
  std::array<double, kDirections> ring, inner, E_ring_W, E_inner_W;
  for (unsigned k = 0; k < n; ++k) {
    ring[k] = ring_exponent(PL[k], P_rows[k], b.STC);
    inner[k] = inner_exponent(ring[k], P_rows[k], b.STS);
  }
  for (unsigned k = 0; k < n; ++k) {
    E_ring_W[k] = UncheckedSteps::exp(ring[k]) * b.W;
  }
  for (unsigned k = 0; k < n; ++k) {
    E_inner_W[k] = same_exponent(inner[k], ring[k])
                       ? E_ring_W[k]
                       : UncheckedSteps::exp(inner[k]) * b.W;
  }
  float sum_ring = S_ring, sum_inner = S_inner;
#pragma GCC unroll 2
  for (unsigned k = 0; k < n; ++k) {
    sum_ring = UncheckedSteps::store(E_ring_W[k] + double{sum_ring});
    sum_inner = UncheckedSteps::store(E_inner_W[k] + double{sum_inner});
  }
  S_ring = sum_ring;
  S_inner = sum_inner;
}

}  // namespace model_kovren
