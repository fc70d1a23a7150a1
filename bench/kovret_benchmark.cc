// Wall-clock time of the kovret model: one evaluated angle, and one whole
// case of 129 angles, on the case R1 = 1.0, R2 = 2.0, STS = 0.5, STC = 0.1,
// TET0 = 10.0 (N1 = 8, N2 = 15).
#include <benchmark/benchmark.h>

#include "driver/case_for_tests.h"
#include "model_kovret/kovret_model.h"

namespace model_kovret {
namespace {

using driver::CaseParameters;
using driver::evaluate_case;
using driver::kovret_case;

constexpr CaseParameters kCase{1.0f, 2.0f, 0.5f, 0.1f, 10.0f};

void BM_KovretOneAngle(benchmark::State& state) {
  driver::CaseState c = kovret_case(kCase);
  static KovretModel model;
  for (auto _ : state) {
    model.evaluate_angle(c, 1);
    benchmark::DoNotOptimize(c.DEN[0]);
  }
}
BENCHMARK(BM_KovretOneAngle);

void BM_KovretWholeCase(benchmark::State& state) {
  driver::CaseState c = kovret_case(kCase);
  static KovretModel model;
  for (auto _ : state) {
    evaluate_case(model, c);
    benchmark::DoNotOptimize(c.DEN.data());
  }
}
BENCHMARK(BM_KovretWholeCase)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace model_kovret
