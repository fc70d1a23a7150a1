// kovint end to end with a stack given as options: the table it prints,
// its refusals, and the old form's answers where the averages are tiny or
// out of reach.
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "integrals/testing/stack_lines.h"
#include "kovint_run.h"
#include "program_run.h"

namespace e2e {
namespace {

#ifdef KOVINT_PATH
using integrals::reference::relative;

// The data rows of a successful run, each split into its fields, after
// checking the header.
std::vector<std::vector<std::string>> rows_of(const RunResult& run,
                                              const std::string& header) {
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(run.out.ends_with("\n"));
  std::vector<std::string> lines =
      split(run.out.substr(0, run.out.size() - 1), '\n');
  EXPECT_EQ(lines.at(0), header);
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    rows.push_back(split(lines[i], ','));
  }
  return rows;
}

double number(const std::string& text) {
  char* end = nullptr;
  const double x = std::strtod(text.c_str(), &end);
  EXPECT_TRUE(!text.empty() && *end == '\0') << text;
  EXPECT_EQ(g12(x), text) << "not printed as %.12g";
  return x;
}

// Every option in play, straight through and turned back, against the
// tests' own integrals along lines: the columns in order of the layers,
// MU_OUT defaulting to MU, the beam's centre on the side the path turns
// to, the elevation in degrees.
TEST(KovintLayers, PrintsTheAveragesOfEachLayer) {
  const integrals::StackRequest stack{
      {{0.5, 0.0, 0.0}, {1.0, 0.8, 1.0}, {1.1, 0.3, 0.3}},
      integrals::Beam{1.5, -0.2},
      35.0};
  const std::vector<std::vector<std::string>> rows =
      rows_of(kovint({"--rtol", "1e-11", "--beam", "1.5:-0.2", "--elevation",
                      "35", "--layer", "0.5:0", "--layer", "1:0.8:1.0",
                      "--layer", "1.1:0.3", "0:180:180"}),
              "angle,layer_1,layer_2,layer_3,error");
  ASSERT_EQ(rows.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    ASSERT_EQ(rows[i].size(), 5u);
    EXPECT_EQ(number(rows[i][0]), 180.0 * i);
    EXPECT_LE(number(rows[i][4]), 1e-11);
    for (std::size_t k = 0; k < 3; ++k) {
      const double ref =
          integrals::reference::straight_line_average(stack, k, i == 1);
      EXPECT_LE(relative(number(rows[i][k + 1]), ref), 1e-11 + 5e-12)
          << "layer " << k + 1 << " at " << rows[i][0];
    }
  }
}

// The default angles are 0 to 180 by 1, the header names every layer.
TEST(KovintLayers, DefaultAnglesAndOneColumnPerLayer) {
  std::vector<std::string> arguments;
  std::string header = "angle";
  for (int k = 1; k <= 16; ++k) {
    arguments.push_back("--layer");
    arguments.push_back(std::to_string(k) + ":0.01");
    header += ",layer_" + std::to_string(k);
  }
  arguments.push_back("90:90:1");
  const auto rows = rows_of(kovint(arguments), header + ",error");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].size(), 18u);
  const auto whole =
      rows_of(kovint({"--layer", "1:0.5"}), "angle,layer_1,error");
  ASSERT_EQ(whole.size(), 181u);
  EXPECT_EQ(whole.back()[0], "180");
}

// A beam that misses some layers only: their columns are nan.
TEST(KovintLayers, ABeamMissingSomeLayersLeavesThemNan) {
  const auto rows =
      rows_of(kovint({"--beam", "0.3:0.9", "--layer", "0.5:1", "--layer",
                      "0.7:0.2", "--layer", "1:0.4", "0:90:45"}),
              "angle,layer_1,layer_2,layer_3,error");
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& row : rows) {
    EXPECT_EQ(row[1], "nan");
    EXPECT_EQ(row[2], "nan");
    EXPECT_GT(number(row[3]), 0.0);
    EXPECT_LT(number(row[3]), 1.0);
  }
}

