#include "integrals/rules/gauss_kronrod.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "integrals/rules/gauss_legendre.h"
#include "integrals/rules/kept_rule.h"

namespace integrals {

namespace {

// The rule is made once, in extended precision, so that its nodes and
// weights come out exact to double rounding.
using Wide = long double;
using Matrix = std::vector<std::vector<Wide>>;

// P_0(x) .. P_m(x) by the three-term recurrence.
void legendre_values(int m, Wide x, std::vector<Wide>& p) {
  p.assign(static_cast<std::size_t>(m) + 1, 0.0L);
  p[0] = 1.0L;
  if (m > 0) p[1] = x;
  for (std::size_t k = 2; k <= static_cast<std::size_t>(m); ++k) {
    const Wide kk = static_cast<Wide>(k);
    p[k] = ((2 * kk - 1) * x * p[k - 1] - (kk - 1) * p[k - 2]) / kk;
  }
}

// P_k'(x) from P_k and P_(k-1), inside (-1, 1).
Wide legendre_slope(const std::vector<Wide>& p, std::size_t k, Wide x) {
  if (k == 0) return 0.0L;
  return static_cast<Wide>(k) * (x * p[k] - p[k - 1]) / (x * x - 1.0L);
}

// The Gauss-Legendre nodes of P_m in extended precision, by Newton's method
// from the double rule's nodes, with their weights.
std::vector<std::pair<Wide, Wide>> wide_gauss(int m) {
  std::vector<std::pair<Wide, Wide>> out;
  std::vector<Wide> p;
  for (const GaussNode& g : gauss_legendre(m)) {
    Wide x = g.x;
    for (int i = 0; i < 3; ++i) {
      legendre_values(m, x, p);
      x -= p.back() / legendre_slope(p, p.size() - 1, x);
    }
    legendre_values(m, x, p);
    const Wide slope = legendre_slope(p, p.size() - 1, x);
    out.emplace_back(x, 2.0L / ((1.0L - x * x) * slope * slope));
  }
  return out;
}

// Solves a x = b by elimination with partial pivoting.
std::vector<Wide> solve(Matrix a, std::vector<Wide> b) {
  const std::size_t n = b.size();
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < n; ++r) {
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    }
    std::swap(a[c], a[pivot]);
    std::swap(b[c], b[pivot]);
    for (std::size_t r = c + 1; r < n; ++r) {
      const Wide f = a[r][c] / a[c][c];
      for (std::size_t k = c; k < n; ++k) a[r][k] -= f * a[c][k];
      b[r] -= f * b[c];
    }
  }
  std::vector<Wide> x(n);
  for (std::size_t r = n; r-- > 0;) {
    Wide s = b[r];
    for (std::size_t k = r + 1; k < n; ++k) s -= a[r][k] * x[k];
    x[r] = s / a[r][r];
  }
  return x;
}

// The Stieltjes polynomial E = sum_k c_k P_k, c_(n+1) = 1 and the other
// c_k of the parity of n + 1, orthogonal to every polynomial of degree n or
// less under the weight P_n: by parity only the odd P_j, j <= n, need
// testing, as many as there are c_k to find. The products are integrated
// exactly by a Gauss rule of degree 3n + 1 or more.
struct Stieltjes {
  std::vector<Wide> c;  // of P_0 .. P_(n+1)

  // E(x) and E'(x).
  Wide value(Wide x, Wide* slope) const {
    std::vector<Wide> p;
    legendre_values(static_cast<int>(c.size()) - 1, x, p);
    Wide e = 0.0L;
    *slope = 0.0L;
    for (std::size_t k = 0; k < c.size(); ++k) {
      e += c[k] * p[k];
      *slope += c[k] * legendre_slope(p, k, x);
    }
    return e;
  }
};

