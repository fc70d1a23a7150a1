// kovint end to end: the table it prints, its refusals, and the old programs'
// tables on the example control files set against its converged ratios.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "integrals/testing/reference_quadrature.h"
#include "kovint_run.h"
#include "program_run.h"

namespace e2e {
namespace {

using integrals::reference::relative;

const std::string kHeader =
    "angle,inner_both,inner_only,ring_both,ring_only,kovret,kovren,error";

// One data row, its fields by name; a field that is not a number in the
// %.12g form fails the test that parses it.
struct Row {
  double angle, inner_both, inner_only, ring_both, ring_only, kovret, kovren,
      error;
};

double field(const std::string& text) {
  if (text == "nan") return std::nan("");
  char* end = nullptr;
  double x = std::strtod(text.c_str(), &end);
  EXPECT_TRUE(!text.empty() && *end == '\0') << "not a number: " << text;
  EXPECT_EQ(g12(x), text) << "not printed as %.12g";
  return x;
}

// The rows of a successful run, after checking its header and line ends.
std::vector<Row> table(const RunResult& run) {
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(run.out.ends_with("\n"));
  std::vector<std::string> lines =
      split(run.out.substr(0, run.out.size() - 1), '\n');
  EXPECT_EQ(lines.at(0), kHeader);
  std::vector<Row> rows;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> f = split(lines[i], ',');
    EXPECT_EQ(f.size(), 8u) << lines[i];
    if (f.size() != 8) continue;
    rows.push_back({field(f[0]), field(f[1]), field(f[2]), field(f[3]),
                    field(f[4]), field(f[5]), field(f[6]), field(f[7])});
  }
  return rows;
}

TEST(KovintTable, OneRowPerGridAngleWithConsistentColumns) {
  std::vector<Row> rows = table(kovint({"1", "2", "0.5", "0.1", "10:138:1"}));
  ASSERT_EQ(rows.size(), 129u);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const Row& r = rows[k];
    SCOPED_TRACE(r.angle);
    EXPECT_EQ(r.angle, 10.0 + static_cast<double>(k));
    for (double v : {r.inner_both, r.inner_only, r.ring_both, r.ring_only}) {
      EXPECT_GT(v, 0.0);
      EXPECT_LT(v, 1.0);
    }
    // Each printed value is rounded to 12 digits on its own, by up to 5e-12
    // of itself.
    EXPECT_LE(relative(r.kovret * r.inner_both, 1.0), 1e-11);
    EXPECT_LE(relative(r.kovren * r.ring_only, r.ring_both), 1e-11);
    EXPECT_GE(r.error, 0.0);
    EXPECT_LE(r.error, 1e-9);
  }
  // Each column in its place, against the tests' own plain rule.
  const integrals::Geometry g{1.0, 2.0, 0.5, 0.1};
  const Row& r = rows.at(80);
  using integrals::reference::plain_average;
  double allowed = 1e-9 + 5e-12;
  EXPECT_LE(relative(r.inner_both, plain_average(g, 90.0, false, false)),
            allowed);
  EXPECT_LE(relative(r.inner_only, plain_average(g, 90.0, false, true)),
            allowed);
  EXPECT_LE(relative(r.ring_both, plain_average(g, 90.0, true, false)),
            allowed);
  EXPECT_LE(relative(r.ring_only, plain_average(g, 90.0, true, true)), allowed);
}

