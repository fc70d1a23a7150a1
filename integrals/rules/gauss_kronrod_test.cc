/*
 * Checks gauss_kronrod(n) against the n-point Gauss rule and against QUADPACK's qk15 table. The
 * structure test needs 2n + 1 nodes, strictly ascending, inside the interval and with positive
 * weights. The odd-indexed nodes must carry the Gauss node and weight, and the even-indexed nodes
 * a Gauss weight of zero. Both weight sets are then summed over monomials to test their degrees of
 * exactness.
 */
#include "integrals/rules/gauss_kronrod.h"

#include <cmath>
#include <cstddef>

#include "gtest/gtest.h"
#include "integrals/rules/gauss_legendre.h"

namespace integrals {
namespace {

TEST(GaussKronrod, ExtendsTheGaussRuleAndIntegratesPolynomialsUpTo3NPlus1) {
  for (int n : {1, 4, 7, 13, 20, 40}) {
    SCOPED_TRACE(n);
    const std::vector<KronrodNode>& rule = gauss_kronrod(n);
    const std::vector<GaussNode>& gauss = gauss_legendre(n);
    ASSERT_EQ(rule.size(), static_cast<std::size_t>(2 * n + 1));
    // The Gauss nodes with their weights at every other node, the new ones
    // between them and the ends.
    for (std::size_t i = 0; i < rule.size(); ++i) {
      if (i % 2) {
        EXPECT_NEAR(rule[i].x, gauss[i / 2].x, 1e-15);
        EXPECT_NEAR(rule[i].gauss_weight, gauss[i / 2].weight, 1e-15);
      } else {
        EXPECT_EQ(rule[i].gauss_weight, 0.0);
      }
      EXPECT_GT(rule[i].weight, 0.0);
      if (i > 0) {
        EXPECT_LT(rule[i - 1].x, rule[i].x);
      }
    }
    EXPECT_GT(rule.front().x, -1.0);
    for (int degree = 0; degree <= 3 * n + 1; ++degree) {
      double sum = 0.0, gauss_sum = 0.0;
      for (const KronrodNode& k : rule) {
        sum += k.weight * std::pow(k.x, degree);
        gauss_sum += k.gauss_weight * std::pow(k.x, degree);
      }
      // The integral of x^d over [-1, 1]: 0 for odd d, 2 / (d + 1) for even d, e.g. 2 / 3 at d =
      // 2.
      const double exact = degree % 2 ? 0.0 : 2.0 / (degree + 1);
      EXPECT_NEAR(sum, exact, 1e-14) << "degree " << degree;
      // The embedded n-point Gauss weights are exact only through degree 2n - 1; for n = 4 they
      // are checked through 7, the extension through 13.
      if (degree < 2 * n) {
        EXPECT_NEAR(gauss_sum, exact, 1e-14);
      }
    }
  }
}

// The 15-point extension of the 7-point rule as published in the tables of
// quadrature libraries (QUADPACK's qk15).
TEST(GaussKronrod, MatchesThePublishedFifteenPointRule) {
  const double x[] = {
      0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
      0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
      0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
      0.207784955007898467600689403773245, 0.0};
  const double w[] = {
      0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
      0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
      0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
      0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
  const std::vector<KronrodNode>& rule = gauss_kronrod(7);
  // The table lists the upper half descending to the middle node 0, and the rule ascends, so
  // rule[14 - i] meets x[i] and rule[i] its mirror. The weights are symmetric, so w[i] is compared
  // at rule[i].
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_NEAR(rule[14 - i].x, x[i], 2e-16);
    EXPECT_NEAR(rule[i].x, -x[i], 2e-16);
    EXPECT_NEAR(rule[i].weight, w[i], 2e-16);
  }
}

}  // namespace
}  // namespace integrals