TEST(KovintLayers, BadStacksAreOneLineAndStatusTwo) {
  std::vector<std::string> seventeen;
  for (int k = 1; k <= 17; ++k) {
    seventeen.push_back("--layer");
    seventeen.push_back(std::to_string(k) + ":0.1");
  }
  const std::vector<std::vector<std::string>> cases = {
      {"--layer", "2:0.5", "--layer", "1:0.1"},
      {"--layer", "1:0.5", "--layer", "1:0.1"},
      {"--layer", "0:0.5"},
      {"--layer", "-1:0.5"},
      {"--layer", "1:-0.5"},
      {"--layer", "1:0.5:-1"},
      {"--layer", "1:nan"},
      {"--layer", "1:inf"},
      {"--layer", "1:0.5:inf"},
      {"--layer", "1e999:0.5"},
      {"--layer", "1"},
      {"--layer", "1:0.5:0.5:0.5"},
      {"--layer"},
      seventeen,
      {"--layer", "1:0.5", "1", "2", "0.5", "0.1"},
      {"1", "2", "0.5", "0.1", "--layer", "1:0.5"},
      {"--beam", "0", "--layer", "1:0.5"},
      {"--beam", "-1", "--layer", "1:0.5"},
      {"--beam", "inf", "--layer", "1:0.5"},
      {"--beam", "1:nan", "--layer", "1:0.5"},
      {"--elevation", "90", "--layer", "1:0.5"},
      {"--elevation", "-90", "--layer", "1:0.5"},
      {"--elevation", "135", "--layer", "1:0.5"},
      {"--elevation", "nan", "--layer", "1:0.5"},
      {"--beam", "1:5", "--layer", "1:0.5"},
      {"--beam", "1:-1.5", "--layer", "0.5:1", "--layer", "1:0.5"},
      {"--beam", "0.5"},
      {"--layer", "1e-401:1"},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(quoted_command(arguments));
    EXPECT_TRUE(refused(kovint(arguments), 2));
  }
}

// A narrow beam through a strong disc off its centre: straight on, every
// path crosses a whole chord of its lines, at least 2 sqrt(1 - 0.8^2) =
// 1.2 long, and so is attenuated by exp(-1200): no double holds the
// average. Turned by 45 degrees, the paths run out through the disc as
// well. Refused with status 1, the reason named.
TEST(KovintLayers, AveragesBelowEveryDoubleSayWhy) {
  for (const char* angles : {"0:0:1", "45:45:1"}) {
    SCOPED_TRACE(angles);
    const RunResult run =
        kovint({"--beam", "0.2:-0.7", "--layer", "1:1000", angles});
    EXPECT_TRUE(refused(run, 1));
    EXPECT_NE(run.err.find("attenuated beyond the range of double precision"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("inf"), std::string::npos) << run.err;
  }
}

// Averages that are tiny but normal doubles are printed as they are or
// refused with status 1; 0 is never passed off as converged. Every value
// of a printed row is positive (nan only for an absent ring).
TEST(KovintOldForm, TinyAveragesArePositiveOrRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"1", "2", "0.5", "1e13", "0:0:1"},
      {"1", "1", "1e13", "0", "0:0:1"},
      {"1", "1.000001", "0.5", "1e12", "30:30:1"},
      {"1", "1.000001", "0.5", "1e12", "0:90:1"},
      {"1", "2", "0.5", "300", "0:180:90"},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(quoted_command(arguments));
    const RunResult run = kovint(arguments);
    if (run.status != 0) {
      EXPECT_TRUE(refused(run, 1));
      continue;
    }
    const auto rows = rows_of(
        run,
        "angle,inner_both,inner_only,ring_both,ring_only,kovret,kovren,error");
    for (const auto& row : rows) {
      for (std::size_t f = 1; f <= 6; ++f) {
        if (row[f] == "nan" && arguments[0] == arguments[1]) continue;
        EXPECT_GT(number(row[f]), 0.0) << "column " << f;
      }
    }
  }
}

// What lies out of reach is named: the ratio of the radii, the coefficient
// times the radius; a positive number too small for a double is "too
// small", not 0.
TEST(KovintOldForm, OutOfReachSaysWhy) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {{"1e-200", "1", "0.5", "0.1", "0:0:1"}, 1, {"ratio", "radius"}},
      {{"1", "2", "1e100", "0.1", "0:0:1"},
       1,
       {"coefficient times the outer radius"}},
      {{"1e-401", "1", "0.5", "0.1", "0:0:1"}, 2, {"R1", "too small"}},
      {{"1", "2", "0.5", "0.1", "0:1:1e-331"}, 2, {"STEP", "too small"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[2] + " " + c.arguments[4]);
    const RunResult run = kovint(c.arguments);
    EXPECT_TRUE(refused(run, c.status));
    for (const std::string& w : c.words) {
      EXPECT_NE(run.err.find(w), std::string::npos) << run.err;
    }
    EXPECT_EQ(run.err.find("inf"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("got 0"), std::string::npos) << run.err;
  }
}
#endif

}  // namespace
}  // namespace e2e