// The angles of a range: FROM, FROM + STEP, ... up to TO, TO itself when a
// step lands on it.
TEST(KovintTable, RangesOfAngles) {
  struct Case {
    std::vector<std::string> range;
    std::vector<std::string> angles;
  };
  std::vector<std::string> whole;
  for (int k = 0; k <= 180; ++k) whole.push_back(std::to_string(k));
  const Case cases[] = {
      {{}, whole},
      {{"0:1:0.25"}, {"0", "0.25", "0.5", "0.75", "1"}},
      {{"0:1:0.3"}, {"0", "0.3", "0.6", "0.9"}},
      {{"0:0.3:0.1"}, {"0", "0.1", "0.2", "0.3"}},
      {{"45:45:1"}, {"45"}},
      {{"-30:390:210"}, {"-30", "180", "390"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range.empty() ? "default" : c.range[0]);
    std::vector<std::string> arguments = {"1", "2", "0.5", "0.1"};
    arguments.insert(arguments.end(), c.range.begin(), c.range.end());
    RunResult run = kovint(arguments);
    std::vector<Row> rows = table(run);
    std::vector<std::string> angles;
    angles.reserve(rows.size());
    for (const Row& r : rows) angles.push_back(g12(r.angle));
    EXPECT_EQ(angles, c.angles);
  }
}

// Without a ring (R2 = R1) its columns are nan; straight through and turned
// back the disc's average is a one-dimensional integral, here by a separate
// rule, to the requested accuracy (and 12 printed digits).
TEST(KovintTable, BareDiscMatchesItsOneDimensionalForms) {
  for (std::string rtol : {"1e-9", "1e-12"}) {
    SCOPED_TRACE(rtol);
    RunResult run = kovint({"--rtol", rtol, "1", "1", "0.5", "0", "0:180:180"});
    std::vector<Row> rows = table(run);
    ASSERT_EQ(rows.size(), 2u);
    const double ref[] = {integrals::reference::straight_through(0.5),
                          integrals::reference::turned_back(0.5)};
    double allowed = std::strtod(rtol.c_str(), nullptr) + 5e-12;
    for (int i = 0; i < 2; ++i) {
      EXPECT_LE(relative(rows[i].inner_only, ref[i]), allowed);
      EXPECT_LE(relative(rows[i].inner_both, ref[i]), allowed);
      EXPECT_TRUE(std::isnan(rows[i].ring_both));
      EXPECT_TRUE(std::isnan(rows[i].ring_only));
      EXPECT_TRUE(std::isnan(rows[i].kovren));
    }
    // The row's text shows nan as "nan", not "-nan".
    EXPECT_NE(run.out.find(",nan,nan,"), std::string::npos);
    EXPECT_EQ(run.out.find("-nan"), std::string::npos);
  }
}

// Every refusal: one line on standard error, beginning "kovint: ", exit
// status 2, nothing on standard output.
TEST(KovintRefusals, BadInputIsOneLineAndStatusTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"1", "2", "0.5"},
      {"1", "2", "0.5", "0.1", "0:10:1", "7"},
      {"1", "2", "x", "0.1"},
      {"1x", "2", "0.5", "0.1"},
      {"", "2", "0.5", "0.1"},
      {"inf", "2", "0.5", "0.1"},
      {"1", "nan", "0.5", "0.1"},
      {"1", "2", "1e999", "0.1"},
      {"0", "2", "0.5", "0.1"},
      {"-1", "2", "0.5", "0.1"},
      {"2", "1", "0.5", "0.1"},
      {"1", "2", "-0.5", "0.1"},
      {"1", "2", "0.5", "-1e-300"},
      {"1", "2", "0.5", "0.1", "0:10:0"},
      {"1", "2", "0.5", "0.1", "0:10:-1"},
      {"1", "2", "0.5", "0.1", "0:10"},
      {"1", "2", "0.5", "0.1", "0:10:1:1"},
      {"1", "2", "0.5", "0.1", "a:10:1"},
      {"1", "2", "0.5", "0.1", "0:inf:1"},
      {"1", "2", "0.5", "0.1", "0:10:nan"},
      {"1", "2", "0.5", "0.1", "0:1000000:1"},
      {"1", "2", "0.5", "0.1", "0:1e7:1e-3"},
      {"--rtol", "1e-14", "1", "2", "0.5", "0.1"},
      {"--rtol", "0.1", "1", "2", "0.5", "0.1"},
      {"--rtol", "0", "1", "2", "0.5", "0.1"},
      {"--rtol", "x", "1", "2", "0.5", "0.1"},
      {"--rtol"},
      {"--rtol", "1e-6"},
      {"--tol", "1e-6", "1", "2", "0.5", "0.1"},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(quoted_command(arguments));
    EXPECT_TRUE(refused(kovint(arguments), 2));
  }
}

