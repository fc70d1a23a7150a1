// A computed integral or average with an estimate of its absolute error.
#ifndef INTEGRALS_ESTIMATE_H_
#define INTEGRALS_ESTIMATE_H_

#include <cmath>

namespace integrals {

struct Estimate {
  double value = 0.0;
  double error = 0.0;  // absolute, >= 0

  double relative_error() const {
    return error == 0.0 ? 0.0 : error / std::fabs(value);
  }
  bool within(double rtol) const { return error <= rtol * std::fabs(value); }
};

// The averages over the inner disc and over the ring at one angle.
struct RegionAverages {
  Estimate inner_both;
  Estimate inner_only;
  Estimate ring_both;
  Estimate ring_only;
};

}  // namespace integrals

#endif  // INTEGRALS_ESTIMATE_H_
