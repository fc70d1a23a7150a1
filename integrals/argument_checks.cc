/*
 * Checks the arguments of the averages and of a layer stack, each returning an empty string when
 * they are usable or one line naming the first problem, with the values printed by number_text.
 * Checks run in a fixed order and stop at the first failure, so a message reports one problem
 * only. geometry_problem checks finiteness of the four inputs before their ranges, then the
 * derived quantities; stack_problem checks the layers from the centre outwards, then the
 * elevation, then the optional beam.
 */
#include "integrals/argument_checks.h"

#include <charconv>
#include <cmath>
#include <string>

namespace integrals {

// std::to_chars with no format or precision writes the shortest text that reads back as x, at most
// 24 characters for a double, so 32 bytes suffice, and result.ptr marks where the text ends.
std::string number_text(double x) {
  char buf[32];
  const auto result = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, result.ptr);
}

namespace {

// For example name "R1" and x = inf give "R1 must be a finite number (got inf)".
std::string finite_problem(const char* name, double x) {
  if (std::isfinite(x)) return "";
  return std::string(name) + " must be a finite number (got " + number_text(x) +
         ")";
}

}  // namespace

std::string geometry_problem(const Geometry& g) {
  // Finiteness comes first: a NaN fails every comparison below, so without this loop R1 = NaN
  // would slip past r1 <= 0.
  for (const auto& [name, x] :
       {std::pair{"R1", g.r1}, std::pair{"R2", g.r2}, std::pair{"STS", g.sts},
        std::pair{"STC", g.stc}}) {
    if (std::string p = finite_problem(name, x); !p.empty()) return p;
  }
  if (g.r1 <= 0.0) {
    return "R1 must be greater than 0 (got R1 = " + number_text(g.r1) + ")";
  }
  // Equal radii pass, so R1 = R2 is allowed.
  if (g.r2 < g.r1) {
    return "R2 must not be less than R1 (got R1 = " + number_text(g.r1) +
           ", R2 = " + number_text(g.r2) + ")";
  }
  if (g.sts < 0.0) {
    return "STS must not be negative (got STS = " + number_text(g.sts) + ")";
  }
  if (g.stc < 0.0) {
    return "STC must not be negative (got STC = " + number_text(g.stc) + ")";
  }
  // The averages depend on these alone; each must exist in double precision.
  const double ratio = g.r2 / g.r1;
  for (const auto& [name, x] :
       {std::pair{"R2 / R1", ratio}, std::pair{"STS * R1", g.sts * g.r1},
        std::pair{"STC * R2", g.stc * g.r1 * ratio}}) {
    if (!std::isfinite(x)) {
      return std::string(name) +
             " must be a finite number (got R1 = " + number_text(g.r1) +
             ", R2 = " + number_text(g.r2) + ", STS = " + number_text(g.sts) +
             ", STC = " + number_text(g.stc) + ")";
    }
  }
  return "";
}

std::string rtol_problem(double rtol) {
  // Written so that NaN fails too.
  if (rtol >= kMinRtol && rtol <= kMaxRtol) return "";
  // For example rtol = 1e-14 gives "rtol must be between 1e-13 and 0.01 (got 1e-14)".
  return "rtol must be between " + number_text(kMinRtol) + " and " +
         number_text(kMaxRtol) + " (got " + number_text(rtol) + ")";
}

std::string angles_problem(std::span<const double> angles_deg) {
  // The count is checked before any angle is read; any finite angle is accepted, with no range
  // imposed here.
  if (angles_deg.size() > kMaxAngles) {
    return "at most " + std::to_string(kMaxAngles) +
           " angles are allowed (got " + std::to_string(angles_deg.size()) +
           ")";
  }
  for (double a : angles_deg) {
    if (std::string p = finite_problem("an angle", a); !p.empty()) return p;
  }
  return "";
}

std::string stack_problem(const StackRequest& r) {
  const std::vector<Layer>& layers = r.layers;
  // Refusing an empty stack here is what lets layers.back() be used for the beam check below.
  if (layers.empty()) return "at least one layer is needed";
  if (layers.size() > kMostLayers) {
    return "at most " + std::to_string(kMostLayers) +
           " layers are allowed (got " + std::to_string(layers.size()) + ")";
  }
  for (std::size_t k = 0; k < layers.size(); ++k) {
    const Layer& l = layers[k];
    const std::string which = " of layer " + std::to_string(k + 1);
    for (const auto& [name, x] :
         {std::pair{"the radius", l.radius}, std::pair{"MU", l.mu_in},
          std::pair{"MU_OUT", l.mu_out}}) {
      if (!std::isfinite(x)) {
        return std::string(name) + which + " must be a finite number (got " +
               number_text(x) + ")";
      }
    }
    // The radius is already finite, so this refuses zero and negative radii.
    if (!(l.radius > 0.0)) {
      return "the radius" + which + " must be greater than 0 (got " +
             number_text(l.radius) + ")";
    }
    // The increase is strict: radii 1 then 1 are refused, as is any layer not larger than the one
    // inside it.
    if (k > 0 && !(l.radius > layers[k - 1].radius)) {
      return "the radii must increase from the centre outwards (got " +
             number_text(l.radius) + " for layer " + std::to_string(k + 1) +
             " after " + number_text(layers[k - 1].radius) + ")";
    }
    for (const auto& [name, x] :
         {std::pair{"MU", l.mu_in}, std::pair{"MU_OUT", l.mu_out}}) {
      // A negative zero passes, since -0.0 < 0.0 is false.
      if (x < 0.0) {
        return std::string(name) + which + " must not be negative (got " +
               number_text(x) + ")";
      }
    }
  }
  // The bounds are strict, so an elevation of exactly 90 or -90 is refused.
  if (!std::isfinite(r.elevation_deg) || !(std::fabs(r.elevation_deg) < 90.0)) {
    return "the elevation must lie strictly between -90 and 90 degrees (got " +
           number_text(r.elevation_deg) + ")";
  }
  if (r.beam) {
    const Beam& b = *r.beam;
    if (!std::isfinite(b.width) || !(b.width > 0.0)) {
      return "the beam's width must be a finite number greater than 0 (got " +
             number_text(b.width) + ")";
    }
    if (!std::isfinite(b.centre)) {
      return "the beam's centre must be a finite number (got " +
             number_text(b.centre) + ")";
    }
    const double outer = layers.back().radius;
    // The beam covers the lines from centre - width/2 to centre + width/2; with outer radius 2,
    // centre 3 and width 1, lo = 2.5 is not below 2 and the beam is refused, while centre 2.4
    // gives lo = 1.9 and passes. A beam only touching the outer radius is refused.
    const double lo = b.centre - b.width / 2, hi = b.centre + b.width / 2;
    if (!(lo < outer && hi > -outer)) {
      return "the beam reaches no layer: its lines from " + number_text(lo) +
             " to " + number_text(hi) +
             " from the centre all pass outside the outer radius " +
             number_text(outer);
    }
  }
  return "";
}

}  // namespace integrals