TEST(KovintRefusals, TheBoundsOfTheToleranceAreAccepted) {
  for (std::string rtol : {"1e-13", "1e-2"}) {
    SCOPED_TRACE(rtol);
    std::vector<Row> rows =
        table(kovint({"--rtol", rtol, "1", "1.5", "0.5", "0.1", "90:90:1"}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_LE(rows[0].error, std::strtod(rtol.c_str(), nullptr));
  }
}

// R * STS = 1e4 straight through at the tightest accuracy: either a value
// that holds it, or exit status 1 with a line naming the angle and the
// accuracy reached, and no row passed off as converged.
TEST(KovintRefusals, AnAccuracyOutOfReachIsStatusOne) {
  RunResult run = kovint({"--rtol", "1e-13", "1", "1", "1e4", "0", "0:0:1"});
  if (run.status == 0) {
    std::vector<Row> rows = table(run);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_LE(rows[0].error, 1e-13);
    return;
  }
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.err.starts_with("kovint: ")) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_NE(run.err.find("angle 0"), std::string::npos) << run.err;
}

// The cases of an example control file: output file name, title, comment,
// then R1 R2 STS STC TET0.
struct ControlCase {
  std::string file;
  std::vector<std::string> parameters;
};

std::vector<ControlCase> control_cases(const std::string& name) {
  std::ifstream in(std::string(EXAMPLES_DIR) + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::vector<std::string> lines = split(bytes.str(), '\n');
  std::vector<ControlCase> cases;
  for (std::size_t i = 0; i + 3 < lines.size(); i += 4) {
    ControlCase c;
    c.file = lines[i].substr(0, lines[i].find_last_not_of(" \r") + 1);
    std::string numbers = lines[i + 3];
    for (char& ch : numbers) {
      if (ch == ',' || ch == '\r') ch = ' ';
    }
    std::istringstream words(numbers);
    for (std::string w; words >> w;) c.parameters.push_back(w);
    cases.push_back(c);
  }
  return cases;
}

// The old table's ratio at grid angle TET0 + k: the 640 values are 0.2
// degrees apart, and value 5k + 1 (from 1) is the ratio of that grid angle
// itself, copied unchanged; 80 records of 8 F10.8 fields after the title.
double old_ratio(const std::vector<std::string>& records, int k) {
  const std::size_t value = 5 * static_cast<std::size_t>(k);
  std::string text = records.at(1 + value / 8).substr(10 * (value % 8), 10);
  EXPECT_EQ(text.find('*'), std::string::npos) << "field overflow";
  return std::strtod(text.c_str(), nullptr);
}

struct OldProgram {
  std::string program, control_file, column;
  double tolerance;
};

void PrintTo(const OldProgram& p, std::ostream* os) { *os << p.control_file; }

class OldTables : public ::testing::TestWithParam<OldProgram> {};

INSTANTIATE_TEST_SUITE_P(
    , OldTables,
    ::testing::Values(OldProgram{kKovret, "KOVRET.DAT", "kovret", 0.01},
                      OldProgram{kKovren, "KOVREN.DAT", "kovren", 0.03}),
    [](const auto& info) { return info.param.column; });

// The converged ratios are the reference: on the example cases with
// R2 >= R1, every grid angle that the program evaluated is near them. An
// angle whose half-angle is at most 1e-4 radians is skipped and keeps an
// older ratio; the last grid angle is not in the table.
TEST_P(OldTables, LieNearTheConvergedRatios) {
  const OldProgram& p = GetParam();
  Scratch dir;
  std::ifstream in(std::string(EXAMPLES_DIR) + "/" + p.control_file,
                   std::ios::binary);
  std::stringstream control;
  control << in.rdbuf();
  dir.write(p.control_file, control.str());
  RunResult run = run_program(p.program, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  int compared = 0;
  for (const ControlCase& c : control_cases(p.control_file)) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(c.parameters.size(), 5u);
    double r1 = std::strtod(c.parameters[0].c_str(), nullptr);
    double r2 = std::strtod(c.parameters[1].c_str(), nullptr);
    double tet0 = std::strtod(c.parameters[4].c_str(), nullptr);
    if (r2 < r1) continue;
    std::vector<std::string> records = split(dir.read(c.file), '\n');
    ASSERT_GE(records.size(), 81u);
    std::vector<Row> rows = table(
        kovint({c.parameters[0], c.parameters[1], c.parameters[2],
                c.parameters[3], g12(tet0) + ":" + g12(tet0 + 127) + ":1"}));
    ASSERT_EQ(rows.size(), 128u);
    double worst = 0.0;
    for (int k = 0; k < 128; ++k) {
      if ((tet0 + k) * std::numbers::pi / 360.0 <= 1e-4) continue;
      double converged = p.column == "kovret" ? rows[k].kovret : rows[k].kovren;
      double old = old_ratio(records, k);
      double d = relative(old, converged);
      worst = std::fmax(worst, d);
      EXPECT_LT(d, p.tolerance) << "angle " << tet0 + k << ": old " << old
                                << ", converged " << converged;
      ++compared;
    }
    std::printf("%s: largest relative difference %.3g\n", c.file.c_str(),
                worst);
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace e2e
