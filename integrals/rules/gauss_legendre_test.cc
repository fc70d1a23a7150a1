/*
 * Checks that gauss_legendre(n) gives n ascending nodes whose weighted sums of x^degree match the
 * exact integral over [-1, 1] for every degree tried up to 2n - 1.
 */
#include "integrals/rules/gauss_legendre.h"

#include <cmath>

#include "gtest/gtest.h"

namespace integrals {
namespace {

TEST(GaussLegendre, IntegratesPolynomialsUpToDegreeTwoNMinusOne) {
  for (int n : {1, 2, 5, 8, 27, 90}) {
    SCOPED_TRACE(n);
    const std::vector<GaussNode>& rule = gauss_legendre(n);
    ASSERT_EQ(rule.size(), static_cast<std::size_t>(n));
    for (int degree = 0; degree <= 2 * n - 1; degree += (n > 5 ? 7 : 1)) {
      double sum = 0.0;
      for (const GaussNode& g : rule) sum += g.weight * std::pow(g.x, degree);
      // Odd powers cancel over [-1, 1]; an even power d integrates to 2 / (d + 1), e.g. 2/3 for d
      // = 2.
      const double exact = degree % 2 ? 0.0 : 2.0 / (degree + 1);
      EXPECT_NEAR(sum, exact, 1e-14) << "degree " << degree;
    }
    for (std::size_t i = 1; i < rule.size(); ++i) {
      EXPECT_LT(rule[i - 1].x, rule[i].x);
    }
  }
}

}  // namespace
}  // namespace integrals
