// The tanh-sinh (double exponential) rule on an interval: its nodes crowd
// toward both ends so fast that integrands with square-root or logarithmic
// end-point behaviour still converge exponentially in the number of nodes.
#ifndef INTEGRALS_RULES_TANH_SINH_H_
#define INTEGRALS_RULES_TANH_SINH_H_

#include <vector>

namespace integrals {

// One node of the rule on [-1, 1]: its distance from the nearer end (given
// directly, because 1 - |x| loses every digit near the ends), which end that
// is, and its weight.
struct TanhSinhNode {
  double from_end = 0.0;  // 1 - |x| > 0
  bool upper = false;     // x > 0
  double weight = 0.0;
};

// The rule with step 2^(-level/2) in the tanh-sinh variable: each level has
// about 1.4 times the nodes of the one before, two levels on it nests with
// twice the nodes. Truncated where the
// nodes come within 1e-22 of the ends: what lies beyond is below any
// double-precision contribution for integrands that are bounded, or grow
// no faster than |x - end|^(-1/4).
std::vector<TanhSinhNode> tanh_sinh_rule(int level);

// A node mapped onto [lo, hi], computed from the nearer end.
inline double tanh_sinh_point(const TanhSinhNode& n, double lo, double hi) {
  const double half = 0.5 * (hi - lo);
  return n.upper ? hi - half * n.from_end : lo + half * n.from_end;
}

// A node mapped onto [lo, hi] as the end nearer to it and its offset from
// there, for integrands that need the distance to the end exactly.
struct TanhSinhOffset {
  double end = 0.0;
  double offset = 0.0;
  double value() const { return end + offset; }
};

inline TanhSinhOffset tanh_sinh_offset(const TanhSinhNode& n, double lo,
                                       double hi) {
  const double d = 0.5 * (hi - lo) * n.from_end;
  return n.upper ? TanhSinhOffset{hi, -d} : TanhSinhOffset{lo, d};
}

}  // namespace integrals

#endif  // INTEGRALS_RULES_TANH_SINH_H_
