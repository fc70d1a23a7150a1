// Wall-clock timings of the kovren model on the reference case (R1 = 1.0,
// R2 = 2.0, STS = 0.5, STC = 0.1, TET0 = 10.0): one evaluated angle, and one
// whole case of 129 angles.
#include <benchmark/benchmark.h>

#include "driver/case_for_tests.h"
#include "driver/case_state.h"
#include "model_kovren/kovren_model.h"

namespace {

using driver::evaluate_case;
using driver::kovren_case;
using model_kovren::KovrenModel;

void BM_KovrenAngle(benchmark::State& state) {
  driver::CaseState c = kovren_case({1.0f, 2.0f, 0.5f, 0.1f, 10.0f});
  KovrenModel model;
  for (auto _ : state) {
    model.evaluate_angle(c, 1);
    benchmark::DoNotOptimize(c.NUM[0]);
  }
}
BENCHMARK(BM_KovrenAngle);

void BM_KovrenCase(benchmark::State& state) {
  driver::CaseState c = kovren_case({1.0f, 2.0f, 0.5f, 0.1f, 10.0f});
  KovrenModel model;
  for (auto _ : state) {
    evaluate_case(model, c);
    benchmark::DoNotOptimize(c.NUM);
  }
}
BENCHMARK(BM_KovrenCase);

}  // namespace