Stieltjes stieltjes(int n) {
  const auto top = static_cast<std::size_t>(n) + 1;
  std::vector<std::size_t> k;
  for (std::size_t j = top % 2; j < top; j += 2) k.push_back(j);
  const std::size_t q = k.size();
  Matrix a(q, std::vector<Wide>(q, 0.0L));
  std::vector<Wide> b(q, 0.0L);
  std::vector<Wide> p;
  for (const auto& [x, w] : wide_gauss((3 * n + 4) / 2 + 1)) {
    legendre_values(n + 1, x, p);
    for (std::size_t r = 0; r < q; ++r) {
      const Wide base = w * p[top - 1] * p[2 * r + 1];
      for (std::size_t i = 0; i < q; ++i) a[r][i] += base * p[k[i]];
      b[r] -= base * p[top];
    }
  }
  const std::vector<Wide> found = solve(std::move(a), std::move(b));
  Stieltjes e;
  e.c.assign(top + 1, 0.0L);
  e.c[top] = 1.0L;
  for (std::size_t i = 0; i < q; ++i) e.c[k[i]] = found[i];
  return e;
}

// The zero of E between lo and hi, where it changes sign, by Newton's
// method kept inside the bracket by bisection. Once a step is below 1e-12
// one more leaves the zero exact to rounding, in whatever precision the
// machine gives long double: the convergence is quadratic. The zeros lie
// about evenly in the angle arccos x, and so does the first guess.
Wide zero_between(const Stieltjes& e, Wide lo, Wide hi) {
  Wide slope;
  const bool lo_negative = e.value(lo, &slope) < 0.0L;
  Wide x = std::cos((std::acos(lo) + std::acos(hi)) / 2);
  bool last = false;
  for (int i = 0; i < 200 && !last; ++i) {
    const Wide f = e.value(x, &slope);
    if ((f < 0.0L) == lo_negative) {
      lo = x;
    } else {
      hi = x;
    }
    const Wide step = f / slope;
    last = std::fabs(step) < 1e-12L;
    x -= step;
    if (!last && !(x > lo && x < hi)) x = (lo + hi) / 2;
  }
  if (!last) return x;
  Wide slope_at;
  return x - e.value(x, &slope_at) / slope_at;
}

// The Stieltjes zeros interlace the Gauss nodes, one in each gap between
// them and the ends; the weights make the rule exact for P_0 .. P_2n.
std::vector<KronrodNode> compute_rule(int n) {
  const std::vector<std::pair<Wide, Wide>> gauss = wide_gauss(n);
  const Stieltjes e = stieltjes(n);
  std::vector<Wide> x;
  Wide lo = -1.0L;
  for (const auto& [g, w] : gauss) {
    x.push_back(zero_between(e, lo, g));
    x.push_back(g);
    lo = g;
  }
  x.push_back(zero_between(e, lo, 1.0L));
  const std::size_t m = x.size();
  Matrix v(m, std::vector<Wide>(m));
  std::vector<Wide> p;
  for (std::size_t i = 0; i < m; ++i) {
    legendre_values(static_cast<int>(m) - 1, x[i], p);
    for (std::size_t j = 0; j < m; ++j) v[j][i] = p[j];
  }
  std::vector<Wide> moments(m, 0.0L);
  moments[0] = 2.0L;
  const std::vector<Wide> w = solve(std::move(v), std::move(moments));
  // The rule is symmetric: the upper half mirrors the lower, the middle
  // node is 0.
  std::vector<KronrodNode> rule(m);
  for (std::size_t i = 0; i < (m + 1) / 2; ++i) {
    const double gauss_weight =
        i % 2 ? static_cast<double>(gauss[i / 2].second) : 0.0;
    const double xi = 2 * i + 1 == m ? 0.0 : static_cast<double>(x[i]);
    rule[i] = {xi, static_cast<double>(w[i]), gauss_weight};
    rule[m - 1 - i] = {-xi, static_cast<double>(w[i]), gauss_weight};
  }
  return rule;
}

}  // namespace

const std::vector<KronrodNode>& gauss_kronrod(int n) {
  return kept_rule<compute_rule>(n);
}

}  // namespace integrals
