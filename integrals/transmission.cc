#include "integrals/transmission.h"

#include <optional>

#include "integrals/curve/parallel_for.h"
#include "integrals/curve/psi_interpolation.h"
#include "integrals/routes/angle_averages.h"

namespace integrals {

namespace {

// The angles the interpolants left out, each on its own.
void evaluate_rest(const Geometry& g, std::span<const double> angles_deg,
                   double rtol, unsigned threads,
                   std::vector<std::optional<Averages>>& out) {
  std::vector<std::size_t> rest;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (!out[i]) rest.push_back(i);
  }
  parallel_for_each(rest.size(), threads, [&](std::size_t k) {
    out[rest[k]] = angle_averages(g, angles_deg[rest[k]], rtol);
  });
}

}  // namespace

std::vector<Averages> transmission(const Geometry& g,
                                   std::span<const double> angles_deg,
                                   double rtol, unsigned threads) {
  for (const std::string& p :
       {geometry_problem(g), rtol_problem(rtol), angles_problem(angles_deg)}) {
    if (!p.empty()) throw std::invalid_argument(p);
  }
  // The averages are those of the geometry measured in units of r1: only the
  // optical sizes sts r1, stc r1 and the ratio r2 / r1 enter. So no radius
  // is squared out of the range of double precision.
  const Geometry unit{1.0, g.r2 / g.r1, g.sts * g.r1, g.stc * g.r1};
  std::vector<Angle> reduced;
  for (double a : angles_deg) reduced.push_back(reduced_angle(a));
  std::vector<std::optional<Averages>> values(angles_deg.size());
  interpolate_averages(unit, reduced, rtol, threads, values);
  evaluate_rest(unit, angles_deg, rtol, threads, values);
  std::vector<Averages> out;
  for (const std::optional<Averages>& v : values) out.push_back(*v);
  return out;
}

}  // namespace integrals
