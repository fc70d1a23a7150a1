// The data of the converged averages: the geometry, the averages at one
// angle, and the failure to reach the requested accuracy.
#ifndef INTEGRALS_ROUTES_AVERAGES_H_
#define INTEGRALS_ROUTES_AVERAGES_H_

#include <stdexcept>
#include <string>

namespace integrals {

struct Geometry {
  double r1 = 0.0;   // inner radius, > 0
  double r2 = 0.0;   // outer radius, >= r1
  double sts = 0.0;  // attenuation coefficient of the inner disc, >= 0
  double stc = 0.0;  // attenuation coefficient of the ring, >= 0
};

// The averages at one angle. With r2 == r1 there is no ring: ring_both,
// ring_only and kovren are NaN.
struct Averages {
  double inner_both = 0.0;  // p in the inner disc, both media attenuate
  double inner_only = 0.0;  // p in the inner disc, the ring does not
  double ring_both = 0.0;   // p in the ring, both media attenuate
  double ring_only = 0.0;   // p in the ring, the inner disc does not
  double kovret = 0.0;      // 1 / inner_both
  double kovren = 0.0;      // ring_both / ring_only
  double error = 0.0;       // the largest estimated relative error of the six
};

// Thrown when the work limit is reached before the requested accuracy, or
// the request lies where no rule reaches.
class NotConverged : public std::runtime_error {
 public:
  // The best relative error reached at the angle is above rtol; `part`
  // names the part of the values that missed it, if not all.
  NotConverged(double angle_deg, double reached, double rtol,
               const std::string& part = "");
  // Out of reach at the angle for the reason `why`.
  NotConverged(double angle_deg, const std::string& why);
  double angle_deg() const { return angle_deg_; }
  double reached() const { return reached_; }

 private:
  double angle_deg_;
  double reached_;
};

}  // namespace integrals

#endif  // INTEGRALS_ROUTES_AVERAGES_H_
