// Wall-clock timing of the averages of a stack of layers: a hollow core of
// radius 0.5, a sample to radius 1 (0.8 on the way in, 1.0 on the way out),
// a wall to radius 1.1 (0.3); a centred beam of width 1.5; the 129 angles from
// 10 to 138 degrees of one kovren case, at the default tolerance, on one
// thread.
#include <benchmark/benchmark.h>

#include <vector>

#include "integrals/argument_checks.h"
#include "integrals/layer_averages.h"

namespace {

void BM_LayerCurve(benchmark::State& state) {
  std::vector<double> angles;
  for (int k = 0; k <= 128; ++k) angles.push_back(10.0 + k);
  integrals::StackRequest request;
  request.layers = {{0.5, 0.0, 0.0}, {1.0, 0.8, 1.0}, {1.1, 0.3, 0.3}};
  request.beam = integrals::Beam{1.5, 0.0};
  for (auto _ : state) {
    std::vector<integrals::LayerRow> curve = integrals::layer_averages(
        request, angles, integrals::kDefaultRtol, /*threads=*/1);
    benchmark::DoNotOptimize(curve.data());
  }
}
BENCHMARK(BM_LayerCurve)->Unit(benchmark::kMillisecond);

}  // namespace
