// DEN against a second evaluation written from the geometry alone: the mean
// transmission over the points of the inner disc, with the path lengths
// found by intersecting rays with the two circles in long double rather
// than from the half-chord formulas of the model.
#include <gtest/gtest.h>

#include <cmath>

#include "driver/case_for_tests.h"
#include "model_kovret/kovret_model.h"

namespace model_kovret {
namespace {

using driver::angle_evaluated;
using driver::CaseParameters;
using driver::evaluate_case;
using driver::kovret_case;

struct Point {
  long double x, y;
};

// Distance from P, inside the circle of radius R about the centre, to that
// circle along the unit direction u.
long double distance_to_circle(Point P, Point u, long double R) {
  const long double b = P.x * u.x + P.y * u.y;
  const long double c = P.x * P.x + P.y * P.y - R * R;
  return -b + std::sqrt(b * b - c);
}

// The path arrives at P travelling along `in` and leaves along `out`.
long double transmission(const driver::CaseState& c, Point P, Point in,
                         Point out) {
  const Point back{-in.x, -in.y};
  const long double inner =
      distance_to_circle(P, back, c.R1) + distance_to_circle(P, out, c.R1);
  const long double whole =
      distance_to_circle(P, back, c.R2) + distance_to_circle(P, out, c.R2);
  return std::exp(-c.STS * inner - c.STC * (whole - inner));
}

// Ring IR of the inner disc holds 3·IR points at its mid-radius, with
// direction angles spread evenly over a half turn about the turn's
// bisector; each point stands for an equal share of the ring's area. Rings
// beyond the 15 of the outer disc are never tabulated and count as fully
// transmitting.
long double mean_transmission(const driver::CaseState& c, int I) {
  const long double pi = std::acos(-1.0L);
  const long double TH = c.TH[I - 1];
  long double mean = 0.0L;
  for (int IR = 1; IR <= c.N1; ++IR) {
    const int n = 3 * IR;
    const long double share =
        (2.0L * IR - 1.0L) / (static_cast<long double>(c.N1) * c.N1) / n;
    const Point P{(IR - 0.5L) * c.R1 / c.N1, 0.0L};
    for (int j = 1; j <= n; ++j) {
      const long double phi = (j - 0.5L) * pi / n + TH - pi / 2;
      const Point in{std::cos(phi), std::sin(phi)};
      const Point out{std::cos(phi - 2 * TH), std::sin(phi - 2 * TH)};
      mean += share * (IR > 15 ? 1.0L : transmission(c, P, in, out));
    }
  }
  return mean;
}

TEST(TransmissionGeometryTest, DenIsTheMeanTransmissionOfTheInnerDisc) {
  const CaseParameters rows[] = {
      {1.0f, 2.0f, 0.1f, 0.05f, 10.0f}, {1.0f, 2.0f, 0.5f, 0.1f, 10.0f},
      {1.0f, 1.0f, 0.3f, 0.0f, -20.0f}, {0.5f, 2.0f, 1.0f, 0.2f, 100.0f},
      {0.7f, 1.3f, 2.0f, 0.5f, 250.0f}, {3.0f, 4.0f, 0.0f, 0.4f, 40.0f},
      {1.2f, 1.0f, 0.1f, 0.1f, 10.0f},  // N1 = 18
  };
  for (const CaseParameters& p : rows) {
    SCOPED_TRACE(testing::Message()
                 << "R1=" << p.R1 << " R2=" << p.R2 << " STS=" << p.STS
                 << " STC=" << p.STC << " TET0=" << p.TET0);
    driver::CaseState c = kovret_case(p);
    KovretModel model;
    evaluate_case(model, c);
    for (int I = 1; I <= c.NTH; ++I) {
      if (!angle_evaluated(c, I)) continue;
      const long double expected = mean_transmission(c, I);
      EXPECT_NEAR(c.DEN[I - 1], static_cast<double>(expected),
                  1e-5 * static_cast<double>(expected))
          << "I=" << I;
    }
  }
}

}  // namespace
}  // namespace model_kovret
