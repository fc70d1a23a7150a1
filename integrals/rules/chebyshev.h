// Polynomial interpolation at the Chebyshev-Lobatto points of [-1, 1],
// t_j = cos(pi j / n), j = 0 .. n. The points of degree n are among those of
// degree 2n (t_j = t'_2j), so doubling the degree keeps every value.
#ifndef INTEGRALS_RULES_CHEBYSHEV_H_
#define INTEGRALS_RULES_CHEBYSHEV_H_

#include <span>
#include <vector>

namespace integrals {

double lobatto_point(int n, int j);

// The points t_0 .. t_n of degree n, made once for each degree and thread.
const std::vector<double>& lobatto_points(int n);

// The interpolant of values[j] at t_j (n = values.size() - 1 >= 1), at t, by
// the barycentric formula, which is stable at every t in [-1, 1].
double lobatto_interpolate(std::span<const double> values, double t);

// The coefficients a_k of the interpolant sum a_k T_k(t), k = 0 .. n, of
// values[j] at t_j (n = values.size() - 1 >= 1).
std::vector<double> chebyshev_coefficients(std::span<const double> values);

// An estimate of the largest error of the interpolant on [-1, 1] from its
// Chebyshev coefficients a_k, k = 0 .. n (n >= 4). The interpolant's error
// is at most twice the sum of the moduli of the coefficients beyond n (each
// folds back onto one below n at the points). Those are taken as the
// continuation of the last ones at the rate q per degree at which the last
// quarter falls below the quarter before, times 4: decays slower than
// geometric (a power of the distance to an end) fall off their fit by less
// than that up to degree 48, where q is still below 0.8. Where they fall
// more slowly, twice the sum of the moduli of the last quarter: the error
// of the truncation at degree 3n/4.
double interpolation_error(std::span<const double> values);

// A bound of the Lebesgue constant of the points: errors of at most e in the
// values move the interpolant by at most e times this.
double lebesgue_bound(int n);

}  // namespace integrals

#endif  // INTEGRALS_RULES_CHEBYSHEV_H_
