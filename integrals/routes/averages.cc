#include "integrals/routes/averages.h"

#include <cstdio>
#include <string>

namespace integrals {
namespace {

std::string not_converged_text(double angle_deg, double reached) {
  char buf[160];
  std::snprintf(buf, sizeof buf,
                "the requested accuracy is out of reach at angle %.12g: "
                "the best relative error reached is %.2g",
                angle_deg, reached);
  return buf;
}

}  // namespace

NotConverged::NotConverged(double angle_deg, double reached)
    : std::runtime_error(not_converged_text(angle_deg, reached)),
      angle_deg_(angle_deg),
      reached_(reached) {}

}  // namespace integrals
