#include "integrals/layer_angle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string>

#include "integrals/argument_checks.h"
#include "integrals/routes/angle.h"
#include "integrals/routes/averages.h"
#include "integrals/rules/error_budget.h"
#include "integrals/rules/underflow.h"
#include "integrals/stack/line_route.h"
#include "integrals/stack/polar_route.h"

namespace integrals {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kEps = std::numeric_limits<double>::epsilon();
// Where no rule reaches: the radii squared leave the range of double
// precision, a layer is thinner than the rounding of the positions of its
// circles resolves, the thin layer of a strong medium is below the
// resolution of the panels' grading.
constexpr double kSmallestRatio = 1e-100;
constexpr double kThinnest = 1e-12;
constexpr double kStrongest = 1e8;

// The stack in units of the outer radius, so that no length is squared out
// of the range of double precision: only the optical sizes mu R_N and the
// ratios of the radii enter. Mirrored for a path that turns clockwise: the
// band's reflection turns it counterclockwise.
Stack unit_stack(const StackRequest& r, bool mirrored) {
  Stack s;
  const double outer = r.layers.back().radius;
  const double stretch =
      1.0 / std::cos(r.elevation_deg * (std::numbers::pi / 180.0));
  for (const Layer& l : r.layers) {
    s.radius.push_back(l.radius / outer);
    s.mu_in.push_back(l.mu_in * outer);
    s.mu_out.push_back(l.mu_out * outer * stretch);
  }
  s.radius.back() = 1.0;
  s.band = {-1.0, 1.0};
  if (r.beam) {
    const double lo = (r.beam->centre - r.beam->width / 2) / outer;
    const double hi = (r.beam->centre + r.beam->width / 2) / outer;
    s.band = {std::max(lo, -1.0), std::min(hi, 1.0)};
  }
  if (mirrored) s.band = {-s.band.hi, -s.band.lo};
  return s;
}

// x to three digits, for a message.
std::string short_text(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3g", x);
  return buf;
}

// Why no rule reaches the stack, or an empty string.
std::string out_of_reach(const Stack& s) {
  if (s.radius.front() < kSmallestRatio) {
    return "the ratio of the innermost radius to the outer one, " +
           number_text(s.radius.front()) + ", is below " +
           number_text(kSmallestRatio);
  }
  for (std::size_t k = 1; k < s.layers(); ++k) {
    if (s.radius[k] - s.radius[k - 1] < kThinnest) {
      return "layer " + std::to_string(k + 1) + " is thinner than " +
             number_text(kThinnest) + " of the outer radius";
    }
  }
  if (s.strongest() > kStrongest) {
    return "a coefficient times the outer radius, " +
           short_text(s.strongest()) + ", is above " + number_text(kStrongest);
  }
  return "";
}

// A bound below the exponent of every path to a point of layer k: both its
// lines cross each layer outside k at least across its thickness.
double least_exponent(const Stack& s, std::size_t k) {
  double e = 0.0;
  for (std::size_t j = k + 1; j < s.layers(); ++j) {
    e += (s.mu_in[j] + s.mu_out[j]) * (s.radius[j] - s.radius[j - 1]);
  }
  return e;
}

// The relative rounding error of an average however fine the rule: path
// lengths are good to about epsilon times the radius, and the exponential
// turns an error d in the exponent into a relative error d.
double rounding_floor(const Stack& s) {
  double exponent = 0.0;
  for (std::size_t k = 0; k < s.layers(); ++k) {
    exponent += 2 * (s.mu_in[k] + s.mu_out[k]);
  }
  return 4 * kEps * (1.0 + exponent);
}

Estimate quotient(Estimate a, Estimate b) {
  const double q = a.value / b.value;
  return {q, std::fabs(q) *
                 (a.error / std::fabs(a.value) + b.error / std::fabs(b.value))};
}

}  // namespace

// The average of layer k at the angle: the line route, the polar route
// where that stops short; 0 exactly where every transmission lies below
// half the least subnormal double, so that the average rounds to 0.
Estimate layer_average(const Stack& s, std::size_t k, Angle a, double rtol,
                       double angle_deg) {
  const double least = least_exponent(s, k);
  if (least >= kVanishingExponent) return {0.0, 0.0};
  if (least > kLeastNormalExponent) {
    throw layer_out_of_reach(k, angle_deg,
                             "every path to it is attenuated by exp(-" +
                                 short_text(least) +
                                 ") at least, where double precision keeps "
                                 "too few digits");
  }
  const double floor = rounding_floor(s);
  // No rule gets below the rounding: spare the work of trying.
  if (!(floor < rtol)) {
    throw NotConverged(angle_deg, floor, rtol,
                       "layer " + std::to_string(k + 1));
  }
  // The integral's share of rtol, its area far finer (error_budget.h): the
  // quotient and its rounding stay within rtol.
  const double part_rtol = std::max(rtol * kLayerIntegralShare - floor,
                                    rtol * kLeastLayerIntegralShare);
  const LayerIntegral li = line_integral(s, k, a, part_rtol);
  if (!(li.area.value > 0.0)) return {kNaN, 0.0};
  Estimate avg = quotient(li.integral, li.area);
  if (!(avg.value > 0.0)) avg.error = std::numeric_limits<double>::infinity();
  avg.error += floor * avg.value;
  if (avg.within(rtol)) return avg;
  const Estimate polar =
      polar_layer_averages(s, {Media{s.mu_in, s.mu_out}}, k, a, part_rtol)[0];
  Estimate plain{polar.value, polar.error + floor * std::fabs(polar.value)};
  if (!(plain.value > 0.0))
    plain.error = std::numeric_limits<double>::infinity();
  return plain.relative_error() < avg.relative_error() ? plain : avg;
}

NotConverged layer_out_of_reach(std::size_t k, double angle_deg,
                                const std::string& why) {
  return NotConverged(angle_deg, "the average of layer " +
                                     std::to_string(k + 1) +
                                     " is out of reach at angle " +
                                     number_text(angle_deg) + ": " + why);
}

bool turns_clockwise(double angle_deg) {
  double turned = std::fmod(angle_deg, 360.0);
  if (turned < 0.0) turned += 360.0;
  return turned > 180.0;
}

Stack stack_at(const StackRequest& r, double angle_deg) {
  Stack s = unit_stack(r, turns_clockwise(angle_deg));
  if (const std::string why = out_of_reach(s); !why.empty()) {
    throw NotConverged(angle_deg, "the averages are out of reach at angle " +
                                      number_text(angle_deg) + ": " + why);
  }
  return s;
}

Estimate layer_average_at(const StackRequest& request, std::size_t k,
                          double angle_deg, double rtol) {
  return layer_average(stack_at(request, angle_deg), k,
                       reduced_angle(angle_deg), rtol, angle_deg);
}

}  // namespace integrals
