// Reciprocity: a path run backwards comes in along the old outgoing line
// and leaves along the old incoming one, turned by -psi. With every line
// of the plane reached and both lines in the plane, the reversed paths of
// the points of a layer are the paths of the stack with each layer's
// coefficients in and out exchanged, at -psi; the averages are even in psi,
// so exchanging the coefficients leaves every average as it was.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "integrals/argument_checks.h"
#include "integrals/layer_averages.h"
#include "integrals/testing/agreement.h"
#include "integrals/testing/reference_quadrature.h"

namespace integrals::reference {
namespace {

StackRequest exchanged(StackRequest r) {
  for (Layer& l : r.layers) std::swap(l.mu_in, l.mu_out);
  return r;
}

TEST(Reciprocity, ExchangingInAndOutLeavesEveryAverage) {
  const std::vector<std::vector<Layer>> stacks = {
      {{1.0, 0.2, 1.5}},
      {{1.0, 0.8, 0.1}, {1.4, 0.0, 0.6}},
      {{0.5, 0.0, 0.0}, {1.0, 0.8, 1.0}, {1.1, 0.3, 2.0}},
      {{0.3, 3.0, 0.5}, {0.35, 0.1, 6.0}, {0.9, 1.2, 0.2}, {1.0, 0.0, 4.0}},
  };
  const std::vector<double> angles = {0.0,   20.0,  63.0, 90.0,
                                      135.0, 180.0, 250.0};
  for (const std::vector<Layer>& layers : stacks) {
    SCOPED_TRACE(testing::Message() << layers.size() << " layers");
    const StackRequest r{layers, std::nullopt, 0.0};
    const auto forward = layer_averages(r, angles, kDefaultRtol);
    const auto back = layer_averages(exchanged(r), angles, kDefaultRtol);
    for (std::size_t i = 0; i < angles.size(); ++i) {
      SCOPED_TRACE(angles[i]);
      for (std::size_t k = 0; k < layers.size(); ++k) {
        EXPECT_TRUE(within_errors(forward[i].average[k], forward[i].error,
                                  back[i].average[k], back[i].error))
            << "layer " << k + 1;
      }
    }
  }
}

// The exchange is a symmetry of the whole plane only: a beam reaches the
// points by their incoming line alone, an elevation stretches the outgoing
// line alone. A check that would pass whatever the coefficients does not
// tell the exchange apart.
TEST(Reciprocity, DoesNotHoldWithABeamOrAnElevation) {
  const std::vector<Layer> layers = {{1.0, 0.2, 1.5}, {1.2, 0.6, 0.1}};
  const std::vector<double> angles = {60.0};
  for (const StackRequest& r : {StackRequest{layers, Beam{0.6, 0.3}, 0.0},
                                StackRequest{layers, std::nullopt, 40.0}}) {
    const auto forward = layer_averages(r, angles, kDefaultRtol);
    const auto back = layer_averages(exchanged(r), angles, kDefaultRtol);
    EXPECT_GT(relative(forward[0].average[0], back[0].average[0]), 1e-3);
  }
}

}  // namespace
}  // namespace integrals::reference
