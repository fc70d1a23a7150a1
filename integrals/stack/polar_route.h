// The plain route over one layer: a product rule in polar coordinates
// around the centre, tanh-sinh in the radius and the azimuth between the
// radii and azimuths where a line of the path is tangent to a circle, a
// line's distance from the centre is extreme, or an edge of the beam's
// band cuts. Slow, but it assumes nothing about the integrand beyond where
// its kinks lie, so it serves as the check of the line route and as its
// fallback.
#ifndef INTEGRALS_STACK_POLAR_ROUTE_H_
#define INTEGRALS_STACK_POLAR_ROUTE_H_

#include <cstddef>
#include <vector>

#include "integrals/routes/angle.h"
#include "integrals/rules/estimate.h"
#include "integrals/stack/stack.h"

namespace integrals {

// The coefficients of the layers, in and out, of one average.
struct Media {
  std::vector<double> in;
  std::vector<double> out;
};

// The averages of the transmission over the points of layer k in the band
// at the angle, one for each media over the same circles (stack.mu_in and
// mu_out are not used), each refined by doubling the rule until two
// successive estimates agree to rtol or the work limit is reached; the
// error of a value that did not get there exceeds rtol times the value.
// NaN where the band misses the layer.
std::vector<Estimate> polar_layer_averages(const Stack& stack,
                                           const std::vector<Media>& media,
                                           std::size_t k, Angle a, double rtol);

}  // namespace integrals

#endif  // INTEGRALS_STACK_POLAR_ROUTE_H_
