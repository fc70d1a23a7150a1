// The weighted sums of the factors of a range of rows of one bin, in two
// orders that leave the same bits.
//
// CheckedRows: the plain order, row by row, each exponential and each sum
// checked where it stands, so that the first failing operation ends the run.
//
// UncheckedRows: without checks, in straight passes over the rows:
// the exponents, then the exponentials, then the sums. Every exponent and
// every sum is formed from the same operands by the same operations as in
// the plain order, so the values are the same. A failing exponential is
// +inf and a failing store an infinity or NaN; a sum that is once either
// stays so (S = F*W + S: inf + -inf and inf*0 are NaN), so the caller sees
// any failure in the sums it reads afterwards, and then reruns the checked
// rows.
#ifndef MODEL_KOVREN_ROW_SUMS_H_
#define MODEL_KOVREN_ROW_SUMS_H_

#include <array>
#include <cstdint>

#include "model_kovren/path_tables.h"

namespace model_kovren {

// One bin's rows of the tables and the coefficients of its factors.
struct BinFactors {
  const std::array<float, kDirections>& PL;
  double STS, STC, W;
};

// The rows J = first..last of a bin, already cut to 1..90 (first > last:
// none).
struct Rows {
  std::int32_t first, last;
};

struct CheckedRows {
  // Adds E0 of each row to S.
  static void add_whole_paths(const BinFactors& b, Rows rows, float& S);
  // Adds, row by row, EA or EB (chords P = PA or PB) to S_ring and then
  // EAS or EBS to S_inner.
  static void add_chords(const BinFactors& b,
                         const std::array<float, kDirections>& P, Rows rows,
                         float& S_ring, float& S_inner);
};

struct UncheckedRows {
  static void add_whole_paths(const BinFactors& b, Rows rows, float& S);
  static void add_chords(const BinFactors& b,
                         const std::array<float, kDirections>& P, Rows rows,
                         float& S_ring, float& S_inner);
};

}  // namespace model_kovren

#endif  // MODEL_KOVREN_ROW_SUMS_H_
