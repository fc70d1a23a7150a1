// Stacks where the integrand is hard: a layer a millionth of the radius
// thick, coefficients times the radius up to 1e4, a beam's edge tangent to
// a circle, six layers. Each curve of 129 angles from 0 to 180 degrees
// either converges or says it cannot (NotConverged); where it converges,
// straight through and turned back agree with the integrals along lines
// (stack_lines.h), and two angles between with the plain polar route.
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "integrals/argument_checks.h"
#include "integrals/curve/stop.h"
#include "integrals/layer_averages.h"
#include "integrals/routes/angle.h"
#include "integrals/stack/polar_route.h"
#include "integrals/testing/agreement.h"
#include "integrals/testing/stack_lines.h"

namespace integrals::reference {
namespace {

// The plain polar route's average of layer k to rtol, for a request of
// outer radius 1.
Estimate polar_average(const StackRequest& r, std::size_t k, double psi_deg,
                       double rtol) {
  Stack s;
  for (const Layer& l : r.layers) {
    s.radius.push_back(l.radius);
    s.mu_in.push_back(l.mu_in);
    s.mu_out.push_back(l.mu_out * out_stretch(r));
  }
  const Interval b = lines_of(r);
  s.band = {std::fmax(b.lo, -1.0), std::fmin(b.hi, 1.0)};
  return polar_layer_averages(s, {Media{s.mu_in, s.mu_out}}, k,
                              reduced_angle(psi_deg), rtol)[0];
}

struct Case {
  const char* name;
  StackRequest r;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"wall a millionth thick",
     {{{0.6, 0.5, 0.8}, {0.600001, 200.0, 50.0}, {1.0, 0.1, 0.1}},
      std::nullopt,
      0.0}},
    {"thin wall, strong, in a ring",
     {{{0.8, 0.2, 0.2}, {0.999999, 0.5, 0.5}, {1.0, 3000.0, 3000.0}},
      std::nullopt,
      0.0}},
    {"bare disc, mu R 1e4", {{{1.0, 1e4, 1e4}}, std::nullopt, 0.0}},
    {"strong core, weaker wall",
     {{{0.7, 1e4, 1e3}, {1.0, 20.0, 5.0}}, std::nullopt, 0.0}},
    {"beam edge tangent to the core",
     {{{0.5, 1.0, 2.0}, {0.8, 0.5, 0.5}, {1.0, 0.2, 0.3}},
      Beam{0.8, 0.1},
      0.0}},
    {"beam edge tangent to a wall, elevation",
     {{{0.5, 1.0, 2.0}, {0.8, 0.5, 0.5}, {1.0, 0.2, 0.3}},
      Beam{0.6, -0.5},
      30.0}},
    {"six layers",
     {{{0.2, 2.0, 1.0},
       {0.35, 0.0, 0.0},
       {0.6, 0.9, 1.4},
       {0.62, 8.0, 8.0},
       {0.9, 0.3, 0.6},
       {1.0, 1.5, 0.1}},
      Beam{1.3, 0.2},
      25.0}},
};

// The curve: 129 angles, each curve a few seconds on two cores (the test
// prints its time). The limit leaves room for a machine loaded by the other
// tests of a parallel run, under which the slowest case takes twice its
// time alone. Without optimisation (and with the sanitizers) code runs many
// times slower: there the curve is thinned and only its values are judged.
#ifdef NDEBUG
constexpr int kSteps = 128;
constexpr std::chrono::seconds kFewSeconds{60};
#else
constexpr int kSteps = 16;
constexpr std::chrono::seconds kFewSeconds{600};
#endif

// The curve of each request, stopped (Stopped) once it has taken the
// time allowed: a watcher sets the stop request at the deadline.
std::vector<LayerRow> curve_in_time(const StackRequest& r,
                                    const std::vector<double>& angles) {
  std::atomic<bool> stop{false};
  std::mutex m;
  std::condition_variable done;
  bool finished = false;
  std::thread watcher([&] {
    std::unique_lock lock(m);
    if (!done.wait_for(lock, kFewSeconds, [&] { return finished; })) {
      stop = true;
    }
  });
  auto finish = [&] {
    {
      std::lock_guard lock(m);
      finished = true;
    }
    done.notify_one();
    watcher.join();
  };
  try {
    StopScope scope(&stop);
    std::vector<LayerRow> rows = layer_averages(r, angles, kDefaultRtol);
    finish();
    return rows;
  } catch (...) {
    finish();
    throw;
  }
}

class HardStacks : public ::testing::TestWithParam<Case> {};

INSTANTIATE_TEST_SUITE_P(, HardStacks, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch)))
                               ch = '_';
                           }
                           return name;
                         });

TEST_P(HardStacks, ConvergeOrSaySoInAFewSecondsAndHoldTheirErrors) {
  const Case& c = GetParam();
  std::vector<double> angles;
  for (int i = 0; i <= kSteps; ++i) angles.push_back(180.0 * i / kSteps);
  const auto start = std::chrono::steady_clock::now();
  std::vector<LayerRow> rows;
  try {
    rows = curve_in_time(c.r, angles);
  } catch (const NotConverged& e) {
    std::printf("not converged: %s\n", e.what());
    return;
  } catch (const Stopped&) {
    FAIL() << angles.size() << " angles take longer than "
           << kFewSeconds.count() << " s";
  }
  const std::chrono::duration<double> took =
      std::chrono::steady_clock::now() - start;
  std::printf("%zu angles in %.2f s\n", angles.size(), took.count());
  ASSERT_EQ(rows.size(), angles.size());
  for (const LayerRow& row : rows) EXPECT_LE(row.error, kDefaultRtol);
  for (std::size_t k = 0; k < c.r.layers.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(within_errors(rows.front().average[k], rows.front().error,
                              straight_line_average(c.r, k, false), 1e-12));
    EXPECT_TRUE(within_errors(rows.back().average[k], rows.back().error,
                              straight_line_average(c.r, k, true), 1e-12));
    for (std::size_t i : {kSteps * 37u / 128, kSteps * 90u / 128}) {
      SCOPED_TRACE(angles[i]);
      const Estimate plain = polar_average(c.r, k, angles[i], 1e-11);
      EXPECT_TRUE(within_errors(rows[i].average[k], rows[i].error, plain.value,
                                plain.relative_error()));
    }
  }
}

}  // namespace
}  // namespace integrals::reference
