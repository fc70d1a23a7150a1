/*
 * Tests the tanh-sinh rule by mapping each node onto [lo, hi] from its nearer end. The tests check
 * level-8 sums on smooth and end-singular integrands to 1e-14 relative, and that level 6 holds
 * every node of level 4 and stays inside its interval.
 */
#include "integrals/rules/tanh_sinh.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "gtest/gtest.h"

namespace integrals {
namespace {

double integrate(const std::function<double(double)>& f, double lo, double hi,
                 int level) {
  double sum = 0.0;
  for (const TanhSinhNode& n : tanh_sinh_rule(level)) {
    sum += n.weight * f(tanh_sinh_point(n, lo, hi));
  }
  // The weights are those on [-1, 1], so half the interval's length rescales the sum, e.g. 2 for
  // [5, 9].
  return sum * 0.5 * (hi - lo);
}

TEST(TanhSinh, ConvergesOnEndPointSingularities) {
  const double pi = std::numbers::pi;
  const struct {
    const char* name;
    std::function<double(double)> f;
    double lo, hi, exact;
  } rows[] = {
      {"exp", [](double x) { return std::exp(x); }, 0, 1, std::exp(1.0) - 1},
      {"half circle", [](double x) { return std::sqrt(1 - x * x); }, -1, 1,
       pi / 2},
      // Nodes near the lower end keep their full relative precision.
      {"x^-1/4", [](double x) { return std::pow(x, -0.25); }, 0, 1, 4.0 / 3},
      {"log", [](double x) { return std::log(x); }, 0, 1, -1.0},
      {"sqrt on a shifted interval",
       [](double x) { return std::sqrt(x - 5.0); }, 5, 9, 16.0 / 3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NEAR(integrate(row.f, row.lo, row.hi, 8), row.exact,
                1e-14 * std::fabs(row.exact));
  }
}

TEST(TanhSinh, NodesStayInsideTheIntervalAndNestEveryOtherLevel) {
  const std::vector<TanhSinhNode> coarse = tanh_sinh_rule(4);
  const std::vector<TanhSinhNode> fine = tanh_sinh_rule(6);
  // Level 4 has h = 0.25 and j = -14..14, 29 nodes; level 6 has h = 0.125 and j = -28..28, 57
  // nodes, so fine[2i] lands on coarse[i]'s t.
  ASSERT_EQ(fine.size(), 2 * coarse.size() - 1);
  for (std::size_t i = 0; i < coarse.size(); ++i) {
    EXPECT_EQ(coarse[i].from_end, fine[2 * i].from_end);
  }
  for (const TanhSinhNode& n : fine) {
    const double x = tanh_sinh_point(n, 2.0, 3.0);
    EXPECT_GE(x, 2.0);
    EXPECT_LE(x, 3.0);
    EXPECT_GT(n.from_end, 0.0);
  }
}

}  // namespace
}  // namespace integrals
