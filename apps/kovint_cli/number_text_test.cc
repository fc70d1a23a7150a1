#include "apps/kovint_cli/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace kovint {
namespace {

std::string written(double x) {
  std::string s;
  append_number(s, x);
  return s;
}

std::string printed(double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.12g", x);
  return buf;
}

// Every number against printf, with its sign flipped too.
void expect_as_printf(const std::vector<double>& xs) {
  for (const double x : xs) {
    for (const double v : {x, -x}) {
      ASSERT_EQ(written(v), printed(v)) << std::hexfloat << v;
    }
  }
}

TEST(NumberText, WritesWhatPrintfWritesAtTheEdges) {
  constexpr double kMax = std::numeric_limits<double>::max();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  std::vector<double> xs = {
      0.0, 1.0, 10.0, 180.0, 0.5, 0.1, 1e-4, 1e-5, 9.99999999999e-5,
      // Rounding up into the next power of ten, in each notation.
      999999999999.5, 99999.99999995, 0.000999999999999951, 9.9999999999995e-6,
      9.999999999999951e-17,
      // The ends of the range written here and just beyond them.
      1e-16, 1e12, 1e-17, 1e13, 1e15, 1e100, 1e-100, 1e-300, 5e-324, kMax, kInf,
      // Values of a table: averages, ratios, errors.
      0.355114378844221, 3.0737289751e-1, 7.15841907925e-11, 2.2e-16, 1.0 / 3.0,
      2.0 / 3.0, 123456789012.0, 12345678901.25};
  // Each side of every power of ten written here, where log10 may be off.
  for (int k = -17; k <= 13; ++k) {
    const double p = std::pow(10.0, k);
    xs.push_back(p);
    xs.push_back(std::nextafter(p, 0.0));
    xs.push_back(std::nextafter(p, kInf));
  }
  expect_as_printf(xs);
}

TEST(NumberText, RoundsTiesToEven) {
  // n + 1/2 is exact for twelve-digit n: the one exponent where the
  // thirteenth digit can be an exact tie.
  std::vector<double> xs;
  for (const double n : {100000000000.0, 100000000001.0, 123456789012.0,
                         123456789013.0, 999999999998.0, 999999999999.0}) {
    xs.push_back(n + 0.5);
  }
  expect_as_printf(xs);
  EXPECT_EQ(written(100000000000.5), "100000000000");
  EXPECT_EQ(written(100000000001.5), "100000000002");
}

TEST(NumberText, WritesWhatPrintfWritesForRandomNumbers) {
  std::mt19937_64 random(20261215);
  std::uniform_real_distribution<double> decade(-19.0, 15.0);
  std::uniform_real_distribution<double> unit(1.0, 10.0);
  std::vector<double> xs;
  xs.reserve(400000);
  // Spread over every exponent, and with any bits at all.
  for (int i = 0; i < 200000; ++i) {
    xs.push_back(unit(random) * std::pow(10.0, std::floor(decade(random))));
  }
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t bits = random();
    double x = 0.0;
    static_assert(sizeof bits == sizeof x);
    std::memcpy(&x, &bits, sizeof x);
    if (!std::isnan(x)) xs.push_back(std::fabs(x));
  }
  // Few significant bits: numbers whose decimal digits end early.
  std::uniform_int_distribution<int> shift(-60, 30);
  for (int i = 0; i < 100000; ++i) {
    xs.push_back(
        std::ldexp(static_cast<double>(random() % 4096), shift(random)));
  }
  expect_as_printf(xs);
}

TEST(NumberText, WritesNanWithoutASign) {
  EXPECT_EQ(written(std::numeric_limits<double>::quiet_NaN()), "nan");
  EXPECT_EQ(written(-std::numeric_limits<double>::quiet_NaN()), "nan");
}

}  // namespace
}  // namespace kovint
