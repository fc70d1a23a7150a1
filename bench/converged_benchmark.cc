// Wall-clock timing of the converged averages on the reference case
// (R1 = 1, R2 = 2, STS = 0.5, STC = 0.1): the curve of 129 angles from 10 to
// 138 degrees that one kovren case covers, at the default tolerance, on one
// thread.
#include <benchmark/benchmark.h>

#include <vector>

#include "integrals/transmission.h"

namespace {

void BM_ConvergedCurve(benchmark::State& state) {
  std::vector<double> angles;
  for (int k = 0; k <= 128; ++k) angles.push_back(10.0 + k);
  const integrals::Geometry g{1.0, 2.0, 0.5, 0.1};
  for (auto _ : state) {
    std::vector<integrals::Averages> curve = integrals::transmission(
        g, angles, integrals::kDefaultRtol, /*threads=*/1);
    benchmark::DoNotOptimize(curve.data());
  }
}
BENCHMARK(BM_ConvergedCurve)->Unit(benchmark::kMillisecond);

}  // namespace
