// Converged averages of the transmission of broken paths in the plane
// geometry of two concentric circles: an inner disc of radius r1 with
// attenuation coefficient sts inside an outer circle of radius r2 >= r1, the
// ring between them with coefficient stc. A path comes in along a straight
// line from the outer circle to a point p and leaves from p along a second
// line, turned by the angle psi, to the outer circle; with p uniform over a
// region, the averaged transmission is a function of psi alone.
#ifndef INTEGRALS_TRANSMISSION_H_
#define INTEGRALS_TRANSMISSION_H_

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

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

inline constexpr double kDefaultRtol = 1e-9;
inline constexpr double kMinRtol = 1e-13;
inline constexpr double kMaxRtol = 1e-2;
inline constexpr std::size_t kMaxAngles = 1000000;

// The checks of the arguments, shared by every front end so that each words
// a refusal the same way: an empty string when the arguments are usable,
// otherwise one line saying what is wrong (no program name, no newline).
std::string geometry_problem(const Geometry& g);
std::string rtol_problem(double rtol);
std::string angles_problem(std::span<const double> angles_deg);

// Thrown when the work limit is reached before the requested accuracy.
class NotConverged : public std::runtime_error {
 public:
  NotConverged(double angle_deg, double reached);
  double angle_deg() const { return angle_deg_; }
  double reached() const { return reached_; }

 private:
  double angle_deg_;
  double reached_;
};

// The averages at each angle (degrees, any real), each to the relative
// accuracy `rtol`. The arguments must pass the checks above
// (std::invalid_argument otherwise). `threads` == 0 uses every core; the
// values do not depend on the number of threads.
std::vector<Averages> transmission(const Geometry& g,
                                   std::span<const double> angles_deg,
                                   double rtol = kDefaultRtol,
                                   unsigned threads = 0);

}  // namespace integrals

#endif  // INTEGRALS_TRANSMISSION_H_
