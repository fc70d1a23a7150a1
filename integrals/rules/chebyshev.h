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

// The Lagrange basis of the points of degree n at t, l_j(t), in the
// barycentric form (lambda_j / (t - t_j)) / sum_k lambda_k / (t - t_k),
// which is stable at every t in [-1, 1]: made once at each t, it serves the
// values and the errors of several parts at the same points.
class LobattoBasis {
 public:
  explicit LobattoBasis(int n);

  // Moves the basis to t.
  void at(double t);

  // The interpolant of values[j] at t_j (n + 1 of them) at t.
  double interpolate(std::span<const double> values) const;

  // The most by which errors of at most errors[j] in the values move the
  // interpolant at t: sum_j errors[j] |l_j(t)|. Where the errors follow the
  // size of the values, the nodes near t carry most of it, far below the
  // largest error times the Lebesgue constant max_t sum_j |l_j(t)|, which
  // is below (2 / pi) ln(n + 1) + 1 (below 4 up to degree 96).
  double carried_error(std::span<const double> errors) const;

 private:
  const std::vector<double>& points_;
  std::vector<double> terms_;  // lambda_j / (t - t_j)
  double sum_ = 0.0;           // of the terms
  int node_ = -1;              // the j with t_j = t, if any
};

// The interpolant of values[j] at t_j (n = values.size() - 1 >= 1) at t.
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

// The same from the interpolant's coefficients, chebyshev_coefficients of
// the values, where they are at hand.
double coefficients_error(std::span<const double> coefficients);

}  // namespace integrals

#endif  // INTEGRALS_RULES_CHEBYSHEV_H_
