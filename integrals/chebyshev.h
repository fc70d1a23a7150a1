// Polynomial interpolation at the Chebyshev-Lobatto points of [-1, 1],
// t_j = cos(pi j / n), j = 0 .. n. The points of degree n are among those of
// degree 2n (t_j = t'_2j), so doubling the degree keeps every value.
#ifndef INTEGRALS_CHEBYSHEV_H_
#define INTEGRALS_CHEBYSHEV_H_

#include <span>
#include <vector>

namespace integrals {

double lobatto_point(int n, int j);

// The points t_0 .. t_n of degree n, made once for each degree and thread.
const std::vector<double>& lobatto_points(int n);

// The interpolant of values[j] at t_j (n = values.size() - 1 >= 1), at t, by
// the barycentric formula, which is stable at every t in [-1, 1].
double lobatto_interpolate(std::span<const double> values, double t);

// The sum of the moduli of the interpolant's Chebyshev coefficients of degree
// 3n/4 and above. For a function analytic near [-1, 1] they fall
// geometrically, so twice this bounds the interpolant's own error (that of
// the degree 3n/4 truncation, far above that of degree n).
double chebyshev_tail(std::span<const double> values);

// A bound of the Lebesgue constant of the points: errors of at most e in the
// values move the interpolant by at most e times this.
double lebesgue_bound(int n);

}  // namespace integrals

#endif  // INTEGRALS_CHEBYSHEV_H_
