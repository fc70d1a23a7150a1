// The Kronrod extension of the n-point Gauss-Legendre rule on [-1, 1]: the
// n Gauss nodes and n + 1 more, the zeros of the Stieltjes polynomial,
// exact for polynomials of degree 3n + 1. One pass over its 2n + 1 nodes
// gives the Gauss rule's estimate and a far better one: their difference
// measures the Gauss rule's error, and so bounds the extension's.
#ifndef INTEGRALS_RULES_GAUSS_KRONROD_H_
#define INTEGRALS_RULES_GAUSS_KRONROD_H_

#include <vector>

namespace integrals {

struct KronrodNode {
  double x = 0.0;
  double weight = 0.0;        // of the extension
  double gauss_weight = 0.0;  // of the Gauss rule; 0 at the nodes it adds
};

// The extension of the n-point rule, ascending in x; computed once per n
// and kept.
const std::vector<KronrodNode>& gauss_kronrod(int n);

}  // namespace integrals

#endif  // INTEGRALS_RULES_GAUSS_KRONROD_H_
