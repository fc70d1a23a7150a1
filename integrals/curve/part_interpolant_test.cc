#include "integrals/curve/part_interpolant.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "gtest/gtest.h"

namespace integrals {
namespace {

constexpr double kPi = std::numbers::pi;

std::vector<Angle> angles_over(double from, double to, int n) {
  std::vector<Angle> out;
  for (int i = 0; i < n; ++i) {
    const double psi = from + (to - from) * (i + 0.5) / n;
    out.push_back({psi, kPi - psi});
  }
  return out;
}

// One interpolant over [0, pi] of e^-psi, which falls by a factor 23 over
// it, from nodes that each claim an error of an eighth of the tolerance
// relative to their own value. The largest node error times the Lebesgue
// constant would be several times the tolerance at the small end; what the
// interpolation carries to each angle is not.
TEST(PartInterpolant, NodeErrorsThatFollowTheValuesReachTheirTolerance) {
  const double rtol = 1e-9;
  const Family family = {1, {1.0}, 16, 0.1, false};
  const std::vector<Angle> angles = angles_over(0.0, kPi, 300);
  std::vector<Interpolant> ps = on_segments({{0.0, kPi, false, false}}, angles,
                                            [](std::size_t) { return true; });
  start(ps[0], family);
  const auto evaluate = [&](const Interpolant&, Angle x) {
    const double f = std::exp(-x.psi);
    Parts out;
    out.part[0] = {f, rtol / 8 * f};
    return std::optional<Parts>(out);
  };
  run({&ps[0]}, family, angles, rtol, 1, {}, evaluate);
  ASSERT_EQ(ps[0].state, InterpolantState::kReached);
  for (std::size_t m = 0; m < ps[0].members.size(); ++m) {
    const double psi = angles[ps[0].members[m]].psi;
    const Estimate& e = ps[0].at_members[m][0];
    SCOPED_TRACE(psi);
    EXPECT_LE(e.error, rtol * std::exp(-psi));
    EXPECT_NEAR(e.value, std::exp(-psi), e.error);
  }
}

// 1 + e^(-psi/4) / 2, whose interpolant settles at degree 12, and a
// millionth of T_25 in the segment's coordinate t: at the nodes of degree
// 12, cos(25 theta_j) = cos(theta_j), the fast part hides as a millionth of
// T_1 and the coefficients give no sign of it. Unchecked,
// the interpolant takes its bound and misses by a millionth; its checks at
// nodes of degree 24 see the miss and it rises until it is right.
TEST(PartInterpolant, ChecksCatchWhatTheCoefficientsHide) {
  const double rtol = 1e-9;
  const std::vector<Angle> angles = angles_over(0.0, kPi, 200);
  const auto f = [](double psi) {
    const double t = 2 * psi / kPi - 1;
    return 1 + std::exp(-psi / 4) / 2 + 1e-6 * std::cos(25 * std::acos(t));
  };
  const auto evaluate = [&](const Interpolant&, Angle x) {
    Parts out;
    out.part[0] = {f(x.psi), 0.0};
    return std::optional<Parts>(out);
  };
  for (const bool checked : {false, true}) {
    SCOPED_TRACE(checked);
    const Family family = {1, {1.0}, 12, 0.1, checked};
    std::vector<Interpolant> ps = on_segments(
        {{0.0, kPi, false, false}}, angles, [](std::size_t) { return true; });
    start(ps[0], family);
    run({&ps[0]}, family, angles, rtol, 1, {}, evaluate);
    ASSERT_EQ(ps[0].state, InterpolantState::kReached);
    EXPECT_EQ(ps[0].degree, checked ? 48 : 12);
    // The largest miss over the claimed error and the rounding.
    double worst = 0.0;
    for (std::size_t m = 0; m < ps[0].members.size(); ++m) {
      const Estimate& e = ps[0].at_members[m][0];
      const double truth = f(angles[ps[0].members[m]].psi);
      worst = std::fmax(worst,
                        std::fabs(e.value - truth) / (e.error + 1e-15 * truth));
    }
    if (checked) {
      EXPECT_LE(worst, 1.0);
    } else {
      EXPECT_GT(worst, 1e3);
    }
  }
}

// A node that does not converge gives its interpolant up, and the nodes of
// that interpolant not yet begun are not evaluated; another interpolant
// run with it is not held back.
TEST(PartInterpolant, ANodeThatFailsStopsItsInterpolant) {
  const Family family = {1, {1.0}, 12, 0.1, false};
  const std::vector<Angle> angles = angles_over(0.0, kPi, 100);
  std::vector<Interpolant> ps =
      on_segments({{0.0, 1.0, false, false}, {1.0, kPi, false, false}}, angles,
                  [](std::size_t) { return true; });
  for (Interpolant& p : ps) start(p, family);
  int failing_calls = 0;
  const auto evaluate = [&](const Interpolant& p, Angle x) {
    if (p.segment.a == 0.0) {
      ++failing_calls;
      return std::optional<Parts>();
    }
    Parts out;
    out.part[0] = {std::exp(x.psi), 0.0};
    return std::optional<Parts>(out);
  };
  run({&ps[0], &ps[1]}, family, angles, 1e-9, 1, {}, evaluate);
  EXPECT_EQ(ps[0].state, InterpolantState::kNodeFailed);
  EXPECT_EQ(failing_calls, 1);
  EXPECT_EQ(ps[1].state, InterpolantState::kReached);
}

}  // namespace
}  // namespace integrals
