/*
 * Tests the cancellation hook: StopScope makes stop_flag() return the given atomic for its
 * lifetime and restores the enclosing one on exit, so scopes nest. When that flag is true,
 * parallel_for and transmission throw Stopped. A false flag must leave every result bit-for-bit
 * unchanged.
 */
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "integrals/curve/parallel_for.h"
#include "integrals/curve/stop.h"
#include "integrals/transmission.h"

namespace integrals {
namespace {

TEST(Stop, ScopesNestAndRestoreTheOuterRequest) {
  std::atomic<bool> outer{false}, inner{false};
  EXPECT_EQ(stop_flag(), nullptr);
  {
    StopScope a(&outer);
    EXPECT_EQ(stop_flag(), &outer);
    {
      StopScope b(&inner);
      EXPECT_EQ(stop_flag(), &inner);
    }
    EXPECT_EQ(stop_flag(), &outer);
  }
  EXPECT_EQ(stop_flag(), nullptr);
}

TEST(Stop, ARequestBeforeTheCallStartsNoItem) {
  std::atomic<bool> stop{true};
  StopScope scope(&stop);
  std::atomic<int> done{0};
  // The flag is already true, so the call must throw before it runs any item, and done must stay
  // zero.
  EXPECT_THROW(parallel_for(100, 4, [&](std::size_t) { ++done; }), Stopped);
  EXPECT_EQ(done.load(), 0);
}

TEST(Stop, AnUnsetRequestChangesNoValue) {
  const Geometry g{1.0, 2.0, 0.5, 0.1};
  std::vector<double> angles;
  for (int k = 0; k <= 128; ++k) angles.push_back(10.0 + k);
  const std::vector<Averages> plain = transmission(g, angles, 1e-9, 2);
  std::atomic<bool> stop{false};
  StopScope scope(&stop);
  const std::vector<Averages> scoped = transmission(g, angles, 1e-9, 2);
  ASSERT_EQ(plain.size(), scoped.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    // Exact equality, not a tolerance: merely checking a false flag must not change the numerics.
    EXPECT_EQ(plain[i].kovren, scoped[i].kovren);
    EXPECT_EQ(plain[i].kovret, scoped[i].kovret);
    EXPECT_EQ(plain[i].error, scoped[i].error);
  }
}

TEST(Stop, ALongCurveStopsSoonAfterTheRequest) {
  // A thin ring: every angle on its own, several milliseconds each; the
  // whole curve would take minutes.
  const Geometry g{1.0, 1.001, 5.0, 0.1};
  std::vector<double> angles;
  angles.reserve(20000);
  for (int k = 0; k < 20000; ++k) angles.push_back(180.0 * k / 19999.0);
  std::atomic<bool> stop{false};
  // Another thread raises the flag 200 ms into the run, so the stop arrives in the middle of a
  // long curve.
  std::thread requester([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    stop = true;
  });
  const auto start = std::chrono::steady_clock::now();
  {
    StopScope scope(&stop);
    EXPECT_THROW(transmission(g, angles, 1e-9, 2), Stopped);
  }
  requester.join();
  // Three seconds is far below the minutes the whole curve would take, so passing shows the work
  // stopped soon after the request.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

}  // namespace
}  // namespace integrals
