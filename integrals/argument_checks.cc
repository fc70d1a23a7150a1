// The refusals of unusable arguments, worded once for every front end.
#include <charconv>
#include <cmath>
#include <string>

#include "integrals/transmission.h"

namespace integrals {

namespace {

// The shortest text that reads back as x ("0.1", "1e-14", "inf", "nan").
std::string number_text(double x) {
  char buf[32];
  const auto result = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, result.ptr);
}

std::string finite_problem(const char* name, double x) {
  if (std::isfinite(x)) return "";
  return std::string(name) + " must be a finite number (got " + number_text(x) +
         ")";
}

}  // namespace

std::string geometry_problem(const Geometry& g) {
  for (const auto& [name, x] :
       {std::pair{"R1", g.r1}, std::pair{"R2", g.r2}, std::pair{"STS", g.sts},
        std::pair{"STC", g.stc}}) {
    if (std::string p = finite_problem(name, x); !p.empty()) return p;
  }
  if (g.r1 <= 0.0) {
    return "R1 must be greater than 0 (got R1 = " + number_text(g.r1) + ")";
  }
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
  return "rtol must be between " + number_text(kMinRtol) + " and " +
         number_text(kMaxRtol) + " (got " + number_text(rtol) + ")";
}

std::string angles_problem(std::span<const double> angles_deg) {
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

}  // namespace integrals
