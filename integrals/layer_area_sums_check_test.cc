// Averages that must add up, weighted by the areas the beam reaches: a
// layer split in two of the same coefficients is the layer unsplit, and a
// stack whose layers all have the same coefficients is one disc.
#include <cstddef>
#include <optional>
#include <vector>

#include "gtest/gtest.h"
#include "integrals/argument_checks.h"
#include "integrals/layer_averages.h"
#include "integrals/testing/agreement.h"
#include "integrals/testing/stack_lines.h"

namespace integrals::reference {
namespace {

const std::vector<double> kAngles = {0.0, 37.0, 90.0, 151.0, 180.0, 290.0};

// The mean of layers first..last of each row of `parts`, weighted by their
// areas in the band, with the largest error of the row.
struct Merged {
  double value;
  double error;
};

Merged merged(const StackRequest& r, const LayerRow& row, std::size_t first,
              std::size_t last) {
  double sum = 0.0, area = 0.0;
  for (std::size_t k = first; k <= last; ++k) {
    const double a = layer_area_in_band(r, k);
    sum += a * row.average[k];
    area += a;
  }
  return {sum / area, row.error};
}

struct Split {
  const char* name;
  StackRequest merged;  // the stack with the whole layer
  std::size_t layer;    // the layer split, from 0
  double at;            // the radius of the cut
};

StackRequest split(const Split& c) {
  StackRequest r = c.merged;
  Layer inner = r.layers[c.layer];
  inner.radius = c.at;
  r.layers.insert(r.layers.begin() + static_cast<long>(c.layer), inner);
  return r;
}

TEST(SplitLayer, AreaWeightedMeanOfItsPartsIsTheWhole) {
  const Split cases[] = {
      {"middle layer",
       {{{0.5, 0.3, 0.6}, {1.2, 0.8, 1.1}, {1.5, 0.2, 0.2}}, std::nullopt, 0.0},
       1,
       0.9},
      {"core",
       {{{1.0, 1.5, 0.4}, {1.3, 0.3, 0.3}}, std::nullopt, 0.0},
       0,
       0.35},
      {"outer layer, beam and elevation",
       {{{0.6, 0.0, 0.0}, {1.0, 0.7, 1.3}}, Beam{1.1, 0.3}, 35.0},
       1,
       0.85},
      {"core, off-centre beam and elevation below",
       {{{1.0, 2.0, 0.5}, {1.2, 0.3, 0.9}}, Beam{0.8, -0.6}, -20.0},
       0,
       0.7},
  };
  for (const Split& c : cases) {
    SCOPED_TRACE(c.name);
    const StackRequest parts = split(c);
    const auto whole = layer_averages(c.merged, kAngles, kDefaultRtol);
    const auto cut = layer_averages(parts, kAngles, kDefaultRtol);
    for (std::size_t i = 0; i < kAngles.size(); ++i) {
      SCOPED_TRACE(kAngles[i]);
      for (std::size_t k = 0; k < c.merged.layers.size(); ++k) {
        SCOPED_TRACE(k);
        // Layer k of the whole is layer k or k + 1 of the parts, or both.
        const std::size_t first = k <= c.layer ? k : k + 1;
        const std::size_t last = k < c.layer ? k : k + 1;
        const Merged m = merged(parts, cut[i], first, last);
        EXPECT_TRUE(within_errors(m.value, m.error, whole[i].average[k],
                                  whole[i].error));
      }
    }
  }
}

struct Uniform {
  const char* name;
  std::vector<double> radii;
  double mu_in, mu_out;
  std::optional<Beam> beam;
  double elevation_deg;
};

StackRequest uniform_stack(const Uniform& c, const std::vector<double>& radii) {
  StackRequest r{{}, c.beam, c.elevation_deg};
  for (double radius : radii) r.layers.push_back({radius, c.mu_in, c.mu_out});
  return r;
}

TEST(UniformStack, AreaWeightedMeanOfTheLayersIsTheBareOuterDisc) {
  const Uniform cases[] = {
      {"two layers", {1.0, 2.0}, 0.5, 0.5, std::nullopt, 0.0},
      {"five layers, in and out apart",
       {0.2, 0.5, 0.9, 1.0, 1.6},
       1.2,
       0.4,
       std::nullopt,
       0.0},
      {"thin wall, elevation", {1.0, 1.01, 1.3}, 0.3, 2.0, std::nullopt, 40.0},
      {"three layers, off-centre beam",
       {0.4, 0.8, 1.0},
       2.0,
       0.7,
       Beam{0.9, 0.35},
       -15.0},
  };
  for (const Uniform& c : cases) {
    SCOPED_TRACE(c.name);
    const StackRequest stack = uniform_stack(c, c.radii);
    const StackRequest disc = uniform_stack(c, {c.radii.back()});
    const auto layers = layer_averages(stack, kAngles, kDefaultRtol);
    const auto one = layer_averages(disc, kAngles, kDefaultRtol);
    for (std::size_t i = 0; i < kAngles.size(); ++i) {
      SCOPED_TRACE(kAngles[i]);
      const Merged m = merged(stack, layers[i], 0, c.radii.size() - 1);
      EXPECT_TRUE(
          within_errors(m.value, m.error, one[i].average[0], one[i].error));
    }
  }
}

}  // namespace
}  // namespace integrals::reference
