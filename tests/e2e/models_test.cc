// Whole cases of both models, end to end: tables compared with golden files
// made by a separate plain evaluation of the formulas (single-precision
// stores, double arithmetic, the exact fixed-field rule), and the failures
// that the models meet.
#include <ostream>
#include <string>

#include "case_text.h"
#include "gtest/gtest.h"
#include "program_run.h"

namespace e2e {
namespace {

struct ModelRow {
  std::string name;
  std::string program;
  std::string control_file;
  std::string cases;       // parameter records, one case each, OUT<n>.TXT
  std::string last_table;  // golden table of the last case
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const ModelRow& row, std::ostream* os) { *os << row.name; }

class ModelTables : public ::testing::TestWithParam<ModelRow> {};

INSTANTIATE_TEST_SUITE_P(
    , ModelTables,
    ::testing::Values(
        ModelRow{"KovrenRing", kKovren, "KOVREN.DAT", "1.0 2.0 0.5 0.1 10.0\n",
                 "kovren_ring.txt"},
        // TET0 = 0 skips angle index 1: its ratio is the previous case's.
        ModelRow{"KovrenSkippedAngleKeepsThePreviousRatio", kKovren,
                 "KOVREN.DAT", "1.0 2.0 0.5 0.1 10.0\n0.5 1.7 0.2 0.3 0.0\n",
                 "kovren_skipped_angle.txt"},
        ModelRow{"KovretDisc", kKovret, "KOVRET.DAT", "1.0 2.0 0.1 0.05 10.0\n",
                 "kovret_disc.txt"},
        // N1 = 18: bins 16 to 18 are never tabulated and add W each.
        ModelRow{"KovretInnerRadiusBeyondTheOuter", kKovret, "KOVRET.DAT",
                 "1.2 1.0 0.1 0.1 10.0\n", "kovret_n1_18.txt"}),
    [](const auto& info) { return info.param.name; });

TEST_P(ModelTables, MatchTheGoldenTable) {
  const ModelRow& row = GetParam();
  std::string control;
  int n = 0;
  for (std::size_t at = 0; at < row.cases.size();) {
    std::size_t end = row.cases.find('\n', at);
    ++n;
    control += "OUT" + std::to_string(n) + ".TXT\nCASE " + std::to_string(n) +
               "\ncomment\n" + row.cases.substr(at, end + 1 - at);
    at = end + 1;
  }
  Scratch dir;
  dir.write(row.control_file, control);
  RunResult run = run_program(row.program, dir);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(same_bytes(
      record80("CASE " + std::to_string(n)) + testdata(row.last_table),
      dir.read("OUT" + std::to_string(n) + ".TXT")));
}

// N1 < 1 (R1 and R2 of opposite signs): no bin is summed, DEN = 0, and every
// ratio is 1.0.
TEST(KovretModel, OppositeSignsGiveRatiosOfOne) {
  Scratch dir;
  dir.write("KOVRET.DAT", "OUT.TXT\nT\nc\n-1.0 3.0 0.1 0.1 10.0\n");
  RunResult run = run_program(kKovret, dir);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(same_bytes(record80("T") + table_of_ones(), dir.read("OUT.TXT")));
}

struct FailureRow {
  std::string name;
  std::string program;
  std::string control_file;
  std::string parameters;
  std::string report;
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const FailureRow& row, std::ostream* os) { *os << row.name; }

class ModelFailures : public ::testing::TestWithParam<FailureRow> {};

const std::string kSqrtDomain =
    "\r\nrun-time error M6201: MATH\r\n- sqrt: DOMAIN error\r\n";
const std::string kExpOverflow =
    "\r\nrun-time error M6203: MATH\r\n- exp: OVERFLOW error\r\n";
const std::string kStoredOverflow =
    "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n";

INSTANTIATE_TEST_SUITE_P(
    , ModelFailures,
    ::testing::Values(
        // A bin of width R1/N1 = 0.13 reaches past R2.
        FailureRow{"KovrenBinBeyondTheOuterCircle", kKovren, "KOVREN.DAT",
                   "0.13 1.13 0.1 0.1 10.0", kSqrtDomain},
        FailureRow{"KovrenOuterRadiusBelowTheInner", kKovren, "KOVREN.DAT",
                   "2.0 1.0 0.1 0.1 10.0", kSqrtDomain},
        FailureRow{"KovrenNegativeSTCOverflowsExp", kKovren, "KOVREN.DAT",
                   "1.0 2.0 0.5 -1000.0 10.0", kExpOverflow},
        FailureRow{"KovrenNegativeSTCOverflowsAStoredSum", kKovren,
                   "KOVREN.DAT", "1.0 2.0 0.5 -100.0 10.0", kStoredOverflow},
        // RB(15) = 14.5*0.07 is just above R2.
        FailureRow{"KovretBin15BeyondTheOuterCircle", kKovret, "KOVRET.DAT",
                   "0.35 1.0 0.1 0.1 10.0", kSqrtDomain},
        FailureRow{"KovretOppositeSignsBeyondTheOuterCircle", kKovret,
                   "KOVRET.DAT", "-1.0 2.0 0.1 0.1 10.0", kSqrtDomain},
        FailureRow{"KovretNegativeSTSOverflowsExp", kKovret, "KOVRET.DAT",
                   "1.0 2.0 -1000.0 0.1 10.0", kExpOverflow},
        FailureRow{"KovretNegativeSTSOverflowsAStoredSum", kKovret,
                   "KOVRET.DAT", "1.0 2.0 -100.0 0.1 10.0", kStoredOverflow}),
    [](const auto& info) { return info.param.name; });

TEST_P(ModelFailures, EndTheRunWithTheTitleAlone) {
  const FailureRow& row = GetParam();
  Scratch dir;
  dir.write(row.control_file, "OUT.TXT\nT\nc\n" + row.parameters + "\n");
  RunResult run = run_program(row.program, dir);
  EXPECT_EQ(run.err, row.report);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.ends_with("SPECTRUM \r\n")) << run.out;
  EXPECT_TRUE(same_bytes(record80("T"), dir.read("OUT.TXT")));
}

// Cases the fixed tables cannot hold are refused after the set-up, before
// any angle, with a one-line reason; the output file keeps its title.
TEST(TableBounds, CasesOutsideTheTablesAreRefused) {
  struct Row {
    std::string program, control_file, parameters;
  };
  const Row rows[] = {
      {kKovren, "KOVREN.DAT", "1.0 2.0 0.1 0.1 16777218.0"},  // NTH = 130
      {kKovret, "KOVRET.DAT", "1.0 2.0 0.1 0.1 16777218.0"},
      {kKovret, "KOVRET.DAT", "1.5 1.0 0.1 0.1 10.0"},  // N1 = 23
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.parameters);
    Scratch dir;
    dir.write(row.control_file, "OUT.TXT\nT\nc\n" + row.parameters + "\n");
    RunResult run = run_program(row.program, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.starts_with("\r\ncase stored in \"OUT.TXT\" refused: "))
        << run.err;
    EXPECT_TRUE(run.err.ends_with("\r\n"));
    EXPECT_EQ(run.err.find('\n'), 1u);  // one line after the leading CR LF
    EXPECT_EQ(run.err.find('\n', 2), run.err.size() - 1);
    EXPECT_TRUE(same_bytes(record80("T"), dir.read("OUT.TXT")));
  }
}

}  // namespace
}  // namespace e2e
