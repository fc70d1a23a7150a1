// Gauss-Legendre rules on [-1, 1]: exact for polynomials of degree 2n - 1,
// and exponentially convergent for integrands analytic around the interval.
#ifndef INTEGRALS_RULES_GAUSS_LEGENDRE_H_
#define INTEGRALS_RULES_GAUSS_LEGENDRE_H_

#include <vector>

namespace integrals {

struct GaussNode {
  double x = 0.0;
  double weight = 0.0;
};

// The n-point rule, ascending in x; computed once per n and kept.
const std::vector<GaussNode>& gauss_legendre(int n);

}  // namespace integrals

#endif  // INTEGRALS_RULES_GAUSS_LEGENDRE_H_
